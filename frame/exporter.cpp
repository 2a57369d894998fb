// The run of an export.
#include "frame/exporter.h"

#include "api/host_interface.h"
#include "frame/signing/signature_products.h"
#include "platform/encoding.h"

namespace
{
/// The length of one of the job's units, in tenths of 1/1000 mm.
std::int64_t GetUnitLength(int unit)
{
    enum Unit
    {
        TenthMillimetre = 0,
        HundredthInch = 1,
        ThousandthInch = 2,
        HundredthMillimetre = 5
    };
    switch (unit)
    {
    case TenthMillimetre:
        return 1000;
    case HundredthInch:
        return 2540;
    case ThousandthInch:
        return 254;
    case HundredthMillimetre:
        return 100;
    default:
        return 10;
    }
}
} // namespace

CRvxExporter::CRvxExporter()
    : m_pControlSupport(CtlCreateSupport(), CtlFreeSupport),
      m_pSignatureProducts(std::make_unique<CSignatureProducts>(GetOwnFolder()))
{
}

CRvxExporter::~CRvxExporter() = default;

int CRvxExporter::CatchFailures(const std::function<int()>& body)
{
    try
    {
        return body();
    }
    catch (const std::exception& failure)
    {
        DoSetLastError(failure);
        return kStepFailed;
    }
}

