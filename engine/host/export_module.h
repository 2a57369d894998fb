#pragma once

#include "api/exporter.h"
#include "platform/library.h"

/// The export module, loaded and entered through its class object. Every exporter must be released before it goes.
/// Failures throw CException.
class CExportModule
{
public:
    /// The module beside the running program.
    CExportModule();
    explicit CExportModule(CStringView path);

    HMODULE GetHandle() const { return m_library.GetHandle(); }
    CComPtr<IRvXEnumExports> CreateEnumerator() const;

    /// A new exporter of every kind on offer, each with the engine's resource module and tracing off.
    std::vector<CComPtr<IRvXExport>> CreateAll() const;

    /// By its format identifier in any letter case; empty when there is no such kind.
    CComPtr<IRvXExport> Create(CStringView format) const;

private:
    CLibrary m_library;
};

/// The engine's resource module, which stays loaded.
HMODULE GetEngineResources();

/// One of an exporter's texts: GetName, GetDescription or GetFileFilter.
CString GetExporterText(IRvXExport& exporter, HRESULT (IRvXExport::*getter)(BSTR*));
CString GetExporterOption(IRvXExport& exporter, LPCWSTR key);
