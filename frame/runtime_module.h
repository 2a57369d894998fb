#pragma once

#include "platform/library.h"

#include <optional>

/// An outside module that is loaded at run time. A derived class holds its entry points.
class CRuntimeModule
{
public:
    explicit CRuntimeModule(CString path) : m_sPath(std::move(path)) {}
    virtual ~CRuntimeModule() = default;

    /// Tries once per object; later calls only repeat the answer, which is IsLoaded.
    bool Load();

    bool IsLoaded() const { return m_library && m_library->GetHandle(); }

    /// Loaded, and no entry point is missing.
    bool IsComplete() const { return IsLoaded() && m_bAllResolved; }

    /// The system error code of a failed load.
    int GetLoadError() const { return m_library ? m_library->GetLoadError() : 0; }

    const CString& GetPath() const { return m_sPath; }

protected:
    /// Called once the module is loaded: one Resolve per entry point.
    virtual void ResolveFunctions() = 0;

    /// A missing entry point stays null and is reported to the system's debug output.
    template <class Function>
    void Resolve(Function*& entryPoint, const char* name)
    {
        entryPoint = reinterpret_cast<Function*>(Find(name));
    }

private:
    void* Find(const char* name);

    CString m_sPath;
    std::optional<CLibrary> m_library;
    bool m_bAllResolved = true;
};