HRESULT CRvxExporter::OnExportStart(HWND window, IUnknown* job, IUnknown* provider)
{
    DebugLog(Trace::Enter, u"Base:OnExportStart(0x%08X, 0x%08X, 0x%08X)", window, job, provider);
    m_hHostWindow = window;
    m_nPageCounter = m_nCurrentPage = 0;
    m_mapPictureFiles.clear();
    m_objectFailure.reset();
    DoSetLastError(ExportError::None);

    std::optional<CPropertyList> description;
    if (job)
    {
        ReadJob(CPropertyNode(description.emplace(job).GetRoot(), u"Job"));
        m_listResultFiles.clear();
    }
    const HRESULT result = CatchFailures([this] { return OnBeginExporting(); }) == kStepDone ? S_OK : E_FAIL;
    if (description)
        DumpDescription(*description, 0);
    DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

void CRvxExporter::ReadJob(const CPropertyNode& job)
{
    m_sProjectName = job.GetString(u"sProjectName");
    m_sDescription = job.GetString(u"sDescription", m_sProjectName);
    m_nUnit = job.GetInt(u"nUnit");
    m_nDecimals = job.GetInt(u"nDecimals", 2);
    m_defaultFont = job.GetFont(u"DefaultFont", m_defaultFont);
    m_nRepCodeRET = job.GetInt(u"RepresentationCode.RET", u'\u00B6');
    m_nRepCodeTAB = job.GetInt(u"RepresentationCode.TAB", u'\t');
    m_nDecimalSep = job.GetInt(u"sDecimalSep", u',');
}

HRESULT CRvxExporter::OnExportExecute(int pageNumber, IUnknown* page, IUnknown* provider)
{
    DebugLog(Trace::Enter, u"Base:OnExportExecute(%d, 0x%08X, 0x%08X)", pageNumber, page, provider);
    HRESULT result = S_OK;
    if (page)
    {
        const CPropertyList description(page);
        const CPropertyNode node(description.GetRoot(), u"Page");
        m_pageInfo.Read(CPropertyNode(node, u"Standard Properties/PageInfo"));
        ++m_nPageCounter;
        m_nCurrentPage = pageNumber;
        DumpDescription(description, m_nPageCounter);
        const CLastError earlier{m_nLastError, m_sLastError};
        if (CatchFailures([&] { return ExportPage(node); }) != kStepDone)
            result = E_FAIL;
        else if (m_nLastError != earlier.code)
            PutObjectFailureAside(earlier);
    }
    DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

int CRvxExporter::ExportPage(const CPropertyNode& page)
{
    if (OnBeginPageExporting(page) != kStepDone)
        return kStepFailed;
    ++m_nPagesExported;
    page.EnumChildren(
        [this](CStringView name, CStringView, const CPropertyNode& child)
        {
            if (child.Exists() && EqualsNoCase(name, u"Object"))
                EnumObjects(child);
        });
    if (OnEndPageExporting(page) != kStepDone)
        return kStepFailed;
    if (m_pProgress)
        m_pProgress->ReportPagesDone(0, m_nPagesExported);
    return kStepDone;
}

void CRvxExporter::EnumObjects(const CPropertyNode& object)
{
    using Handler = void (CRvxExporter::*)(const CPropertyNode&);
    static constexpr std::pair<int, Handler> kHandlers[] = {
        {ObjectType::Text, &CRvxExporter::OnText},           {ObjectType::Rectangle, &CRvxExporter::OnRectangle},
        {ObjectType::Line, &CRvxExporter::OnLine},           {ObjectType::Barcode, &CRvxExporter::OnBarcode},
        {ObjectType::Drawing, &CRvxExporter::OnDrawing},     {ObjectType::Table, &CRvxExporter::OnTable},
        {ObjectType::Ellipse, &CRvxExporter::OnEllipse},     {ObjectType::RTF, &CRvxExporter::OnRTF},
        {ObjectType::Extension, &CRvxExporter::OnRVXObject},
    };

    const int type = object.GetInt(u"Type", ObjectType::None);
    DebugLog(Trace::Enter, u"Base:EnumObjects('%s', %d (%s))", object.GetString(u"Identifier"), type,
             object.GetString(u"Type.LocalizedText"));
    // A handler that fails does not stop the walk.
    CatchFailures(
        [&]
        {
            for (const auto& [handledType, handler] : kHandlers)
            {
                if (handledType == type)
                    (this->*handler)(object);
            }
            return kStepDone;
        });
    DebugLog(Trace::Leave, u"->%d", 1);
}

/// An object that the page could not take ends neither the page nor the export: its last error waits for the end,
/// so that the engine delivers every page and the end step still finishes and delivers the file.
void CRvxExporter::PutObjectFailureAside(const CLastError& earlier)
{
    m_objectFailure = CLastError{std::exchange(m_nLastError, earlier.code), std::exchange(m_sLastError, earlier.text)};
}

HRESULT CRvxExporter::OnExportEnd()
{
    DebugLog(Trace::Enter, u"Base:OnExportEnd()");
    const bool done = CatchFailures([this] { return OnEndExporting(); }) == kStepDone;
    // A failure of the end step itself says more than that of an object.
    if (const std::optional<CLastError> failure = std::exchange(m_objectFailure, std::nullopt);
        failure && m_nLastError == ExportError::None)
    {
        m_nLastError = failure->code;
        m_sLastError = failure->text;
    }
    const HRESULT result = m_nLastError == ExportError::Cancelled ? ERROR_CANCELLED : done ? S_OK : E_FAIL;
    DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

HWND CRvxExporter::GetOwnerWindow() const
{
    if (IsWindow(m_hHostWindow))
        return m_hHostWindow;
    if (HWND active = GetActiveWindow())
        return active;
    return GetForegroundWindow();
}

std::int64_t CRvxExporter::ScaleValue(std::int64_t value) const
{
    return value * 10 / GetUnitLength(m_nUnit);
}

void CRvxExporter::ScaleRect(CRect& rect) const
{
    for (std::int64_t* side : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *side = ScaleValue(*side);
}

void CRvxExporter::UnscaleRect(CRect& rect) const
{
    for (std::int64_t* side : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *side = *side * GetUnitLength(m_nUnit) / 10;
}

void CRvxExporter::WriteEncodedString(CArchive& archive, CStringView text, TextEncoding encoding) const
{
    switch (encoding)
    {
    case TextEncoding::ASCII:
        return archive.Write(ToCodePage(text, CP_OEM_US));
    case TextEncoding::ANSI:
        return archive.Write(ToCodePage(text, m_nCodePage));
    case TextEncoding::Unicode:
        return archive.Write(AsBytes(text));
    case TextEncoding::UTF8:
        return WriteUTF8(archive, text);
    }
}
