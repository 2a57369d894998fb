#include "platform/library.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <dlfcn.h>
#include <filesystem>

// Loaded by its full path, so that the module can later tell its folder whatever the current directory is then.
CLibrary::CLibrary(CStringView path)
    : m_hModule(dlopen(ToNativePath(GetFullPathName(path)).c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_hModule)
        m_nLoadError = FileExists(path) ? ELIBACC : ENOENT;
}

CLibrary::~CLibrary()
{
    if (m_hModule)
        dlclose(m_hModule);
}

void* GetProcAddress(HMODULE module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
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
