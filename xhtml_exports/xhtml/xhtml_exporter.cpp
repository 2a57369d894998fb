/*
 * Turns the engine's page and object callbacks into XHTML files or one MHTML container. The begin
 * step settles the destination, folders and settings that later steps rely on. An object is then
 * given a wrapper, whose markup and CSS rules collect in the current document until the end of the
 * page writes the markup out. A single document stays in hand across pages and is completed when
 * the export ends, while separate page files are completed page by page. For MHTML, document and
 * pictures are packed into the target at the end. The delivery codes announced to the engine and
 * the wrappers built here rest on the same settings, so the two choices must change together.
 */
#include "xhtml_exports/xhtml/xhtml_exporter.h"

#include "frame/objects/wrapper_kind.h"
#include "platform/page_names.h"
#include "platform/paths.h"
#include "xhtml_exports/xhtml/mhtml_container.h"
#include "xhtml_exports/xhtml/xhtml_shapes.h"
#include "xhtml_exports/xhtml/xhtml_table.h"
#include "xhtml_exports/xhtml/xhtml_text.h"

namespace
{
constexpr int kXHTMLGeneratorText = 2001;
constexpr int kMHTMLGeneratorText = 2101;

const CExporterProfile kXHTMLProfile{
    .name = u"XHTML",
    .tracePrefix = u"HTML",
    .descriptionText = 2010,
    .icon = 102,
    .filterText = 2003,
    .filterTextWithZIP = 2009,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP},
};

const CExporterProfile kMHTMLProfile{
    .name = u"MHTML",
    .tracePrefix = u"HTML",
    .descriptionText = 2102,
    .icon = 105,
    .filterText = 2103,
    .filterTextWithZIP = 2105,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP},
};

constexpr CDestinationRules kXHTMLDestination{
    .firstNoteText = 2007, .secondNoteText = 2008, .extension = u"htm", .keepsPathAfterZIP = true};
constexpr CDestinationRules kMHTMLDestination{
    .firstNoteText = 2007, .secondNoteText = 2008, .extension = u"mht", .keepsPathAfterZIP = true};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Open, DeliveryStep::Mail}};

// The profile is needed before the base class is constructed, so it is looked up from the kind
// alone. A kind other than MHTML gets the XHTML profile.
const CExporterProfile& ProfileOf(XHTMLKind kind)
{
    return kind == XHTMLKind::MHTML ? kMHTMLProfile : kXHTMLProfile;
}
} // namespace

CExportTypeXHTML::CExportTypeXHTML(XHTMLKind kind) : CExportTypeXHTML(kind, ProfileOf(kind)) {}

CExportTypeXHTML::CExportTypeXHTML(XHTMLKind kind, const CExporterProfile& profile)
    : CStandardExporter(profile), m_kind(kind), m_options(*this, kind)
{
    // The defaults must be in place before the verbosity settings are read from the options.
    // ReadExportSettings reads them again for each export.
    m_options.SetDefaultValues();
    m_verbosity = CVerbositySettings(m_options);
}

CExportTypeXHTML::~CExportTypeXHTML() = default;

CString CExportTypeXHTML::GetGeneratorText() const
{
    if (IsMHTML())
        return LoadResourceText(kMHTMLGeneratorText);
    CString text = LoadResourceText(kXHTMLGeneratorText);
    // The document puts this text into an attribute of its head as it stands, where a bare
    // ampersand would make the XML malformed. The resource must therefore hold plain text: an
    // entity already in it would be escaped a second time.
    ReplaceAll(text, u"&", u"&amp;");
    return text;
}

// Without a document in hand the fragment is dropped silently. With page files that is the case
// between the end of one page and the beginning of the next.
void CExportTypeXHTML::AddHtml(CStringView fragment)
{
    if (m_pDocument)
        m_pDocument->AddHtml(fragment);
}

void CExportTypeXHTML::AddCssRule(CStringView selector, CStringView block, bool screen)
{
    if (m_pDocument)
        m_pDocument->AddCssRule(selector, block, screen);
}

// An empty result means that the caller's own class name stands, either because the class was
// registered or because there is no document to hold it.
std::optional<CString> CExportTypeXHTML::AddCssClass(CStringView selector, CStringView block, bool screen)
{
    return m_pDocument ? m_pDocument->AddCssClass(selector, block, screen) : std::nullopt;
}

