/*
 * Drives an HTML export from its begin, page and end events. OnGetVerbosity answers in which form
 * an object should come, and the object events wrap it and hand it to the page's CHTMLLayouter; at
 * the end of the page the layouter arranges the objects and CHTMLDocument writes them. One
 * document serves the whole export, or each page gets its own, as m_bAllInOneFile says.
 * m_nPictureCode links the two halves: GetDeliveryCode offers it and Wrap recognises it again, so
 * it must not change during an export.
 */
#include "html_export/html_exporter.h"

#include "frame/object_filters.h"
#include "frame/objects/wrapper_kind.h"
#include "frame/string_helpers.h"
#include "html_export/markup/hyperlink_markup.h"
#include "html_export/markup/text_codes.h"
#include "html_export/objects/html_shapes.h"
#include "html_export/objects/html_table.h"
#include "html_export/objects/html_text.h"
#include "html_export/result_dialog.h"

namespace
{
constexpr int kGeneratorText = 2001;
constexpr int kOverlapHeadingText = 2004;

const CExporterProfile kProfile{
    .name = u"HTML",
    .tracePrefix = u"HTML",
    .descriptionText = 2002,
    .icon = 102,
    .filterText = 2003,
    .filterTextWithZIP = 2009,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP},
};

constexpr CDestinationRules kDestination{.firstNoteText = 2007, .secondNoteText = 2008, .extension = u"htm"};

// The page opens before it goes by mail.
const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Open, DeliveryStep::Mail}};
} // namespace

// The defaults must be set first, since the verbosity settings are built from m_options.
CExportTypeHTML::CExportTypeHTML() : CStandardExporter(kProfile), m_entities(GetHtml401EntityTable())
{
    m_options.SetDefaultValues();
    ReadVerbosityOptions();
}

CString CExportTypeHTML::GetGeneratorName()
{
    return LoadResourceText(kGeneratorText);
}

void CExportTypeHTML::ReadVerbosityOptions()
{
    m_verbosity = CVerbositySettings(m_options);
}

HRESULT CExportTypeHTML::OnOptionsDialog(HWND parent)
{
    CHTMLDlgOptions dialog(parent);
    return RunOptionsDialog(dialog, u"HTML:OnOptionsDialog(0x%p)");
}

CString CExportTypeHTML::EscapeHtml(CStringView text) const
{
    return ::EscapeHtml(text, m_entities, GetTextCodes(*this));
}

CString CExportTypeHTML::EscapeReportAttribute(CStringView text) const
{
    return ::EscapeAttribute(text, GetTextCodes(*this));
}

CString CExportTypeHTML::ConvertHyperlinks(CStringView text) const
{
    return ConvertHyperlinkMarkup(text, kTextDelimiters, [this](CStringView piece) { return EscapeHtml(piece); });
}

CRTFOwner CExportTypeHTML::GetRTFOwner(const CHTMLRvObjectBase& object) const
{
    return {CRTFOwner::Family::HTML,
            object.GetWidth(),
            m_nResolution,
            m_options.GetInt(Key::LayouterPercentaged) != 0,
            m_defaultFont.font.lfFaceName,
            m_defaultFont.color,
            GetTextCodes(*this)};
}

void CExportTypeHTML::AddOverlapReport(CStringView text)
{
    m_bOverlapSeen = true;
    m_sOverlapReport += text;
    m_sOverlapReport += u'\n';
}

