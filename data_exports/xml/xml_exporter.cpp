/*
 * Runs an XML export job: it tells the engine in what form to deliver an object, turns delivered
 * objects into wrappers and writes them page by page. OnBeginExporting fixes the settings, the
 * object handlers fill m_layouter during a page, and OnEndPageExporting hands the collected page
 * to m_pDocument. With one file for all pages the document lives until OnEndExporting; otherwise
 * each page starts and finishes its own. The picture code ties the steps together, since it is
 * requested, recognised in WrapText and used for the file extension.
 */
#include "data_exports/xml/xml_exporter.h"

#include "frame/string_helpers.h"

namespace
{
constexpr int kGeneratorText = 2301;

const CExporterProfile kProfile{
    .name = u"XML",
    .tracePrefix = u"XML",
    .descriptionText = 2302,
    .icon = 106,
    .filterText = 2303,
    .filterTextWithZIP = 2308,
};

constexpr CDestinationRules kDestination{.firstNoteText = 2305, .secondNoteText = 2306, .extension = u"xml"};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};
} // namespace

CExportTypeXML::CExportTypeXML() : CStandardExporter(kProfile)
{
    // The verbosity settings are read from the options, so the defaults have to be in place first.
    m_options.SetDefaultValues();
    m_verbosity = CVerbositySettings(m_options);
}

CString CExportTypeXML::GetGeneratorText()
{
    return LoadResourceText(kGeneratorText);
}

HRESULT CExportTypeXML::OnOptionsDialog(HWND parent)
{
    CXMLDlgOptions dialog(m_nProjectType, parent);
    return RunOptionsDialog(dialog, u"XML:OnOptionsDialog(0x%p)");
}

int CExportTypeXML::OnGetVerbosity(int request, CStringView subtype)
{
    DebugLog(Trace::Enter, u"XML:OnGetVerbosity(0x%08lx, %s)", request, subtype);
    const int type = Request::TypeOf(request);
    // With only table data wanted, a text on the page gets None, while the same text inside a
    // table cell goes on to GetDeliveryCode.
    const bool isLeftOut = m_bOnlyTableData && !Request::IsInCell(request) && type != ObjectType::Table &&
                           type != ObjectType::TableRequest;
    const int code = isLeftOut ? Delivery::None : GetDeliveryCode(request, subtype);
    DebugLog(Trace::Leave, isLeftOut ? u"->0x%08lx due to OnlyTableDataExport" : u"->0x%08lx", code);
    return code;
}

int CExportTypeXML::GetDeliveryCode(int request, CStringView subtype) const
{
    // The setting for cells outranks that of the object type: a barcode in a cell is left out, or
    // requested as a bare picture, before its own setting is looked at.
    if (Request::IsInCell(request) && m_verbosity.tableCell == kCellsLeftOut)
        return Delivery::None;
    if (Request::IsInCell(request) && m_verbosity.tableCell == kCellsAsPictures)
        return m_nPictureCode;

    const int type = Request::TypeOf(request);
    const int setting = m_verbosity.GetSetting(type, subtype);
    if (IsTableRequest(type, subtype))
        return PickDelivery(setting, {Delivery::AsObject});
    switch (type)
    {
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Extension:
        // These types have a single form, the description and the picture together, whereas RTF
        // offers the two separately and text besides.
        return PickDelivery(setting, {Delivery::AsObject | m_nPictureCode});
    case ObjectType::RTF:
        return PickDelivery(setting, {Delivery::AsObject, Delivery::AsText, m_nPictureCode});
    default:
        return PickDelivery(setting, {Delivery::AsObject, m_nPictureCode});
    }
}

int CExportTypeXML::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            // Nothing of a previous job may reach this one, so the document and the picture names
            // are cleared before the first step that can return kStepFailed.
            m_pDocument.reset();
            m_pictureNames.Reset();
            m_nPictureCode = m_options.IsJPEGAllowed() ? Delivery::JPEG : Delivery::Bitmap;
            if (!ChooseDestination(kDestination))
                return kStepFailed;

            m_verbosity = CVerbositySettings(m_options);
            ReadPictureSettings();
            m_bAllInOneFile = m_options.GetInt(Key::AllInOneFile) != 0;
            m_bOnlyTableData = m_options.GetInt(Key::OnlyTableData) != 0;
            m_pictureMode = static_cast<XMLPictureMode>(m_options.GetInt(Key::XMLPictureMode));
            // Only the object is made here; its file is created with the header at the end of page
            // 1, so a job that breaks off earlier leaves no document file.
            if (m_bAllInOneFile)
                StartDocument(GetTargetPath());
            return kStepDone;
        });
}

void CExportTypeXML::StartDocument(const CString& fileName)
{
    DebugLog(Trace::Plain, u"file=%s", fileName);
    m_pDocument = std::make_unique<CXMLDocument>(*this, fileName, GetTitle(Key::XMLTitle));
}

int CExportTypeXML::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnBeginPageExporting()",
                   [this]
                   {
                       if (!m_bExportStarted)
                           return kStepFailed;
                       // Objects of a page that was begun but not ended would otherwise show up on
                       // this one.
                       m_layouter = {};
                       if (!m_bAllInOneFile)
                           StartDocument(StagePageFile(
                               GetPageDocumentPath(m_sExportPath, m_options.GetOption(Key::File), m_nPageCounter)));
                       return kStepDone;
                   });
}

