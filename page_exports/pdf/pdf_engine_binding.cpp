/*
 * Finds the PDF engine module, fetches its entry points and keeps one load of it for the life of
 * the process.
 */
#include "page_exports/pdf/pdf_engine_binding.h"

#include "platform/paths.h"

#include <mutex>

namespace
{
constexpr CStringView kModuleName = u"vxrv23xl.dll";

CString GetModulePath()
{
    // The function's own address identifies the module that contains it, so the folder is this
    // module's and not that of the host program.
    return GetFolderFromPath(GetModuleFileName(reinterpret_cast<const void*>(&GetModulePath))) + CString(kModuleName);
}
} // namespace

CPDFEngineDLL::CPDFEngineDLL() : CRuntimeModule(GetModulePath()) {}

void CPDFEngineDLL::ResolveFunctions()
{
    Resolve(m_pCreateJob, PdfEntry::kCreateJob);
    Resolve(m_pFreeJob, PdfEntry::kFreeJob);
    Resolve(m_pSetOption, PdfEntry::kSetOption);
    Resolve(m_pUnused[0], PdfEntry::kUnused[0]);
    Resolve(m_pOpen, PdfEntry::kOpen);
    Resolve(m_pFinish, PdfEntry::kFinish);
    Resolve(m_pAddPage, PdfEntry::kAddPage);
    for (std::size_t i = 1; i < std::size(m_pUnused); ++i)
        Resolve(m_pUnused[i], PdfEntry::kUnused[i]);
}

// The m_pUnused entries are left out: a module without them still counts as usable.
bool CPDFEngineDLL::IsUsable() const
{
    return IsLoaded() && m_pCreateJob && m_pFreeJob && m_pSetOption && m_pOpen && m_pFinish && m_pAddPage;
}

void CPDFEngineDLL::HoldForProcess(const CString& path)
{
    static std::mutex lock;
    static std::optional<CLibrary> held;
    const std::scoped_lock guard(lock);
    // Later calls change nothing, even with another path; the lock keeps two threads from both
    // filling it.
    if (!held)
        held.emplace(path);
}
