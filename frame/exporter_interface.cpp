// The engine's calls: each checks its arguments, keeps exceptions inside and hands over to a virtual operation.
#include "frame/exporter.h"

#include "api/host_interface.h"
#include "frame/options/export_options.h"
#include "platform/string_archive.h"

namespace
{
/// Any resource module that belongs to this version of the extension has this text.
constexpr int kProbeText = 2970;
constexpr std::intptr_t kReleaseMode = 2;

template <class Value, class Source>
HRESULT Answer(Value* target, Source source)
{
    if (!target)
        return E_POINTER;
    return GuardCall(
        [&]
        {
            if constexpr (std::is_same_v<Value, BSTR>)
                return SysReAllocString(target, source());
            else
            {
                *target = source();
                return S_OK;
            }
        });
}

template <class Transfer>
HRESULT TransferOptions(IStream* stream, CStringArchive::Mode mode, Transfer transfer)
{
    if (!stream)
        return E_INVALIDARG;
    return GuardCall(
        [&]
        {
            CStringArchive archive(*stream, mode);
            return transfer(archive) == kStepDone ? S_OK : E_FAIL;
        });
}
} // namespace

HRESULT CRvxExporter::SetHost(std::int32_t job, IUnknown* host)
{
    m_nJobNumber = job;
    m_pHost = CComPtr<IRvXHost>::Query(host);
    return S_OK;
}

HRESULT CRvxExporter::GetName(BSTR* name)
{
    return Answer(name, [this] { return OnGetName(); });
}

HRESULT CRvxExporter::GetDescription(BSTR* description)
{
    return Answer(description, [this] { return OnGetDescription(); });
}

HRESULT CRvxExporter::GetIcon(HICON* icon)
{
    return Answer(icon, [this] { return OnGetIcon(); });
}

HRESULT CRvxExporter::GetCapability(std::int32_t kind, std::int32_t* answer)
{
    return Answer(answer, [&] { return OnGetCapability(kind); });
}

HRESULT CRvxExporter::GetFileFilter(BSTR* filter)
{
    return Answer(filter, [this] { return OnGetFileFilter(); });
}

HRESULT CRvxExporter::GetVerbosity(std::int32_t request, LPCWSTR subtype, std::int32_t* answer)
{
    return Answer(answer, [&] { return OnGetVerbosity(request, ViewOf(subtype)); });
}

HRESULT CRvxExporter::SetInfo(LPCWSTR text)
{
    return GuardCall(
        [&]
        {
            OnSetInfo(ViewOf(text));
            return S_OK;
        });
}

HRESULT CRvxExporter::GetFileNames(VARIANT* names)
{
    if (!names)
        return E_POINTER;
    return GuardCall(
        [&]
        {
            DebugLog(Trace::Enter, u"Base:GetFileNames()");
            const CStringList files = OnGetFileNames();
            VariantClear(names);
            names->parray = SafeArrayFromStrings(files);
            if (!names->parray)
            {
                DebugLog(Trace::Plain, u" *** out of memory ***\n");
                return E_OUTOFMEMORY;
            }
            names->vt = VT_ARRAY | VT_BSTR;
            for (std::size_t index = 0; index < files.size(); ++index)
                DebugLog(Trace::Plain, u"%d: '%s'", index, files[index]);
            DebugLog(Trace::Leave, u"->%d elements", files.size());
            return S_OK;
        });
}