int CExportTypeHTML::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            // Clears what an earlier export with this object left behind, so that its overlaps and
            // picture names do not reach the new one.
            m_sOverlapReport.clear();
            m_bOverlapSeen = false;
            m_pictureNames.Reset();
            m_nPictureCode = m_options.IsJPEGAllowed() ? Delivery::JPEG : Delivery::Bitmap;
            if (!ChooseDestination(kDestination))
                return kStepFailed;

            ReadVerbosityOptions();
            m_entities = GetHtml401EntityTable();
            ReadPictureSettings();
            // The page is laid out on a grid of pixels, which a resolution of none ("0", or no number at all) would
            // fold into one; the pictures are then made at the screen's resolution, and so is the grid.
            if (m_nResolution < 1)
                m_nResolution = kHTMLScreenResolution;
            m_bAllInOneFile = m_options.GetInt(Key::AllInOneFile) != 0;
            m_bFormHeader = !m_options.GetOption(Key::HTMLFormHeader).empty();
            // A document left from an export that never reached OnEndExporting is dropped
            // unfinished. Only the single-file form starts its document here; otherwise
            // OnBeginPageExporting starts one for each page.
            m_pDocument.reset();
            if (m_bAllInOneFile)
                StartDocument(GetTargetPath());
            return kStepDone;
        });
}

// Makes only the object; the file appears when OnEndPageExporting calls WriteHeader. For a
// single-file export without pages the document therefore creates no file, and WriteFooter finds
// nothing to finish.
void CExportTypeHTML::StartDocument(const CString& fileName)
{
    DebugLog(Trace::Plain, u"file=%s", fileName);
    m_pDocument = std::make_unique<CHTMLDocument>(*this, fileName, GetTitle(Key::HTMLTitle));
}

int CExportTypeHTML::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnBeginPageExporting()",
                   [this]
                   {
                       // Made before the separator is written, because WritePageSeparator writes
                       // nothing while the exporter has no layouter. Page 1 gets no separator, as
                       // its header is not written until the page ends.
                       m_pLayouter = std::make_unique<CHTMLLayouter>(*this);
                       if (!m_bAllInOneFile)
                           StartDocument(StagePageFile(
                               GetPageDocumentPath(m_sExportPath, m_options.GetOption(Key::File), m_nPageCounter)));
                       else if (m_nPageCounter > 1 && m_pDocument)
                           m_pDocument->WritePageSeparator();
                       return kStepDone;
                   });
}

// Layout waits until now, when the page's objects have been added. In a single file the header
// goes out with page 1 and the footer waits for OnEndExporting; three pages in separate files get
// three headers and three footers.
int CExportTypeHTML::OnEndPageExporting(const CPropertyNode&)
{
    const int result = RunStep(u"OnEndPageExporting()",
                               [this]
                               {
                                   if (!m_pLayouter || !m_pDocument)
                                       return kStepFailed;
                                   m_pLayouter->Layout(m_pageInfo);
                                   if (!m_bAllInOneFile || m_nPageCounter == 1)
                                       m_pDocument->WriteHeader();
                                   m_pDocument->WritePage();
                                   // Needs the layouter, so it runs before the reset below, and
                                   // before the next page's objects ask for picture names.
                                   ForgetUnwrittenPictures();
                                   // The exchange empties m_pDocument before WriteFooter runs, so
                                   // a throw there leaves no half-finished document in the member.
                                   if (!m_bAllInOneFile)
                                       std::exchange(m_pDocument, nullptr)->WriteFooter();
                                   return kStepDone;
                               });
    // Outside the step, so that the layouter also goes when the step reports a failure.
    m_pLayouter.reset();
    return result;
}

/// An object that the layout left out, or coloured into its cells, wrote no picture file: later objects of its ID
/// must not refer to that file, but write their own.
void CExportTypeHTML::ForgetUnwrittenPictures()
{
    for (const CHTMLRvObject* object : m_pLayouter->GetUnwrittenPictures())
        m_pictureNames.ForgetUnwritten(object->GetString(Section::Object, u"ID"), object->GetPictureFile());
}

int CExportTypeHTML::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            // A failed export gives its document up unfinished, so that an earlier file of its name stays.
            const std::unique_ptr<CHTMLDocument> document = std::move(m_pDocument);
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            // Null when each page had its own file, whose footer is already written. The footer
            // also closes the file, which must happen before Deliver packs, opens or mails it.
            if (document)
                document->WriteFooter();
            if (m_bOverlapSeen && !m_bQuiet)
                ShowOverlapReport();
            return Deliver(kDelivery, GetTargetPath());
        });
}

