/*
 * Runs a text export along one of two paths, which IsLayoutMode tells apart. On the table path the
 * begin step makes a document, each page start makes a layouter, AddObject fills it with wrappers
 * and the page's end writes it to the document. On the layout path a page goes whole to the text
 * device, whose job has to be open from the begin step to the end step. The path and the text
 * settings are settled only after the destination dialog, since the options may change there. The
 * end step hands the result to the delivery plan of its path.
 */
#include "data_exports/text/txt_exporter.h"

#include "api/report_objects.h"
#include "api/text_device.h"
#include "frame/signing/signer.h"
#include "platform/paths.h"

namespace
{

const CExporterProfile kTableDataProfile{
    .name = u"TXT",
    .tracePrefix = u"TXT",
    .descriptionText = 2902,
    .icon = 107,
    .filterText = 2903,
    .filterTextWithZIP = 2906,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP},
    .answersPictureSettings = false,
};

/// The same exporter under the other kind's name, text and icon.
CExporterProfile MakeLayoutProfile()
{
    // What is not replaced here, such as the trace prefix and the file filters, is shared by both
    // kinds.
    CExporterProfile profile = kTableDataProfile;
    profile.name = u"TXT_LAYOUT";
    profile.descriptionText = 2908;
    profile.icon = 164;
    return profile;
}

// Copied from kTableDataProfile at start-up, so it has to stay below it: the objects of one source
// file are initialized in the order of their definitions.
const CExporterProfile kLayoutProfile = MakeLayoutProfile();

constexpr CDestinationRules kDestination{.firstNoteText = 2905, .extension = u"txt", .offersSigning = true};

// The layout path has nothing to announce between packing and mailing.
const CDeliveryPlan kTableDataDelivery{
    {DeliveryStep::Sign, DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};
const CDeliveryPlan kLayoutDelivery{{DeliveryStep::Sign, DeliveryStep::ZIP, DeliveryStep::Mail, DeliveryStep::Open}};

constexpr std::pair<CStringView, TextEncoding> kCharsets[] = {
    {u"ASCII", TextEncoding::ASCII},
    {u"ANSI", TextEncoding::ANSI},
    {u"UNICODE", TextEncoding::Unicode},
    {u"UTF8", TextEncoding::UTF8},
};

/// The device's emulation for each character set; any other value is written as ANSI.
CStringView GetEmulation(CStringView charset)
{
    return charset == u"ASCII"     ? u"PlainTextASCII"
           : charset == u"UNICODE" ? u"PlainTextUNICODE"
           : charset == u"UTF8"    ? u"PlainTextUTF8"
                                   : TextDeviceKey::kPlainTextANSI;
}

/// How an object in a cell wants its text: 1 as an object, and for RTF 2 as plain text.
int PickTextDelivery(int setting, bool offersPlainText)
{
    // A setting of 2 gives AsText for an RTF text, but None for a plain text or a table, whose
    // callers pass false.
    if (setting == 1)
        return Delivery::AsObject;
    return offersPlainText && setting == 2 ? Delivery::AsText : Delivery::None;
}
} // namespace

// Any kind but 1 means table data. The base is built before m_kind, so its profile is picked from
// the parameter and not from the member.
CExportTypeTXT::CExportTypeTXT(int kind, CTextDeviceFactory deviceFactory)
    : CStandardExporter(kind == 1 ? kLayoutProfile : kTableDataProfile),
      m_kind(kind == 1 ? TXTKind::Layout : TXTKind::TableData), m_deviceFactory(std::move(deviceFactory))
{
    // ReadVerbosity takes its numbers from the options, so the defaults have to be in place first.
    m_options.SetDefaultValues();
    ReadVerbosity();
}

CExportTypeTXT::~CExportTypeTXT()
{
    // An export that is broken off before its end step can leave the job open.
    CloseDeviceJob();
}

std::int32_t CExportTypeTXT::SignResult(CRvExportOptions& options, CString& fileName)
{
    return SignExportResult(*this, GetTextSigningRules(), options, fileName) ? 1 : 0;
}

bool CExportTypeTXT::IsLayoutMode() const
{
    // Worked out at each call and not stored, so a change of the kind or of the option counts at
    // once. ReadVerbosity must run again after such a change, because its three numbers are
    // stored.
    return m_kind == TXTKind::Layout || m_options.IsExactly(Key::OnlyTableData, u"0");
}