HRESULT CRvxExporter::TraceWhileExporting(const std::function<CString()>& entryLine,
                                          const std::function<HRESULT()>& body)
{
    if (m_bExporting)
        DebugLog(Trace::Enter, u"%s", entryLine());
    const HRESULT result = body();
    if (m_bExporting)
        DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

HRESULT CRvxExporter::SetOption(std::int32_t id, std::intptr_t value)
{
    const auto entryLine = [&] { return Format(u"Base:SetOption(%s, %d)", GetOptionName(id), value); };
    return GuardCall([&] { return TraceWhileExporting(entryLine, [&] { return OnSetOption(id, value); }); });
}

HRESULT CRvxExporter::OnSetOption(int id, std::intptr_t value)
{
    const auto number = static_cast<std::int32_t>(value);
    switch (id)
    {
    case RVXEXPORT_OPTION_LANGUAGE:
        m_nLanguage = number;
        return S_OK;
    case RVXEXPORT_OPTION_HLIBRARY:
        if (value == 0)
            return S_OK;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the engine hands its module over as the option's integer
        SetResourceHandle(reinterpret_cast<HMODULE>(value));
        return LoadString(GetResourceHandle(), kProbeText) ? S_OK : E_FAIL;
    case RVXEXPORT_OPTION_DEBUG:
        m_bDebug = number != 0;
        return S_OK;
    case RVXEXPORT_OPTION_NTFY_RVERRORCODE:
        if (number < 0)
            DoSetLastError(number);
        return S_OK;
    case RVXEXPORT_OPTION_NTFY_JOBID:
        return S_OK;
    case RVXEXPORT_OPTION_CODEPAGE:
        m_nCodePage = number;
        return S_OK;
    case RVXEXPORT_OPTION_PROJECTTYPE:
        m_nProjectType = number;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CRvxExporter::GetOption(std::int32_t id, std::intptr_t* value)
{
    if (id == RVXEXPORT_OPTION_SUPPORTSCONFIGDIALOG)
        return Answer(value, [this] { return SupportsConfigDialog(); });
    return value ? GuardCall([&] { return OnGetOption(id, *value); }) : E_POINTER;
}

HRESULT CRvxExporter::OnGetOption(int id, std::intptr_t& value)
{
    if (id != RVXEXPORT_OPTION_LANGUAGE && id != RVXEXPORT_OPTION_RELEASEMODE)
        return E_INVALIDARG;
    value = id == RVXEXPORT_OPTION_LANGUAGE ? m_nLanguage : kReleaseMode;
    return S_OK;
}

HRESULT CRvxExporter::SetOptionString(LPCWSTR key, LPCWSTR value)
{
    const auto entryLine = [&]
    {
        constexpr LPCWSTR kMissing = u"<nullptr>";
        return Format(u"Base:SetOptionString(%s, %s)", key ? key : kMissing,
                      MaskSecret(ViewOf(key), value ? value : kMissing));
    };
    return GuardCall(
        [&] { return TraceWhileExporting(entryLine, [&] { return OnSetOptionString(ViewOf(key), ViewOf(value)); }); });
}

HRESULT CRvxExporter::GetOptionString(LPCWSTR key, BSTR* value)
{
    return GuardCall(
        [&]
        {
            CString text;
            const HRESULT result = OnGetOptionString(ViewOf(key), text);
            if (result == E_INVALIDARG && ViewOf(key) == u"ErrorDescription")
                return SysReAllocString(value, m_sLastError);
            const HRESULT copied = SysReAllocString(value, text);
            return FAILED(copied) ? copied : result;
        });
}

HRESULT CRvxExporter::LoadParameters(IStream* stream)
{
    return TransferOptions(stream, CStringArchive::Mode::Load,
                           [this](CStringArchive& archive) { return SetParameters(archive); });
}

HRESULT CRvxExporter::SaveParameters(IStream* stream)
{
    return TransferOptions(stream, CStringArchive::Mode::Store,
                           [this](CStringArchive& archive) { return GetParameters(archive); });
}

HRESULT CRvxExporter::OptionsDialog(HWND parent)
{
    return GuardCall([&] { return OnOptionsDialog(parent); });
}

HRESULT CRvxExporter::ExportStart(HWND window, IUnknown* job, IUnknown* provider)
{
    m_bExporting = true;
    m_pStreamProvider = CComPtr<IRvXStreamProvider>::Query(provider);
    const HRESULT result = GuardCall([&] { return OnExportStart(window, job, provider); });
    m_pStreamProvider = {};
    return result;
}

HRESULT CRvxExporter::ExportExecute(std::int32_t pageNumber, IUnknown* page, IUnknown* provider)
{
    m_pStreamProvider = CComPtr<IRvXStreamProvider>::Query(provider);
    const HRESULT result = GuardCall(
        [&]
        {
            // The engine hears of failures only.
            const HRESULT exported = OnExportExecute(pageNumber, page, provider);
            if (FAILED(exported))
                DebugLog(Trace::Plain, u"CRvxExporter::ExportExecute() *** FAILED ***\n");
            return FAILED(exported) ? exported : S_OK;
        });
    m_pStreamProvider = {};
    return result;
}

HRESULT CRvxExporter::ExportEnd()
{
    const HRESULT result = GuardCall([this] { return OnExportEnd(); });
    if (m_pProgress)
        m_pProgress->SetStepProgress(m_nProgressStep, 100, 0);
    m_bExporting = false;
    return result;
}

HRESULT CRvxExporter::SetProgressSink(IRvXProgressSink* sink)
{
    return GuardCall(
        [&]
        {
            m_pProgress = sink;
            if (m_pProgress)
                m_pProgress->OpenStep(GetReservedProgress(), &m_nProgressStep);
            return S_OK;
        });
}

std::int32_t CRvxExporter::SignResult(CRvExportOptions&, CString&)
{
    DebugLog(Trace::Enter, u"CRvxExporter::SignResult()");
    return 0;
}