void CExportTypeHTML::ShowOverlapReport()
{
    CExpDlgResultInfo dialog(LoadResourceText(kOverlapHeadingText), m_sOverlapReport, GetOwnerWindow());
    dialog.DoModal();
}

// Which objects are taken, and in which form.

int CExportTypeHTML::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype, [&] { return GetDeliveryCode(request, subtype); });
}

// Rules for table cells come first and may settle the answer; if they do not, tables and then the
// other types follow their own settings. PickDelivery gets the setting and the forms that this
// exporter offers for it.
int CExportTypeHTML::GetDeliveryCode(int request, CStringView subtype) const
{
    const int picture = m_nPictureCode;
    if (Request::IsInCell(request))
    {
        if (m_verbosity.tableCell == kCellsLeftOut)
            return Delivery::None;
        // An HTML object in a cell comes as an object even when cells are set to pictures, because
        // this test is first.
        if (subtype == Subtype::HTML)
            return Delivery::AsObject;
        if (m_verbosity.tableCell == kCellsAsPictures)
            return picture;
    }

    const int type = Request::TypeOf(request);
    if (IsTableRequest(type, subtype))
        return PickDelivery(m_verbosity.table, {Delivery::AsObject});
    switch (type)
    {
    case ObjectType::Text:
    {
        // A request that already carries the AsText bit leaves only pictures on offer.
        const bool asPicture = (request & Delivery::AsText) != 0;
        return PickDelivery(m_verbosity.text, {asPicture ? picture : Delivery::AsText, picture});
    }
    case ObjectType::Rectangle:
        return PickDelivery(m_verbosity.rectangle, {picture | Delivery::AsObject});
    case ObjectType::Line:
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Ellipse:
        return PickDelivery(m_verbosity.GetSetting(type, subtype), {picture});
    case ObjectType::RTF:
        return PickDelivery(m_verbosity.rtf, {Delivery::AsObject, Delivery::AsText, picture});
    case ObjectType::Extension:
        if (subtype == Subtype::HTML)
            return PickDelivery(m_verbosity.htmlObject, {picture, Delivery::AsObject});
        // A gauge is asked for as PNG whatever m_nPictureCode says; Wrap tests for PNG in the same
        // way, so both places must change together.
        if (subtype == Subtype::Gauge)
            return PickDelivery(m_verbosity.extension, {Delivery::PNG | Delivery::Transparent});
        return PickDelivery(m_verbosity.extension, {picture});
    default:
        return Delivery::None;
    }
}

// Between pages there is no layouter, and the object is destroyed here.
void CExportTypeHTML::Add(std::unique_ptr<CHTMLRvObject> object)
{
    if (m_pLayouter)
        m_pLayouter->Add(std::move(object));
}

void CExportTypeHTML::OnRectangle(const CPropertyNode& object)
{
    if (IsFilledOrFramed(object))
        Add(CreateRvObject(object));
}

void CExportTypeHTML::OnLine(const CPropertyNode& object)
{
    // Table cells can draw only straight lines.
    if (IsStraightLine(object))
        Add(CreateRvObject(object));
}

void CExportTypeHTML::AddIfVisible(const CPropertyNode& object)
{
    if (HasPaintArea(object))
        Add(CreateRvObject(object));
}

std::unique_ptr<CHTMLRvObject> CExportTypeHTML::CreateRvObject(const CPropertyNode& node)
{
    DebugLog(Trace::Enter, u"HTML:CreateRvObject()");
    const CObjectRequest request = ReadObjectRequest(*this, node);
    std::unique_ptr<CHTMLRvObject> wrapper = Wrap(node, request.type, request.subtype, request.delivery);
    DebugLog(Trace::Leave, u"->0x%p", wrapper.get());
    return wrapper;
}

