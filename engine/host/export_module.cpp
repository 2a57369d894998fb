/*
 * Loads the export module and hands out its exporters. The module's class factory yields one main
 * object, which is queried for an enumerator, and CreateNext takes exporters from that one at a
 * time, setting up each before anyone sees it. The constructor runs this path once and drops the
 * result, so an unusable module fails there. The engine's own resource module is loaded
 * separately, on first use, and its handle is passed to each exporter.
 */
#include "engine/host/export_module.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
CString BesideProgram(CStringView name)
{
    return GetFolderFromPath(GetProgramFileName()).append(name);
}

void RequireLoaded(const CLibrary& library, CStringView path)
{
    if (!library.GetHandle())
        throw CFileException(library.GetLoadError(), path);
}

CComPtr<IRvXExport> CreateNext(IRvXEnumExports& enumerator)
{
    CComPtr<IRvXExport> exporter;
    ULONG fetched = 0;
    // A success code alone proves nothing, since an enumerator at its end may return S_FALSE,
    // which FAILED lets through. The count decides, and the empty pointer ends the callers' loops.
    if (FAILED(enumerator.Next(1, exporter.Receive(), &fetched)) || fetched == 0)
        return {};
    exporter->SetOption(RVXEXPORT_OPTION_DEBUG, 0);
    // Unlike the debug option above, a refusal here is fatal.
    if (FAILED(exporter->SetOption(RVXEXPORT_OPTION_HLIBRARY, reinterpret_cast<std::intptr_t>(GetEngineResources()))))
        throw CException(u"The resource module does not belong to this export module.");
    return exporter;
}
} // namespace

CExportModule::CExportModule() : CExportModule(BesideProgram(u"vxrv23ex.rvx")) {}

CExportModule::CExportModule(CStringView path) : m_library(path)
{
    RequireLoaded(m_library, path);
    // Some defaults are texts of the resource module, which the export module gets to know through any exporter.
    CreateNext(*CreateEnumerator());
}

CComPtr<IRvXEnumExports> CExportModule::CreateEnumerator() const
{
    const auto getClassObject = GetFunction<decltype(DllGetClassObject)>(GetHandle(), "DllGetClassObject");
    CComPtr<IClassFactory> factory;
    CComPtr<IRvXInterface> mainWrapper;
    if (getClassObject && SUCCEEDED(getClassObject(CLSID_MainWrapper, IClassFactory::IID, factory.ReceiveUntyped())))
        factory->CreateInstance(nullptr, IRvXInterface::IID, mainWrapper.ReceiveUntyped());
    auto enumerator = CComPtr<IRvXEnumExports>::Query(mainWrapper.Get());
    if (!enumerator)
        throw CException(u"The export module offers no exporters.");
    return enumerator;
}

std::vector<CComPtr<IRvXExport>> CExportModule::CreateAll() const
{
    const CComPtr<IRvXEnumExports> enumerator = CreateEnumerator();
    std::vector<CComPtr<IRvXExport>> exporters;
    while (CComPtr<IRvXExport> exporter = CreateNext(*enumerator))
        exporters.push_back(std::move(exporter));
    return exporters;
}

CComPtr<IRvXExport> CExportModule::Create(CStringView format) const
{
    const CComPtr<IRvXEnumExports> enumerator = CreateEnumerator();
    // Each exporter that does not match is released before the next one is made.
    while (CComPtr<IRvXExport> exporter = CreateNext(*enumerator))
    {
        if (EqualsNoCase(GetExporterText(*exporter, &IRvXExport::GetName), format))
            return exporter;
    }
    return {};
}

HMODULE GetEngineResources()
{
    static const CString path = BesideProgram(u"vxrv2300.lng");
    // Built once, whereas the check below runs on every call, so a failed load throws each time
    // and is not tried again.
    static const CLibrary resources(path);
    RequireLoaded(resources, path);
    return resources.GetHandle();
}

CString GetExporterText(IRvXExport& exporter, HRESULT (IRvXExport::*getter)(BSTR*))
{
    CComBSTR text;
    (exporter.*getter)(text.InOut());
    return text.ToString();
}

CString GetExporterOption(IRvXExport& exporter, LPCWSTR key)
{
    CComBSTR text;
    exporter.GetOptionString(key, text.InOut());
    return text.ToString();
}