HRESULT CExportTypeXHTML::OnSetOption(int id, std::intptr_t value)
{
    // This one option is kept in a member of the exporter; every other id is left to the base
    // class.
    if (id != kOptionKeepPictureType)
        return CStandardExporter::OnSetOption(id, value);
    m_nPictureTypeMode = static_cast<int>(value);
    DebugLog(Trace::Plain, u"Type: %d", m_nPictureTypeMode);
    return S_OK;
}

HRESULT CExportTypeXHTML::OnOptionsDialog(HWND parent)
{
    CXHTMLDlgOptions dialog(m_kind, parent);
    return RunOptionsDialog(dialog, u"HTML:OnOptionsDialog(0x%p)");
}

int CExportTypeXHTML::OnGetVerbosity(int request, CStringView subtype)
{
    DebugLog(Trace::Enter, u"XHTML:OnGetVerbosity(0x%08lx, %s)", request, subtype);
    const int code = GetDeliveryCode(request, subtype);
    DebugLog(Trace::Leave, u"->0x%08lx", code);
    return code;
}

// Tells which form an object should be delivered in. Objects in table cells are decided first by
// the cell setting; when that neither leaves cells out nor turns them into pictures, the object is
// judged by its type like one outside a table. Wrap later reads the content and picture parts of
// such a code, so a form added here needs a wrapper there.
int CExportTypeXHTML::GetDeliveryCode(int request, CStringView subtype) const
{
    constexpr int kTableAsObject = 0x500;
    const int drawing = m_nDrawingPictureCode;
    if (Request::IsInCell(request))
    {
        if (m_verbosity.tableCell == kCellsLeftOut)
            return Delivery::None;
        // Stands before the picture test, so that an HTML object in a cell keeps its markup even
        // when cells are delivered as pictures.
        if (subtype == Subtype::HTML)
            return Delivery::AsObject;
        if (m_verbosity.tableCell == kCellsAsPictures)
            return drawing;
    }
    switch (Request::TypeOf(request))
    {
    case ObjectType::Text:
        return PickDelivery(m_verbosity.text, {Delivery::AsText, Delivery::PNG});
    case ObjectType::Rectangle:
        return PickDelivery(m_verbosity.rectangle, {drawing | Delivery::AsObject});
    case ObjectType::Line:
        return PickDelivery(m_verbosity.line, {Delivery::PNG});
    case ObjectType::Barcode:
        return PickDelivery(m_verbosity.barcode, {Delivery::PNG});
    case ObjectType::Drawing:
        // The drawing code is either PNG or JPEG, as the begin step chose. Transparency is asked
        // for with PNG only, because JPEG has no alpha channel.
        return PickDelivery(m_verbosity.drawing,
                            {drawing == Delivery::PNG ? Delivery::PNG | Delivery::Transparent : drawing});
    case ObjectType::Table:
    case ObjectType::TableRequest:
        return PickDelivery(m_verbosity.table, {kTableAsObject});
    case ObjectType::Ellipse:
        return PickDelivery(m_verbosity.ellipse, {Delivery::PNG});
    case ObjectType::RTF:
        return PickDelivery(m_verbosity.rtf, {Delivery::AsObject, Delivery::AsText, Delivery::PNG});
    case ObjectType::Extension:
        if (subtype == Subtype::HTML)
            return PickDelivery(m_verbosity.htmlObject, {Delivery::PNG, Delivery::AsObject});
        if (subtype == Subtype::Crosstab)
            return PickDelivery(m_verbosity.table, {kTableAsObject});
        // A gauge is always requested with transparency, a chart only when the option for it is
        // on. Wrap repeats this condition to choose the wrapper's picture rectangle, so the two
        // must stay alike.
        if (subtype == Subtype::Gauge || (subtype == Subtype::Chart && m_bChartAlphaSupport))
            return PickDelivery(m_verbosity.extension, {Delivery::PNG | Delivery::Transparent});
        return PickDelivery(m_verbosity.extension, {Delivery::PNG});
    default:
        return Delivery::None;
    }
}

