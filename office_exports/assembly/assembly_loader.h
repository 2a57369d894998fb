// Loading the export assembly, which writes DOCX and PPTX, with the preconditions it has.
#pragma once

#include "components/export_assembly/export_assembly.h"
#include "frame/runtime_module.h"

/// What BaseDynLoader::Load answers.
namespace LoadResult
{
constexpr int Loaded = 0;
constexpr int AssemblyMissing = -1000; ///< the assembly, or one of its entry points
constexpr int NetMissing = -1001;
constexpr int OpenXmlMissing = -1002;
} // namespace LoadResult

bool IsNetFramework35Installed();
bool IsNetFramework4Installed();

/// The assembly in the folder of this module. A derived class holds the entry points of one kind of document.
class BaseDynLoader : public CRuntimeModule
{
public:
    /// `folder` ends with a separator.
    explicit BaseDynLoader(const CString& folder);

    /// The assembly is tried once per loader; the preconditions are checked at every call. An assembly that could
    /// not be loaded, or that lacks an entry point, keeps answering AssemblyMissing.
    int Load();

private:
    bool LoadOpenXml();

    CString m_sFolder;
    std::optional<CLibrary> m_openXml;
    bool m_bAssemblyTried = false;
};

/// The folder of this module, with its separator.
CString GetModuleFolder();
