/*
 * Keeps account of what has been announced and not yet taken back. Module files, module names,
 * handles and temporary file scopes each have a function that adds and one that removes, all on
 * globals behind one lock. GetBookkeeping copies the four under that lock, so its figures belong
 * to the same moment.
 */
#include "engine/utility/bookkeeping.h"

#include "api/utility_module.h"
#include "platform/debug_output.h"
#include "platform/files.h"
#include "platform/text.h"

#include <list>
#include <mutex>
#include <set>

namespace
{
std::mutex g_lock;
CStringList g_moduleFiles;
// Has to be a list: its elements stay where they are while others come and go.
std::list<CString> g_moduleNames; // a name's address is its handle
std::set<std::pair<std::int32_t, const void*>> g_handles;
int g_nTemporaryFileScopes = 0;
} // namespace

CBookkeeping GetBookkeeping()
{
    const std::lock_guard guard(g_lock);
    return {g_moduleFiles, {g_moduleNames.begin(), g_moduleNames.end()}, g_handles.size(), g_nTemporaryFileScopes};
}

void UtilRegisterModuleFile(LPCWSTR path)
{
    const std::lock_guard guard(g_lock);
    g_moduleFiles.emplace_back(ViewOf(path));
}

void UtilUnregisterModuleFile(LPCWSTR path)
{
    const std::lock_guard guard(g_lock);
    // Removes every equal path, so one call undoes repeated registrations.
    std::erase(g_moduleFiles, ViewOf(path));
}

HMODULENAME UtilRegisterModule(LPCWSTR name, std::int32_t)
{
    const std::lock_guard guard(g_lock);
    return &g_moduleNames.emplace_back(ViewOf(name));
}

void UtilReleaseModule(HMODULENAME module)
{
    const std::lock_guard guard(g_lock);
    // Compares addresses, not texts, so of two modules with the same name only the one meant goes.
    g_moduleNames.remove_if([&](const CString& name) { return &name == module; });
}

void UtilTrackHandle(std::int32_t objectType, HandleEvent event, const void* handle)
{
    const std::lock_guard guard(g_lock);
    if (event == HandleEvent::Created)
        g_handles.emplace(objectType, handle);
    else
        g_handles.erase({objectType, handle});
}

void UtilTempFilesBegin()
{
    const std::lock_guard guard(g_lock);
    ++g_nTemporaryFileScopes;
}

void UtilTempFileRelease(LPCWSTR path)
{
    DeleteFile(ViewOf(path));
}

void UtilTempFilesEnd()
{
    const std::lock_guard guard(g_lock);
    --g_nTemporaryFileScopes;
}

void UtilWarning(LPCWSTR text)
{
    OutputDebugString(ViewOf(text));
}