void CExportTypeXHTML::ReadExportSettings()
{
    // Read anew because the options may have changed since the constructor took its defaults from
    // them.
    m_verbosity = CVerbositySettings(m_options);
    ReadPictureSettings();
    m_bAllInOneFile = m_options.GetInt(Key::AllInOneFile) != 0;
    m_bAdvancedCSS = m_options.GetInt(Key::AdvancedCSS) != 0;
    m_bSeparateCSS = m_options.GetInt(Key::SeparateCSS) != 0;
    m_sCustomCSS = m_options.GetOption(Key::CustomCSS);
    m_nToolbarType = m_options.GetInt(Key::ToolbarType);
    m_bChartAlphaSupport = m_options.GetInt(Key::ChartAlphaSupport) != 0;
    m_bImageSourceURLs = m_options.GetInt(Key::OriginalImageURLs) != 0;
    m_bForceFullWidthTableLines = m_options.GetInt(Key::FullWidthTableLines) != 0;
    // Must follow the reading of the option, which it overrides: from here on a single document is
    // used even if the user asked for page files.
    if (WritesEveryPageIntoOneDocument())
        m_bAllInOneFile = true;
    // One file holds everything: the style sheet too, and there is no toolbar to turn pages with.
    if (IsMHTML())
        m_bSeparateCSS = false;
}

// A title set for XHTML wins; an empty one falls back to the title under the HTML key.
CString CExportTypeXHTML::GetDocumentTitle() const
{
    CString title = m_options.GetOption(Key::XHTMLTitle);
    return title.empty() ? GetTitle(Key::HTMLTitle) : title;
}

int CExportTypeXHTML::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            // What an earlier export left behind goes first. A document still held here is
            // destroyed without being closed, so it cannot replace a file.
            m_pDocument.reset();
            m_listTempFiles.clear();
            m_setStyleSheets.clear();
            m_sNewToolbarFolder.clear();
            m_nDrawingPictureCode = m_options.IsJPEGAllowed() ? Delivery::JPEG : Delivery::PNG;
            // Has to come before the picture folder and file names are worked out, since they
            // build on the chosen path. If no destination is settled, the step fails before any
            // document is created.
            if (!ChooseDestination(IsMHTML() ? kMHTMLDestination : kXHTMLDestination))
                return kStepFailed;
            m_sPicturePath = m_sExportPath;
            // The container takes the pictures in: a file of the same name beside it stays as it is.
            if (IsMHTML() && !HasStagingFolder())
                m_sPicturePath = CreateStagingFolder(m_sExportPath, std::nullopt);
            ReadExportSettings();
            // Page files get their documents one at a time in OnBeginPageExporting, so there is
            // nothing to create yet.
            if (!m_bAllInOneFile)
                return kStepDone;

            CString fileName;
            if (IsMHTML())
            {
                fileName = GetTempFileName(m_options.GetOption(Key::Path));
                // An empty name is the sign of failure. The system error is fetched at once,
                // before another call can overwrite it.
                if (fileName.empty())
                    throw CFileException(GetLastSystemError(), m_options.GetOption(Key::Path));
                // Kept apart from the result files, because this document is only an intermediate
                // stage of the container. Listing it before the document is created lets
                // OnEndExporting clean it up whatever happens in between.
                m_listTempFiles.emplace_back(fileName);
                DebugLog(Trace::Plain, u"multimime tempfile=%s", fileName);
            }
            else
            {
                fileName = GetTargetPath();
                DebugLog(Trace::Plain, u"file=%s", fileName);
                // Listed although nothing is on the disk yet: the file is created when the first
                // page ends. FinishExport takes the name out again if no page came.
                AddResultFile(fileName);
            }
            m_pDocument = std::make_unique<CXHTMLDocument>(*this, fileName, GetDocumentTitle());
            return kStepDone;
        });
}

int CExportTypeXHTML::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnBeginPageExporting()",
                   [this]
                   {
                       if (m_bAllInOneFile)
                       {
                           // A separator stands between pages, never before the first. Three pages
                           // make two separators, and since WritePage numbers a box one above the
                           // separator count, the boxes are page1, page2 and page3.
                           if (m_pDocument && GetPageCounter() > 1)
                               m_pDocument->WritePageSeparator();
                           return kStepDone;
                       }
                       const CString fileName = GetPageDocumentPath(m_options.GetOption(Key::Path),
                                                                    m_options.GetOption(Key::File), GetPageCounter());
                       DebugLog(Trace::Plain, u"file=%s", fileName);
                       // The document writes to the path that StagePageFile returns, while the
                       // result list below names the page's own path. A document left over from a
                       // page that did not finish is dropped here unclosed.
                       m_pDocument =
                           std::make_unique<CXHTMLDocument>(*this, StagePageFile(fileName), GetTitle(Key::XHTMLTitle));
                       AddResultFile(fileName);
                       return kStepDone;
                   });
}

