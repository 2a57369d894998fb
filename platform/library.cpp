#include "platform/library.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>

namespace
{
/// The modules that CLibrary holds, with the number of holders each: a handle that came from elsewhere, such as a
/// number that an engine passed as a module, must never reach the system's lookup, which would crash on it.
class CLoadedModules
{
public:
    void Add(HMODULE module)
    {
        const std::lock_guard guard(m_lock);
        ++m_holders[module];
    }

    void Remove(HMODULE module)
    {
        const std::lock_guard guard(m_lock);
        if (const auto found = m_holders.find(module); found != m_holders.end() && --found->second == 0)
            m_holders.erase(found);
    }

    bool Contains(HMODULE module) const
    {
        const std::lock_guard guard(m_lock);
        return m_holders.contains(module);
    }

private:
    mutable std::mutex m_lock;
    std::map<HMODULE, int> m_holders;
};

CLoadedModules& GetLoadedModules()
{
    static CLoadedModules modules;
    return modules;
}
} // namespace

// Loaded by its full path, so that the module can later tell its folder whatever the current directory is then.
CLibrary::CLibrary(CStringView path)
    : m_hModule(dlopen(ToNativePath(GetFullPathName(path)).c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (m_hModule)
        GetLoadedModules().Add(m_hModule);
    else
        m_nLoadError = FileExists(path) ? ELIBACC : ENOENT;
}

CLibrary::~CLibrary()
{
    if (!m_hModule)
        return;
    GetLoadedModules().Remove(m_hModule);
    dlclose(m_hModule);
}

bool IsLoadedModule(HMODULE module)
{
    return module && GetLoadedModules().Contains(module);
}

void* GetProcAddress(HMODULE module, const char* name)
{
    return IsLoadedModule(module) ? dlsym(module, name) : nullptr;
}

CString GetModuleFileName(const void* address)
{
    Dl_info module{};
    return dladdr(address, &module) && module.dli_fname ? GetFullPathName(FromUtf8(module.dli_fname)) : CString();
}

CString GetProgramFileName()
{
    std::error_code ignored;
    return FromUtf8(std::filesystem::read_symlink("/proc/self/exe", ignored).string());
}
