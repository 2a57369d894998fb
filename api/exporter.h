// The interfaces through which an engine drives the export module. The order of the operations is binding.
#pragma once

#include "platform/automation.h"
#include "platform/stream.h"

class CRvExportOptions;
struct IRvXProgressSink;

/// The interface ids of the engine and its extensions differ in their first field only.
constexpr GUID MakeRavoraId(std::uint32_t first)
{
    return {first, 0x8880, 0x11D2, {0x96, 0xA3, 0x00, 0x60, 0x08, 0x6F, 0xEF, 0xD5}};
}

constexpr GUID CLSID_MainWrapper = MakeRavoraId(0x3CBAE4E0);

extern "C"
{
    HRESULT DllGetClassObject(const GUID& classId, const GUID& id, void** object);
    HRESULT DllCanUnloadNow();
    HRESULT DllRegisterServer();
}

/// The module's one creatable object. Each query for IRvXEnumExports yields a new enumerator.
struct IRvXInterface : IUnknown
{
    static constexpr GUID IID = MakeRavoraId(0x3CBAE4E1);
};

/// The numeric options.
enum RvxExportOption : std::int32_t
{
    RVXEXPORT_OPTION_LANGUAGE = 1,
    RVXEXPORT_OPTION_DEVICERESOLUTION,
    RVXEXPORT_OPTION_DEVICEBITSPERPIXEL,
    RVXEXPORT_OPTION_QUALITY,
    RVXEXPORT_OPTION_SUPPORTSCONFIGDIALOG,
    RVXEXPORT_OPTION_HLIBRARY,
    RVXEXPORT_OPTION_RELEASEMODE,
    RVXEXPORT_OPTION_DEBUG,
    RVXEXPORT_OPTION_NTFY_RVERRORCODE,
    RVXEXPORT_OPTION_NTFY_JOBID,
    RVXEXPORT_OPTION_CODEPAGE,
    RVXEXPORT_OPTION_PROJECTTYPE,
    RVXEXPORT_OPTION_NOHORIZONTALWRAP,
    RVXEXPORT_OPTION_SUPPRESS_SPANNED_CROSSTABCELLS,
    RVXEXPORT_OPTION_SUPPRESS_CLIPPING,
    RVXEXPORT_OPTION_INVISIBLE_TO_USER,
    RVXEXPORT_OPTION_REPORTTYPE,
    RVXEXPORT_OPTION_TRIGGER_START_NEW_DOC,
    RVXEXPORT_OPTION_SINGLETHREADED,
    RVXEXPORT_OPTION_IS_OUT_OF_PRINTING_RANGE,

    // These two have no name in traces.
    kOptionKeepPictureType,
    kOptionInteractiveViewer
};

/// The project type of a report that is built around tables.
constexpr int kListProject = 2;

/// The last errors that the module sets itself. Codes from the engine's modules are passed on as they come.
namespace ExportError
{
constexpr int None = 0;
constexpr int StepFailed = -12;
constexpr int CannotOpen = -13;
constexpr int Cancelled = -99;
} // namespace ExportError

/// One exporter. The engine configures it, then calls ExportStart, ExportExecute for each page, and ExportEnd.
/// A BSTR* parameter is in/out: it holds null or a text, which is replaced.
struct IRvXExport : IUnknown
{
    static constexpr GUID IID = MakeRavoraId(0x3CBAE4EC);

    virtual HRESULT SetHost(std::int32_t job, IUnknown* host) = 0;
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetIcon(HICON* icon) = 0;
    virtual HRESULT GetCapability(std::int32_t kind, std::int32_t* answer) = 0;
    virtual HRESULT GetFileFilter(BSTR* filter) = 0;
    virtual HRESULT SetInfo(LPCWSTR text) = 0;
    virtual HRESULT GetFileNames(VARIANT* names) = 0;
    virtual HRESULT GetVerbosity(std::int32_t request, LPCWSTR subtype, std::int32_t* answer) = 0;
    virtual HRESULT SetOption(std::int32_t id, std::intptr_t value) = 0;
    virtual HRESULT GetOption(std::int32_t id, std::intptr_t* value) = 0;
    virtual HRESULT SetOptionString(LPCWSTR key, LPCWSTR value) = 0;
    virtual HRESULT GetOptionString(LPCWSTR key, BSTR* value) = 0;
    virtual HRESULT LoadParameters(IStream* stream) = 0;
    virtual HRESULT SaveParameters(IStream* stream) = 0;
    virtual HRESULT OptionsDialog(HWND parent) = 0;
    virtual std::int32_t GetLastError() = 0;
    virtual HRESULT ExportStart(HWND window, IUnknown* job, IUnknown* provider) = 0;
    virtual HRESULT ExportExecute(std::int32_t pageNumber, IUnknown* page, IUnknown* provider) = 0;
    virtual HRESULT ExportEnd() = 0;
    virtual HRESULT Reserved() = 0;
};

struct IRvXExport20 : IRvXExport
{
    static constexpr GUID IID = MakeRavoraId(0x7CBAE452);

    virtual HRESULT SetProgressSink(IRvXProgressSink* sink) = 0;

    /// For the exporter's own end step: 1 when the result is signed, else 0. The name may change.
    virtual std::int32_t SignResult(CRvExportOptions& options, CString& fileName) = 0;
};

struct IRvXEnumExports : IUnknown
{
    static constexpr GUID IID = MakeRavoraId(0x3CBAE4EB);

    /// One exporter per call, whatever the count; none fetched at the end of the table.
    virtual HRESULT Next(ULONG count, IRvXExport** exporter, ULONG* fetched) = 0;
    virtual HRESULT Skip(std::int32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IRvXEnumExports** clone) = 0;
};