int CExportTypeXHTML::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [this]
                   {
                       if (!m_pDocument)
                           return kStepDone;
                       // The page size comes in thousandths of a millimetre and the CSS rules take
                       // millimetres: a height of 297000 becomes 297.0.
                       const double height = static_cast<double>(m_pageInfo.physicalSCM.y) / 1000;
                       const double width = static_cast<double>(m_pageInfo.physicalSCM.x) / 1000;
                       // The head is written only now, after the first page's objects have
                       // delivered their fragments and rules. In a single document this must
                       // happen once: a second WriteHeader would start the file over and lose the
                       // pages already written.
                       if (!m_bAllInOneFile || GetPageCounter() == 1)
                           m_pDocument->WriteHeader(true);
                       // Page files that share a style sheet name their boxes after their pages, so that each
                       // page keeps its own size there.
                       const bool sharedSheet = !m_bAllInOneFile && m_bSeparateCSS;
                       // With -1 the document numbers the box itself, so separate files with rules
                       // in their own heads each hold a page1. With a shared style sheet the third
                       // file holds page3, and its size rule does not collide with those of the
                       // first two.
                       m_pDocument->WritePage(height, width, sharedSheet ? GetPageCounter() : -1);
                       if (!m_bAllInOneFile)
                       {
                           m_pDocument->Close(true);
                           m_pDocument.reset();
                       }
                       return kStepDone;
                   });
}

int CExportTypeXHTML::OnEndExporting()
{
    const int result = RunEndStep(
        [this]
        {
            // The temporary document goes with the export, also when finishing it fails.
            const std::vector<CTemporaryFile> temporaries = std::exchange(m_listTempFiles, {});
            if (m_nLastError != ExportError::None)
            {
                // The document lets go of its file here, before the temporary files are removed at
                // the end of this step; Windows refuses to delete a file that is still open.
                m_pDocument.reset();
                // Pictures that no container takes in go with it, not beside it.
                if (IsMHTML())
                    std::erase_if(m_listResultFiles,
                                  [this](const CString& file)
                                  {
                                      // Only files below the picture folder are deleted and struck
                                      // from the list; other results stay. The test is a plain
                                      // prefix comparison, so the listed names must begin with
                                      // that folder exactly as it is written in m_sPicturePath.
                                      if (!file.starts_with(m_sPicturePath))
                                          return false;
                                      DeleteFile(file);
                                      return true;
                                  });
                return kStepFailed;
            }
            return FinishExport();
        });
    // Only a toolbar folder that this export made goes: one that was there before may hold the user's own files.
    if (const CString folder = std::exchange(m_sNewToolbarFolder, {}); !folder.empty() && result != kStepDone)
        RemoveFolder(folder);
    return result;
}

int CExportTypeXHTML::FinishExport()
{
    // Page files were closed at the end of their pages, so only a single document is left to
    // finish.
    if (m_bAllInOneFile && m_pDocument)
    {
        // A document that cannot be finished goes unfinished, so that an earlier file of its name stays.
        const auto finishing = std::move(m_pDocument);
        const CString document = finishing->GetFileName();
        // Must be asked before Close, which gives up the archive: afterwards IsOpen would be false
        // for a written document too, and its name would wrongly leave the result list.
        const bool written = finishing->IsOpen();
        // Has to precede Close, which writes the rules out and clears them. After two separators
        // it is the rule of page3 that loses its page break.
        finishing->RemoveLastPageBreak();
        finishing->Close(true);
        if (IsMHTML())
            PackIntoMHTML(document);
        else if (!written)
            std::erase(m_listResultFiles, document); // no page came, so no file was made
    }
    return Deliver(kDelivery, GetTargetPath());
}

