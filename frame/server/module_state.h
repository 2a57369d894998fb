// What the whole module shares: its use count, its folder and the engine's resource module.
#pragma once

#include "platform/resources.h"

/// Keeps the module from being unloaded for as long as it lives.
class CModuleLock
{
public:
    CModuleLock() { Lock(); }
    CModuleLock(const CModuleLock&) = delete;
    CModuleLock& operator=(const CModuleLock&) = delete;
    ~CModuleLock() { Unlock(); }

    static void Lock();
    static void Unlock();
    static bool IsAnyHeld();
};

CString GetOwnFileName();

/// With its trailing separator. Run-time modules are looked for here.
CString GetOwnFolder();

void SetResourceHandle(HMODULE resources);
HMODULE GetResourceHandle();

/// Empty when the resource module lacks the text.
CString LoadResourceText(int id);

/// The texts from that id up to the end mark "---" or the first missing one.
CStringList LoadResourceTextList(int firstId);

std::unique_ptr<CIcon> LoadIconResource(int id, int width, int height);