int CExportTypeXML::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [this]
                   {
                       const CXMLLayouter page = std::exchange(m_layouter, {});
                       // In a single file the header belongs to page 1 alone; later pages find the
                       // file open and are appended. With a file per page, each page has its
                       // header.
                       if (!m_bAllInOneFile || m_nPageCounter == 1)
                           m_pDocument->WriteHeader();
                       m_pDocument->WritePage(page);
                       // The exchange empties m_pDocument, so OnEndExporting finds no document to
                       // finish in this mode.
                       if (!m_bAllInOneFile)
                           std::exchange(m_pDocument, nullptr)->WriteFooter();
                       return kStepDone;
                   });
}

int CExportTypeXML::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            // Moved to a local so that the document is released on either return; after an error
            // that happens without WriteFooter.
            const std::unique_ptr<CXMLDocument> document = std::move(m_pDocument);
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            // The file has to be finished and closed before the delivery steps pack, mail or open
            // it.
            if (document)
                document->WriteFooter();
            return Deliver(kDelivery, GetTargetPath());
        });
}

void CExportTypeXML::OnRectangle(const CPropertyNode& object)
{
    if (object.GetBool(u"Type Dependent Properties/bFill") || object.GetBool(u"Type Dependent Properties/bFrame"))
        m_layouter.AddObject(CreateRvObject(object));
}

void CExportTypeXML::AddIfVisible(const CPropertyNode& object)
{
    // The default has an area, so an object that carries no PaintRect.SCM counts as visible; an
    // empty rectangle drops it.
    if (object.GetRect(u"Type Dependent Properties/PaintRect.SCM", {0, 0, 1, 1}).HasArea())
        m_layouter.AddObject(CreateRvObject(object));
}

std::unique_ptr<CXMLRvObject> CExportTypeXML::CreateRvObject(const CPropertyNode& node)
{
    DebugLog(Trace::Enter, u"XML:CreateRvObject()");
    const int delivery = node.GetInt(u"Standard Properties/Verbosity");
    const int type = node.GetInt(u"Type", ObjectType::None);
    const CString subtype = node.GetString(u"Subtype");
    DebugLog(Trace::Plain, u"Identifier='%s', Type=%d, SubType='%s', Verbosity=0x%08lx", node.GetString(u"Identifier"),
             type, subtype, delivery);
    std::unique_ptr<CXMLRvObject> wrapper = Wrap(node, type, subtype, delivery);
    DebugLog(Trace::Leave, u"->0x%p", wrapper.get());
    return wrapper;
}

/// For objects that are nothing without their picture.
template <class Wrapper>
std::unique_ptr<CXMLRvObject> CExportTypeXML::WrapPicture(const CPropertyNode& node, int type)
{
    // No picture name means no wrapper, and AddObject and table cells both accept that null.
    CXMLPicture picture = FetchPicture(node, type);
    return picture.fileName.empty() ? nullptr : std::make_unique<Wrapper>(*this, node, std::move(picture));
}

std::unique_ptr<CXMLRvObject> CExportTypeXML::Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                                   int delivery)
{
    switch (type)
    {
    case ObjectType::Text:
    case ObjectType::RTF:
        return WrapText(node, type, delivery);
    case ObjectType::Rectangle:
        return std::make_unique<CXMLRvRectangle>(*this, node, FetchPicture(node, type));
    case ObjectType::Line:
        return std::make_unique<CXMLRvLine>(*this, node, FetchPicture(node, type));
    case ObjectType::Barcode:
        return std::make_unique<CXMLRvBarcode>(*this, node, FetchPicture(node, type));
    case ObjectType::Ellipse:
        return std::make_unique<CXMLRvEllipse>(*this, node, FetchPicture(node, type));
    case ObjectType::Drawing:
        return WrapPicture<CXMLRvDrawing>(node, type);
    case ObjectType::Table:
        return std::make_unique<CXMLRvTable>(*this, node);
    case ObjectType::Extension:
        // A crosstab is an extension by type but is written with lines and cells like a table.
        if (subtype == Subtype::Crosstab)
            return std::make_unique<CXMLRvTable>(*this, node);
        return subtype == Subtype::HTML ? WrapPicture<CXMLRvHTMLObj>(node, type)
                                        : WrapPicture<CXMLRvObject>(node, type);
    default:
        return nullptr;
    }
}

std::unique_ptr<CXMLRvObject> CExportTypeXML::WrapText(const CPropertyNode& node, int type, int delivery)
{
    const int content = Delivery::ContentOf(delivery);
    // Text is used up by this test for both contents, so the next two can only match RTF; a Text
    // delivered as a picture falls through to the last.
    if (type == ObjectType::Text && (content == Delivery::AsObject || content == Delivery::AsText))
        return std::make_unique<CXMLRvText>(*this, node);
    if (content == Delivery::AsObject)
        return std::make_unique<CXMLRvRTFText>(*this, node);
    if (content == Delivery::AsText)
        return std::make_unique<CXMLRvRTFPlainText>(*this, node);
    if (Delivery::PictureOf(delivery) == m_nPictureCode)
        return WrapPicture<CXMLRvDrawing>(node, type);
    DebugLog(Trace::Plain, u"!unknown verbosity");
    return nullptr;
}

CXMLPicture CExportTypeXML::FetchPicture(const CPropertyNode& node, int type)
{
    const auto makeName = [this] { return m_pictureNames.NextNumberedName(GetPictureExtension(m_nPictureCode)); };
    CPictureName picture = m_pictureNames.GetName(*this, type, node, makeName, m_pictureMode != XMLPictureMode::Inline);
    // The stream is fetched only if the picture still has to be written; otherwise the wrapper
    // carries just the name, and its Image element refers to the file by it.
    return {picture.mustWrite ? GetDrawingStream(node) : nullptr, std::move(picture.name)};
}