void CExportTypeXHTML::PackIntoMHTML(const CString& document)
{
    const CString target = GetTargetPath();
    // A copy of the list, since the result list is replaced below while these names are still
    // needed. If WriteMHTML throws, neither the deletion nor the replacement is reached, and the
    // result list still names the pictures.
    const CStringList pictures = OnGetFileNames();
    WriteMHTML(document, target, pictures);
    // Only a complete container takes the place of the pictures.
    for (const CString& picture : pictures)
        DeleteFile(picture);
    m_listResultFiles.assign({target});
}

int CExportTypeXHTML::HandleObjPic(const CPropertyNode& properties, CString& fileName,
                                   const CObjectPictureRequest& request)
{
    // With original image addresses wanted, the picture's source address serves as its file name
    // and no picture is exported. A picture without one takes the ordinary way through the base
    // class.
    if (m_bImageSourceURLs)
    {
        fileName = properties.GetString(u"SourceURL");
        if (!fileName.empty())
            return kStepDone;
    }
    return CStandardExporter::HandleObjPic(properties, fileName, request);
}

std::unique_ptr<CXHTMLRvObject> CExportTypeXHTML::WrapPicture(const CPropertyNode& node, int pictureCode,
                                                              bool pictureRect)
{
    // The picture is exported first, into the picture folder, and the call fills in the name that
    // the wrapper then takes over. Creating a picture wrapper can therefore already leave a file
    // on the disk.
    CString name;
    HandleObjPicOrReport(CPropertyNode(node, kTypeDependentProperties), name, {m_sPicturePath, pictureCode, true});
    return std::make_unique<CXHTMLRvDrawing>(*this, node, std::move(name), pictureRect);
}

std::unique_ptr<CXHTMLRvObject> CExportTypeXHTML::CreateRvObject(const CPropertyNode& node)
{
    return CreateTraced(u"HTML:CreateRvObject()", node);
}

std::unique_ptr<CXHTMLRvObject> CExportTypeXHTML::CreateTraced(CStringView entryLine, const CPropertyNode& node)
{
    DebugLog(Trace::Enter, u"%s", entryLine);
    const CObjectRequest request = ReadObjectRequest(*this, node);
    std::unique_ptr<CXHTMLRvObject> wrapper = Wrap(node, request.type, request.subtype, request.delivery);
    DebugLog(Trace::Leave, u"->0x%p", wrapper.get());
    return wrapper;
}

// Chooses the wrapper for an object. Rectangles, tables, crosstabs, lines, barcodes, ellipses,
// drawings and gauges are decided without looking at the delivery code; texts, RTF and HTML
// objects depend on it. A null result tells the callers to leave the object out.
std::unique_ptr<CXHTMLRvObject> CExportTypeXHTML::Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                                       int delivery)
{
    const int content = Delivery::ContentOf(delivery);
    const bool asPNG = Delivery::PictureOf(delivery) == Delivery::PNG;
    switch (type)
    {
    case ObjectType::Text:
        if (content == Delivery::AsText)
        {
            // The paragraphs are read here rather than by the callers, which only ask the finished
            // wrapper for its markup and rules. The tables below are filled in the same way.
            auto text = std::make_unique<CXHTMLRvText>(*this, node);
            text->ReadParagraphs();
            return text;
        }
        if (asPNG)
            return WrapPicture(node, Delivery::PNG);
        break;
    case ObjectType::Rectangle:
        return std::make_unique<CXHTMLRvRectangle>(*this, node);
    case ObjectType::Line:
        // Relies on the direction that OnLine stored just before. A horizontal or vertical line
        // becomes markup, an oblique one a picture.
        if (m_lineDirection != LineDirection::Oblique)
            return std::make_unique<CXHTMLRvLine>(*this, node);
        return WrapPicture(node, Delivery::PNG);
    case ObjectType::Barcode:
    case ObjectType::Ellipse:
        return WrapPicture(node, Delivery::PNG);
    case ObjectType::Drawing:
        // Uses the code chosen at the beginning of the export, not the delivery code, so all
        // drawings of one export have the same format.
        return WrapPicture(node, m_nDrawingPictureCode);
    case ObjectType::Table:
    {
        auto table = std::make_unique<CXHTMLRvTable>(*this, node);
        table->ReadLines();
        return table;
    }
    case ObjectType::RTF:
        if (content == Delivery::AsObject)
            return std::make_unique<CXHTMLRvRTFText>(*this, node);
        if (content == Delivery::AsText)
            return std::make_unique<CXHTMLRvRTFPlainText>(*this, node);
        if (asPNG)
            return WrapPicture(node, Delivery::PNG);
        break;
    case ObjectType::Extension:
        if (subtype == Subtype::HTML)
        {
            if (asPNG)
                return WrapPicture(node, Delivery::PNG);
            if (content == Delivery::AsObject)
                return std::make_unique<CXHTMLRvHTMLObj>(*this, node);
            break;
        }
        if (subtype == Subtype::Crosstab)
        {
            auto table = std::make_unique<CXHTMLRvTable>(*this, node);
            table->ReadLines();
            return table;
        }
        if (subtype == Subtype::Gauge || (subtype == Subtype::Chart && m_bChartAlphaSupport))
            return WrapPicture(node, Delivery::PNG, true);
        if (asPNG)
            return WrapPicture(node, Delivery::PNG);
        break;
    default:
        // An object type that this exporter does not handle is left out without a trace line,
        // unlike a known type with an unsuitable delivery code, which ends at the message below.
        return nullptr;
    }
    DebugLog(Trace::Plain, u"!unknown verbosity");
    return nullptr;
}