void CExportTypeTXT::SetKind(TXTKind kind)
{
    m_kind = kind;
    // The profile has to change with the kind, or the exporter would go on under the other kind's
    // name and icon.
    m_pProfile = kind == TXTKind::Layout ? &kLayoutProfile : &kTableDataProfile;
}

void CExportTypeTXT::ReadVerbosity()
{
    const bool isLayout = IsLayoutMode();
    m_nVerbosityText = isLayout ? 0 : m_options.GetInt(Key::VerbosityText);
    m_nVerbosityRTF = isLayout ? 0 : m_options.GetInt(Key::VerbosityRTF);
    m_nVerbosityTable = isLayout ? 0 : m_options.GetInt(Key::VerbosityTable);
}

int CExportTypeTXT::OnGetVerbosity(int request, CStringView subtype)
{
    DebugLog(Trace::Enter, u"TXT:OnGetVerbosity(0x%08lx, %s)", request, subtype);
    const int type = Request::TypeOf(request);
    // On the table path an object outside a cell is left out unless it is a table, an extension or
    // a table request. A text standing free on the page thus gets None, while the same text in a
    // cell goes on to GetDeliveryCode.
    const bool isLeftOut = !IsLayoutMode() && !Request::IsInCell(request) && type != ObjectType::Table &&
                           type != ObjectType::Extension && type != ObjectType::TableRequest;
    const int code = isLeftOut ? Delivery::None : GetDeliveryCode(request, subtype);
    DebugLog(Trace::Leave, isLeftOut ? u"->0x%08lx due to TXTDataExport" : u"->0x%08lx", code);
    return code;
}

int CExportTypeTXT::GetDeliveryCode(int request, CStringView subtype) const
{
    const int type = Request::TypeOf(request);
    // The layout path wants nothing but the page as one picture, which ExportLayoutPage passes to
    // the device.
    if (IsLayoutMode())
        return type == ObjectType::Page ? Delivery::EnhancedMetafile : Delivery::None;
    switch (type)
    {
    case ObjectType::Text:
        return PickTextDelivery(m_nVerbosityText, false);
    case ObjectType::RTF:
        return PickTextDelivery(m_nVerbosityRTF, true);
    case ObjectType::Extension:
        // A crosstab is the one extension for which CreateRvObject makes a wrapper; it shares the
        // setting of the tables.
        return subtype == Subtype::Crosstab ? PickTextDelivery(m_nVerbosityTable, false) : Delivery::None;
    case ObjectType::Table:
    case ObjectType::TableRequest:
        return PickTextDelivery(m_nVerbosityTable, false);
    default:
        return Delivery::None;
    }
}

HRESULT CExportTypeTXT::OnGetOption(int id, std::intptr_t& value)
{
    if (id != RVXEXPORT_OPTION_SUPPRESS_CLIPPING)
        return CStandardExporter::OnGetOption(id, value);
    value = IsLayoutMode() ? 0 : 1;
    return S_OK;
}

HRESULT CExportTypeTXT::OnOptionsDialog(HWND parent)
{
    // From the destination dialog the export's job is open already, and must stay so.
    const bool ownsJob = !m_pDevice || !m_pDevice->IsOpen();
    if (ownsJob)
        OpenDeviceJob();
    // The dialog goes by the kind and not by IsLayoutMode, so a table-data exporter shows its
    // table controls even while "Export.OnlyTableData" is "0".
    CTXTDlgOptions dialog(parent, m_kind == TXTKind::TableData);
    const HRESULT result = RunOptionsDialog(dialog, u"TXT:OnOptionsDialog(0x%p)");
    if (ownsJob)
        CloseDeviceJob();
    return result;
}

void CExportTypeTXT::OpenDeviceJob()
{
    // The device is made once and kept from job to job. Having none is no error here, as the table
    // path can do without; HasDeviceJob reports it where the layout path needs one.
    if (!m_pDevice && m_deviceFactory)
        m_pDevice = m_deviceFactory();
    if (m_pDevice)
        m_pDevice->Open(GetOwnerWindow(), m_nLanguage);
}

void CExportTypeTXT::CloseDeviceJob()
{
    if (m_pDevice && m_pDevice->IsOpen())
        m_pDevice->Close();
}

