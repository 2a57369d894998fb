#include "office_exports/assembly/assembly_loader.h"

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace
{
/// The value reads as a number of at least 1.
bool IsSet(CStringView key, CStringView name)
{
    const std::optional<CString> value = RegQueryValue(HKEY_LOCAL_MACHINE, key, name);
    return value && ToInt(*value) >= 1;
}
} // namespace

bool IsNetFramework35Installed()
{
    return IsSet(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v3.5", u"SP");
}

bool IsNetFramework4Installed()
{
    return IsSet(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", u"Install");
}

CString GetModuleFolder()
{
    static const int kAnchor = 0;
    return WithTrailingSeparator(GetFolderFromPath(GetModuleFileName(&kAnchor)));
}

BaseDynLoader::BaseDynLoader(const CString& folder)
    : CRuntimeModule(folder + CString(AssemblyFile::Assembly)), m_sFolder(folder)
{
}

bool BaseDynLoader::LoadOpenXml()
{
    if (m_openXml && m_openXml->GetHandle())
        return true;
    for (const CString& path : {m_sFolder + CString(AssemblyFile::OpenXml), CString(AssemblyFile::OpenXml)})
        if (m_openXml.emplace(path).GetHandle())
            return true;
    m_openXml.reset();
    return false;
}

int BaseDynLoader::Load()
{
    int result = LoadResult::Loaded;
    if (!IsNetFramework35Installed() && !IsNetFramework4Installed())
        result = LoadResult::NetMissing;
    else if (!LoadOpenXml())
        result = LoadResult::OpenXmlMissing;
    else
    {
        m_bAssemblyTried = true;
        CRuntimeModule::Load();
    }
    if (m_bAssemblyTried && !IsLoaded())
        return LoadResult::AssemblyMissing;
    // Without every entry point nothing may be called, at this attempt or any later one.
    if (result == LoadResult::Loaded && !IsComplete())
        return LoadResult::AssemblyMissing;
    return result;
}
