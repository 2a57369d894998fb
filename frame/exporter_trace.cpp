// The last error, trace lines and dumps.
#include "frame/exporter.h"

#include "api/host_module.h"

namespace
{
constexpr std::int32_t kTraceChannel = 1;

// Empty when the host does not offer the service or answers with anything but an IUnknown pointer.
CComPtr<IRvXDebugChannel> GetDebugChannel()
{
    CComVariant service;
    if (FAILED(HostGetService(kDebugChannelService, 0, &service)) || service.vt != VT_UNKNOWN)
        return {};
    return static_cast<IRvXDebugChannel*>(service.punkVal);
}
} // namespace

void CRvxExporter::DoSetLastError(int code, int systemError, std::optional<CStringView> text)
{
    if (code != ExportError::None)
        DebugLog(Trace::Plain, u"Base:Error! DoSetLastError(%d,%s)", code, text.value_or(CStringView()));
    // Recorded for ExportError::None as well, which only skips the log line.
    m_nLastError = code;
    // A given text wins over the system error. With neither, m_sLastError keeps its earlier text.
    if (text)
        m_sLastError = *text;
    else if (systemError != 0)
        m_sLastError = GetSystemErrorText(systemError);
}

void CRvxExporter::DoSetLastError(const std::exception& failure)
{
    DoSetLastError(ExportError::StepFailed, 0, GetErrorMessage(failure));
}

void CRvxExporter::WriteTraceLine(Trace step, CStringView text) const
{
    const CComPtr<IRvXDebugChannel> channel = GetDebugChannel();
    // The channel is fetched and queried for each line; anything but 0 from the query drops the
    // line.
    if (channel && channel->QueryChannel(kTraceChannel, 0) == 0)
        channel->WriteLine(kTraceChannel, 0, static_cast<int>(step), Concat({u"[vxrv23EX] ", text}).c_str());
}

void CRvxExporter::DumpDescription(const CPropertyList& list, int number) const
{
    if (!m_bDebug || m_sExportPath.empty())
        return;
    // No separator is added, so m_sExportPath has to end with one. Number 12 gives "0000012p.log"
    // in that folder.
    const CString path = Format(u"%s%07ldp.log", m_sExportPath, number);
    DeleteFile(path);
    list.Dump(path);
}

CString CRvxExporter::GetOptionName(int id)
{
    // The position is the id, counted from 1: 1 gives "RVXEXPORT_OPTION_LANGUAGE" and 20 the last
    // name, while 0 and 21 come back as plain digits. A new name in the middle would shift those
    // after it.
    constexpr CStringView kNames[] = {
        u"LANGUAGE",
        u"DEVICERESOLUTION",
        u"DEVICEBITSPERPIXEL",
        u"QUALITY",
        u"SUPPORTSCONFIGDIALOG",
        u"HLIBRARY",
        u"RELEASEMODE",
        u"DEBUG",
        u"NTFY_RVERRORCODE",
        u"NTFY_JOBID",
        u"CODEPAGE",
        u"PROJECTTYPE",
        u"NOHORIZONTALWRAP",
        u"SUPPRESS_SPANNED_CROSSTABCELLS",
        u"SUPPRESS_CLIPPING",
        u"INVISIBLE_TO_USER",
        u"REPORTTYPE",
        u"TRIGGER_START_NEW_DOC",
        u"SINGLETHREADED",
        u"IS_OUT_OF_PRINTING_RANGE",
    };
    return id >= 1 && id <= std::ssize(kNames) ? Concat({u"RVXEXPORT_OPTION_", kNames[id - 1]}) : Format(u"%d", id);
}