int CExportTypeTXT::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            m_pDocument.reset();
            // Opened for either path, because the path is not settled until the destination has
            // been chosen.
            OpenDeviceJob();
            if (m_nProjectType != kListProject)
            {
                DebugLog(Trace::Plain, u"ERROR! m_nProjectType=%d, no table only export possible", m_nProjectType);
                // Only a list project can be exported as table data. The switch comes before
                // PrepareDestination, which then reads the settings and prepares the device for
                // the layout path.
                SetKind(TXTKind::Layout);
                m_options.SetOption(Key::OnlyTableData, u"0");
            }
            return PrepareDestination();
        });
}

int CExportTypeTXT::PrepareDestination()
{
    if (!ChooseDestination(kDestination))
        return kStepFailed;
    // The options dialog, reached from the destination dialog, may have changed any of them.
    ReadVerbosity();
    ReadTextSettings();
    const CString fileName = GetTargetPath();
    m_joinedFile.reset(); // what a failed export left unfinished
    if (IsLayoutMode())
    {
        if (!HasDeviceJob())
            return kStepFailed;
        PrepareLayout(fileName);
    }
    if (!IsLayoutMode())
    {
        DebugLog(Trace::Plain, u"file=%s", fileName);
        // Only the name is fixed here. The file itself is created by WriteHeader at the end of the
        // first page.
        m_pDocument = std::make_unique<CTXTDocument>(*this, fileName);
    }
    return kStepDone;
}

void CExportTypeTXT::PrepareLayout(const CString& fileName)
{
    // The device puts each page in its place as it writes it: pages of their own go to a folder of the export's own
    // and take their places together, once every page is written.
    const CString destination =
        JoinsPages() ? fileName : Concat({OpenDevicePageFolder(), GetFileNameFromPath(fileName)});
    // For joined pages this destination is provisional: ExportLayoutPage names a temporary file to
    // the device before it renders each page.
    m_pDevice->SetOption(TextDeviceKey::Destination, Format(u"FILE:%s", destination));
    m_pDevice->SetOption(TextDeviceKey::Emulation, GetEmulation(m_options.GetOption(Key::TXTCharset)));
    m_pDevice->SetOption(TextDeviceKey::DefaultFilename, fileName);
    // As the table text does, the ANSI text takes the engine's code page, and fails as it does for one that cannot
    // be written.
    if (GetEmulation(m_options.GetOption(Key::TXTCharset)) == TextDeviceKey::kPlainTextANSI)
        CheckCodePage(GetCodePage());
    m_pDevice->SetOption(TextDeviceKey::CodePage, Format(u"%d", GetCodePage()));
}

void CExportTypeTXT::ReadTextSettings()
{
    m_lineFilter = CLineFilter(m_options.GetOption(Key::TXTIgnoreHeaderFooterLines),
                               m_options.GetOption(Key::TXTIgnoreGroupLines));
    const CString charset = m_options.GetOption(Key::TXTCharset);
    // An unknown name leaves m_encoding as it was, which is Unicode until a known name has been
    // read.
    if (const auto* known = std::ranges::find(kCharsets, charset, &std::pair<CStringView, TextEncoding>::first);
        known != std::end(kCharsets))
        m_encoding = known->second;
    const CString separator = m_options.GetOption(Key::TXTSeparatorChar);
    // The three names stand for a tab, a blank and nothing. Any other value is used as it is, so
    // ";;" separates the cells with two semicolons.
    m_sSeparator = separator == u"TAB" ? u"\t" : separator == u"BLANK" ? u" " : separator == u"NONE" ? u"" : separator;
    const CString frame = m_options.GetOption(Key::TXTFrameChar);
    // Both "NONE" and an empty value turn the doubling off, so PrepareCellText never searches for
    // an empty frame.
    m_bDoublesFrame = frame != u"NONE" && !frame.empty();
    m_sFrame = m_bDoublesFrame ? frame : CString();
}

void CExportTypeTXT::PrepareCellText(CString& text) const
{
    // With the frame " the text 5" disk becomes 5"" disk, so a reader can tell the inner quote
    // from the closing one. A separator in the text is not changed, since the frame encloses it.
    if (m_bDoublesFrame)
        ReplaceAll(text, m_sFrame, m_sFrame + m_sFrame);
    // A break left in the text would split the table's line in two.
    std::ranges::replace(text, static_cast<char16_t>(GetLineBreakCode()), u' ');
}

void CExportTypeTXT::AppendCell(CString& line, CStringView text, bool isFirst) const
{
    // With the frame " and a comma as separator, the cells a, empty and b give "a","","b". An
    // empty cell still gets its frame and separator, which keeps the later cells in their columns.
    if (!isFirst)
        line += m_sSeparator;
    line += m_sFrame;
    line += text;
    line += m_sFrame;
}

