/*
 * Keeps the module-wide state in two atomic variables, the use count and the resource handle, and
 * reads texts and icons from whatever handle is set at the time of the call.
 */
#include "frame/server/module_state.h"

#include "platform/library.h"
#include "platform/paths.h"

#include <atomic>

namespace
{
std::atomic<int> g_nLocks = 0;
std::atomic<HMODULE> g_hResources = nullptr;
} // namespace

void CModuleLock::Lock()
{
    ++g_nLocks;
}
void CModuleLock::Unlock()
{
    --g_nLocks;
}
bool CModuleLock::IsAnyHeld()
{
    return g_nLocks > 0;
}

CString GetOwnFileName()
{
    // The address of a variable in this module tells which module is meant, as the host program
    // has a file name of its own.
    return GetModuleFileName(&g_nLocks);
}
CString GetOwnFolder()
{
    return GetFolderFromPath(GetOwnFileName());
}

void SetResourceHandle(HMODULE resources)
{
    g_hResources = resources;
}
HMODULE GetResourceHandle()
{
    return g_hResources;
}

CString LoadResourceText(int id)
{
    return LoadString(g_hResources, id).value_or(CString());
}

CStringList LoadResourceTextList(int firstId)
{
    CStringList texts;
    for (int id = firstId;; ++id)
    {
        std::optional<CString> text = LoadString(g_hResources, id);
        if (!text || *text == u"---")
            return texts;
        texts.push_back(std::move(*text));
    }
}

std::unique_ptr<CIcon> LoadIconResource(int id, int width, int height)
{
    return LoadIcon(g_hResources, id, width, height);
}
