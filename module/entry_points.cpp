#include "api/utility_module.h"
#include "frame/server/main_wrapper.h"
#include "module/exporter_table.h"

namespace
{
/// Keeps the module registered with the engine's utility module while it is loaded.
class CExportApp
{
public:
    CExportApp() : m_sFileName(GetOwnFileName())
    {
        UtilRegisterModuleFile(m_sFileName.c_str());
        m_hName = UtilRegisterModule(u"vxrv23ex", 0);
    }
    CExportApp(const CExportApp&) = delete;
    CExportApp& operator=(const CExportApp&) = delete;
    ~CExportApp()
    {
        UtilReleaseModule(m_hName);
        UtilUnregisterModuleFile(m_sFileName.c_str());
    }

private:
    CString m_sFileName;
    HMODULENAME m_hName = nullptr;
};

const CExportApp g_app;
} // namespace

HRESULT DllGetClassObject(const GUID& classId, const GUID& id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return classId == CLSID_MainWrapper ? GetMainWrapperClassObject(GetExporterTable(), id, object)
                                        : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow()
{
    return CModuleLock::IsAnyHeld() ? S_FALSE : S_OK;
}

HRESULT DllRegisterServer()
{
    // Engines load the module by its file name, so a registry that cannot be written is no reason to fail.
    GuardCall([] { return RegisterMainWrapper() ? S_OK : E_FAIL; });
    return S_OK;
}
