/*
 * Loads a library at most once per object and looks up its entry points, noting in one flag
 * whether any was missing.
 */
#include "frame/runtime_module.h"

#include "platform/debug_output.h"

bool CRuntimeModule::Load()
{
    if (!m_library && m_library.emplace(m_sPath).GetHandle())
        ResolveFunctions();
    return IsLoaded();
}

void* CRuntimeModule::Find(const char* name)
{
    void* address = GetProcAddress(m_library.value().GetHandle(), name);
    if (!address)
    {
        m_bAllResolved = false;
        OutputDebugString(u"function is not defined");
    }
    return address;
}