int CExportTypeTXT::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting()",
                   [&]
                   {
                       // The layout page is finished within this step. No layouter is made for it,
                       // so AddObject ignores objects that arrive afterwards.
                       if (IsLayoutMode())
                           return ExportLayoutPage(page);
                       m_pLayouter = std::make_unique<CTXTLayouter>();
                       return kStepDone;
                   });
}

int CExportTypeTXT::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [this]
                   {
                       // Taken out of the member first, so the wrappers are freed however the step
                       // ends and no object can join a page that is already closed.
                       const std::unique_ptr<CTXTLayouter> page = std::move(m_pLayouter);
                       if (IsLayoutMode() || !m_pDocument || !page)
                           return kStepDone;
                       // The header has to come before the first page's text, because WritePage
                       // drops its text while no file is open.
                       if (m_nPageCounter == 1)
                           m_pDocument->WriteHeader();
                       m_pDocument->WritePage(*page);
                       return kStepDone;
                   });
}

int CExportTypeTXT::OnEndExporting()
{
    const int result = RunEndStep(
        [this]
        {
            const std::unique_ptr<CTXTDocument> document = std::move(m_pDocument);
            // Called before the error check on purpose of its second task: after a failure it
            // commits nothing but still lets go of the joined file.
            CommitJoinedFile();
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            // The path is asked anew; an export that began without a document has written none.
            if (IsLayoutMode() || !document)
                return Deliver(kLayoutDelivery, GetTargetPath());
            // The file has to be complete and closed before the delivery steps sign or pack it.
            document->Close();
            return Deliver(kTableDataDelivery, document->GetFileName());
        });
    // Stands outside the step, so a failed result closes the job as well.
    CloseDeviceJob();
    return result;
}

void CExportTypeTXT::AddObject(const CPropertyNode& object)
{
    // The default rectangle has an area, so an object that states none is taken, while one with an
    // empty rectangle is dropped. Without a layouter, as on the layout path or between pages,
    // nothing is gathered.
    if (m_pLayouter && object.GetRect(u"Type Dependent Properties/PaintRect.SCM", {0, 0, 1, 1}).HasArea())
    {
        if (std::unique_ptr<CTXTRvObject> wrapper = CreateRvObject(object))
            m_pLayouter->AddObject(std::move(wrapper));
    }
}

// Serves the objects of a page and, through CTXTRvTableLine, the cells of a table. Making a
// table's wrapper comes back here for its cells, so the whole tree is built before any text is
// written.
std::unique_ptr<CTXTRvObject> CExportTypeTXT::CreateRvObject(const CPropertyNode& node)
{
    DebugLog(Trace::Enter, u"TXT:CreateRvObject()");
    const int delivery = node.GetInt(u"Standard Properties/Verbosity");
    const int type = node.GetInt(u"Type", ObjectType::None);
    const CString subtype = node.GetString(u"Subtype");
    DebugLog(Trace::Plain, u"Identifier='%s', Type=%d, SubType='%s', Verbosity=0x%08lx", node.GetString(u"Identifier"),
             type, subtype, delivery);
    const int content = Delivery::ContentOf(delivery);
    const bool isText = content == Delivery::AsObject || content == Delivery::AsText;
    std::unique_ptr<CTXTRvObject> wrapper;
    switch (type)
    {
    case ObjectType::Text:
    case ObjectType::RTF:
        // No wrapper is made then. AddObject drops such an object, whereas a table line still
        // writes it as an empty cell.
        if (!isText)
            DebugLog(Trace::Plain, u"!unknown verbosity");
        else if (type == ObjectType::Text)
            wrapper = std::make_unique<CTXTRvText>(*this, node);
        else
            wrapper = std::make_unique<CTXTRvRTFText>(*this, node);
        break;
    case ObjectType::Table:
        wrapper = std::make_unique<CTXTRvTable>(*this, node);
        break;
    case ObjectType::Extension:
        if (subtype == Subtype::Crosstab)
            wrapper = std::make_unique<CTXTRvTable>(*this, node);
        break;
    default:
        // A cell of any other kind keeps its place in the line, empty.
        wrapper = std::make_unique<CTXTRvObject>(*this, node);
        break;
    }
    DebugLog(Trace::Leave, u"->0x%p", wrapper.get());
    return wrapper;
}