// Three outcomes: a picture to be written gets its drawing stream; one that need not be written is
// referred to by name alone, with a null stream; with neither a file to write nor a name the
// result is null.
std::unique_ptr<CHTMLRvObject> CExportTypeHTML::WrapPicture(const CPropertyNode& node, int type, bool isGauge)
{
    CPictureName picture = GetPictureFileName(type, &node, isGauge);
    if (!picture.mustWrite && picture.name.empty())
        return nullptr;
    return std::make_unique<CHTMLRvDrawing>(*this, node, picture.mustWrite ? GetDrawingStream(node) : nullptr,
                                            std::move(picture.name), isGauge);
}

// Chooses the wrapper that matches the form in which the object came. Content and picture bits are
// tested separately, since one code can hold both, as for rectangles. A delivery that fits none is
// logged by unknown and gives null, while an unexpected gauge delivery or another type gives null
// without a log line.
std::unique_ptr<CHTMLRvObject> CExportTypeHTML::Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                                     int delivery)
{
    const int content = Delivery::ContentOf(delivery);
    const bool isPicture = Delivery::PictureOf(delivery) == m_nPictureCode;
    const auto unknown = [this]
    {
        DebugLog(Trace::Plain, u"!unknown verbosity");
        return nullptr;
    };
    switch (type)
    {
    case ObjectType::Text:
        if (content == Delivery::AsText)
            return std::make_unique<CHTMLRvText>(*this, node);
        return isPicture ? WrapPicture(node, type) : unknown();
    case ObjectType::Rectangle:
    {
        // A rectangle asks for a picture name whatever its delivery, before the layout decides
        // whether the file is needed; ForgetUnwrittenPictures deals with the unused names later.
        CPictureName picture = GetPictureFileName(type, &node, false);
        return std::make_unique<CHTMLRvRectangle>(*this, node, picture.mustWrite ? GetDrawingStream(node) : nullptr,
                                                  std::move(picture.name));
    }
    case ObjectType::Line:
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Ellipse:
        return WrapPicture(node, type);
    case ObjectType::Table:
        return std::make_unique<CHTMLRvTable>(*this, node);
    case ObjectType::RTF:
        if (content == Delivery::AsObject)
            return std::make_unique<CHTMLRvRTFText>(*this, node);
        if (content == Delivery::AsText)
            return std::make_unique<CHTMLRvRTFPlainText>(*this, node);
        return isPicture ? WrapPicture(node, type) : unknown();
    case ObjectType::Extension:
        if (subtype == Subtype::HTML)
        {
            if (isPicture)
                return WrapPicture(node, type);
            return content == Delivery::AsObject ? std::make_unique<CHTMLRvHTMLObj>(*this, node) : unknown();
        }
        if (subtype == Subtype::Crosstab)
            return std::make_unique<CHTMLRvTable>(*this, node);
        if (subtype == Subtype::Gauge)
            return Delivery::PictureOf(delivery) == Delivery::PNG ? WrapPicture(node, type, true) : nullptr;
        return isPicture ? WrapPicture(node, type) : unknown();
    default:
        return nullptr;
    }
}

// Without a node there is no object whose picture could be shared, so a new name is made and must
// be written. With one, m_pictureNames decides.
CPictureName CExportTypeHTML::GetPictureFileName(int type, const CPropertyNode* node, bool isPNG)
{
    // A function rather than a ready name, so that a number is used up only when a new name is
    // asked for.
    const auto makeName = [&]
    {
        return m_pictureNames.NextNumberedName(isPNG ? GetPictureExtension(Delivery::PNG)
                                                     : GetPictureExtension(m_nPictureCode));
    };
    if (!node)
        return {makeName(), true};
    return m_pictureNames.GetName(*this, type, *node, makeName);
}