void CExportTypeXHTML::AddObject(const CPropertyNode& object)
{
    const std::unique_ptr<CXHTMLRvObject> wrapper = CreateRvObject(object);
    if (!wrapper)
        return;
    const CString markup = wrapper->Write();
    AddHtml(markup);
    AddCssRule(wrapper->GetCssSelector(), wrapper->GetCssBlock(), false);
}

void CExportTypeXHTML::AddIfVisible(const CPropertyNode& object)
{
    // Tested before the wrapper is made, because making one may already export a picture file that
    // nothing would then show.
    if (object.GetRect(u"Type Dependent Properties/PaintRect.SCM").HasArea())
        AddObject(object);
}

void CExportTypeXHTML::OnRectangle(const CPropertyNode& object)
{
    // A rectangle with neither fill nor frame would show nothing, so it gets no markup and no
    // rule.
    if (object.GetBool(u"Type Dependent Properties/bFill") || object.GetBool(u"Type Dependent Properties/bFrame"))
        AddObject(object);
}

void CExportTypeXHTML::OnLine(const CPropertyNode& object)
{
    const CPoint start = object.GetPoint(u"Type Dependent Properties/Start");
    const CPoint end = object.GetPoint(u"Type Dependent Properties/End");
    // Coordinates are compared exactly: from (1000,5000) to (9000,5000) is horizontal, but an end
    // at (9000,5001) is already oblique and goes out as a picture. A line whose ends coincide
    // counts as horizontal. The direction must be stored before AddObject, since Wrap reads it.
    m_lineDirection = start.y == end.y   ? LineDirection::Horizontal
                      : start.x == end.x ? LineDirection::Vertical
                                         : LineDirection::Oblique;
    AddObject(object);
}

// Differs from AddObject in that a text may bring several rules, one per class, whose names can
// still change in the markup. The markup therefore goes to the document last.
void CExportTypeXHTML::OnText(const CPropertyNode& object)
{
    if (!object.GetRect(u"Type Dependent Properties/PaintRect.SCM").HasArea())
        return;
    const std::unique_ptr<CXHTMLRvObject> wrapper = CreateRvObject(object);
    if (!wrapper)
        return;
    CString markup = wrapper->Write();
    // A wrapper without a rule list has just its one selector and block, and the loop below then
    // does nothing. Otherwise, if the rules .a and .b carry the same block, the first is
    // registered and the second gets .a back; without their dots, the class b in the markup
    // becomes a.
    if (wrapper->GetCssRules().empty())
        AddCssRule(wrapper->GetCssSelector(), wrapper->GetCssBlock(), false);
    // Paragraphs that look alike share one class.
    for (const auto& [selector, block] : wrapper->GetCssRules())
        if (const std::optional<CString> reused = AddCssClass(selector, block, false))
            markup = ReplaceClassName(markup, CStringView(selector).substr(1), CStringView(*reused).substr(1));
    AddHtml(markup);
}
