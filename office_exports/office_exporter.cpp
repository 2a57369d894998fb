#include "office_exports/office_exporter.h"

#include "frame/string_helpers.h"
#include "office_exports/office_objects.h"
#include "platform/format.h"
#include "platform/paths.h"

COfficeExporter::COfficeExporter(const CExporterProfile& profile, const COfficeProfile& office)
    : CStandardExporter(profile), m_office(office)
{
}

int COfficeExporter::OnGetVerbosity(int request, CStringView subtype)
{
    DebugLog(Trace::Enter, u"%s%sOnGetVerbosity(0x%08lx, %s)", m_pProfile->tracePrefix, m_office.memberSeparator,
             request, subtype);
    const int code = GetDeliveryCode(request, subtype);
    DebugLog(Trace::Leave, u"->0x%08lx", code);
    return code;
}

int COfficeExporter::TransferOptions(CStringView call, CStringArchive& archive)
{
    DebugLog(Trace::Enter, u"%s%s%s", m_pProfile->tracePrefix, m_office.memberSeparator, call);
    const int result = Options().Serialize(archive);
    DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

int COfficeExporter::GetDeliveryCode(int request, CStringView subtype) const
{
    const bool inCell = Request::IsInCell(request);
    if (inCell && m_verbosity.tableCell == kCellsLeftOut)
        return Delivery::None;
    if (inCell && m_verbosity.tableCell == kCellsAsPictures)
        return m_nPictureCode;

    const int type = Request::TypeOf(request);
    switch (type)
    {
    case ObjectType::Text:
        return PickDelivery(m_verbosity.text, {Delivery::AsText, m_nPictureCode});
    case ObjectType::Rectangle:
        return PickDelivery(m_verbosity.rectangle, {Delivery::AsObject, m_nPictureCode});
    case ObjectType::Line:
        return PickDelivery(m_verbosity.line, {Delivery::AsObject, m_nPictureCode});
    case ObjectType::Ellipse:
        return PickDelivery(m_verbosity.ellipse, {Delivery::AsObject, m_nPictureCode});
    case ObjectType::Barcode:
        return PickDelivery(m_verbosity.barcode, {m_nPictureCode});
    case ObjectType::Drawing:
        return PickDelivery(m_verbosity.drawing, {m_nPictureCode});
    case ObjectType::Table:
    case ObjectType::TableRequest:
        return inCell ? PickDelivery(m_verbosity.nestedTable, {m_nPictureCode})
                      : PickDelivery(m_verbosity.table, {Delivery::AsObject});
    case ObjectType::RTF:
        return m_office.deliversRTFAsObject
                   ? PickDelivery(m_verbosity.rtf, {Delivery::AsObject, Delivery::AsText, m_nPictureCode})
                   : PickDelivery(m_verbosity.rtf, {m_nPictureCode});
    case ObjectType::Extension:
        if (subtype == Subtype::Crosstab)
            return PickDelivery(m_verbosity.table, {Delivery::AsObject});
        if (subtype == Subtype::Gauge)
            return PickDelivery(m_verbosity.extension, {Delivery::Transparent | Delivery::PNG});
        return PickDelivery(m_verbosity.extension, {m_nPictureCode});
    default:
        return Delivery::None;
    }
}

void COfficeExporter::HandleObject(const CPropertyNode& object)
{
    CreateRvObject(object);
}

void COfficeExporter::HandleIfVisible(const CPropertyNode& object)
{
    if (object.GetRect(u"Type Dependent Properties/PaintRect.SCM", {0, 0, 1, 1}).HasArea())
        CreateRvObject(object);
}

CString COfficeExporter::GetPictureFileName(int type, const CPropertyNode* node, bool& mustWrite, bool)
{
    const auto makeName = [this] { return m_pictureNames.NextTemporaryName(m_sExportPath); };
    if (!node)
    {
        mustWrite = true;
        return makeName();
    }
    CPictureName picture = m_pictureNames.GetName(*this, type, *node, makeName);
    mustWrite = picture.mustWrite;
    return picture.name;
}

std::unique_ptr<COfficeRvObject> COfficeExporter::CreateRvObject(const CPropertyNode& node, bool inCell, int alignment)
{
    DebugLog(Trace::Enter, u"%s:CreateRvObject()", m_pProfile->tracePrefix);
    const CObjectRequest request = ReadObjectRequest(*this, node);
    const CWrapperRules rules{.pictureCode = m_nPictureCode,
                              .keepsRTF = m_office.deliversRTFAsObject,
                              .textElsePicture = m_office.triesTextAsPicture};
    const RvWrapperKind kind = ClassifyObject(request, inCell, ContinuesTable(node), rules);
    std::unique_ptr<COfficeRvObject> wrapper;
    switch (kind)
    {
    case RvWrapperKind::Text:
        wrapper = MakeWritten<COfficeText>(*this, node, inCell, alignment);
        break;
    case RvWrapperKind::RTF:
        wrapper = CreateRTFText(node, inCell);
        break;
    case RvWrapperKind::Rectangle:
        wrapper = MakeWritten<COfficeRectangle>(*this, node, inCell);
        break;
    case RvWrapperKind::Line:
        wrapper = MakeWritten<COfficeLine>(*this, node, inCell);
        break;
    case RvWrapperKind::Ellipse:
        wrapper = MakeWritten<COfficeEllipse>(*this, node, inCell);
        break;
    case RvWrapperKind::Picture:
    case RvWrapperKind::PictureByRect:
        wrapper = CreatePicture(node, request.type, inCell, kind == RvWrapperKind::PictureByRect);
        break;
    case RvWrapperKind::Table:
        wrapper = CreateTable(node, request, inCell);
        break;
    case RvWrapperKind::Unknown:
        DebugLog(Trace::Plain, u"!unknown verbosity");
        break;
    case RvWrapperKind::None:
        break;
    }
    DebugLog(Trace::Leave, u"->0x%p", wrapper.get());
    return wrapper;
}

std::unique_ptr<COfficeRvObject> COfficeExporter::CreateRTFText(const CPropertyNode&, bool)
{
    return nullptr;
}

std::unique_ptr<COfficeRvObject> COfficeExporter::CreatePicture(const CPropertyNode& node, int type, bool inCell,
                                                                bool byPictureRect)
{
    bool mustWrite = false;
    CString name = GetPictureFileName(type, &node, mustWrite);
    if (!mustWrite && name.empty())
        return nullptr;
    return MakeWritten<COfficeDrawing>(*this, node, inCell, mustWrite ? GetDrawingStream(node) : nullptr,
                                       std::move(name), byPictureRect);
}

CString COfficeExporter::PrepareParagraphText(CString text) const
{
    ReplaceAll(text, CString(1, static_cast<char16_t>(m_nRepCodeRET)), u"\n");
    ReplaceAll(text, CString(1, static_cast<char16_t>(m_nRepCodeTAB)), u" ");
    return text;
}

void COfficeExporter::CloseJob()
{
    if (m_nJob > 0)
        CloseAssemblyJob(m_nJob);
    m_nJob = 0;
}

void COfficeExporter::FailStep(int error, CStringView traceLine)
{
    DebugLog(Trace::Plain, u"%s", traceLine);
    DoSetLastError(error, 0, traceLine);
}

bool COfficeExporter::PrepareExport(BaseDynLoader& loader, bool& isPreview)
{
    isPreview = false;
    m_nPictureCode = IsJPEGOff() ? Delivery::Bitmap : Delivery::JPEG;
    m_nTableRow = 0;
    m_pictureNames.Reset();

    // The engine's own preview of a report goes into such a file: it is not an export.
    const bool asZIP = Options().IsExactly(Key::SaveAsZIP, u"1");
    const CString folder = Options().GetOption(asZIP ? Key::ZIPPath : Key::Path);
    const CString file = Options().GetOption(asZIP ? Key::ZIPFile : Key::File);
    if (Contains(folder, u"vornik") && EqualsNoCase(GetFileExtension(file), u".xtmp"))
    {
        isPreview = true;
        return true;
    }

    const CDestinationRules rules{.firstNoteText = m_office.destinationNoteText, .extension = m_office.extension};
    if (!ChooseDestination(rules))
    {
        DebugLog(Trace::Plain, u"Init failed for %s export!!!", m_office.kindName);
        return false;
    }
    m_verbosity = CVerbositySettings(Options());
    ReadPictureSettings();
    ReadSettings();

    const int loaded = loader.Load();
    if (loaded == LoadResult::Loaded)
        return true;
    CString message;
    if (loaded == LoadResult::OpenXmlMissing)
        message = LoadResourceText(LoadFailureText::OpenXmlMissing);
    else if (loaded == LoadResult::NetMissing)
        message = LoadResourceText(LoadFailureText::NetMissing);
    else if (loaded == LoadResult::AssemblyMissing)
        message = Format(LoadResourceText(LoadFailureText::AssemblyMissing), u"23", u"64");
    DebugLog(Trace::Plain, u"Error loading %s DLL: %s", m_office.assemblyName, message);
    if (!m_bQuiet)
        MessageBox(GetOwnerWindow(), message, OnGetDescription(), MB_ICONWARNING | MB_SETFOREGROUND);
    DoSetLastError(ExportError::CannotOpen, 0, message);
    return false;
}

int COfficeExporter::RunDocumentEndStep(const std::function<int()>& body)
{
    const int result = RunEndStep(body);
    m_pictureNames.Reset();
    return result;
}

int COfficeExporter::DeliverDocuments(CStringList documents, const CString& shown)
{
    // The pictures are inside the documents now.
    m_listResultFiles = std::move(documents);
    m_pictureNames.Reset();
    const CDeliveryPlan plan{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};
    return Deliver(plan, shown);
}
