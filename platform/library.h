#pragma once

#include "platform/types.h"

/// A module loaded at run time, for as long as this object lives.
class CLibrary
{
public:
    explicit CLibrary(CStringView path);
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;
    ~CLibrary();

    /// Null when the module could not be loaded.
    HMODULE GetHandle() const { return m_hModule; }

    /// The system error code of a failed load, else 0.
    int GetLoadError() const { return m_nLoadError; }

private:
    HMODULE m_hModule;
    int m_nLoadError = 0;
};

/// Whether the handle is that of a module that a CLibrary holds.
bool IsLoadedModule(HMODULE module);

/// Null when the handle is not that of a loaded module, or the module lacks the name.
void* GetProcAddress(HMODULE module, const char* name);

template <class Function>
Function* GetFunction(HMODULE module, const char* name)
{
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

/// The full path of the module that holds the address.
CString GetModuleFileName(const void* address);

/// The full path of the running program.
CString GetProgramFileName();
