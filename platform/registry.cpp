#include "platform/registry.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cstdlib>
#include <map>

namespace
{
// Our own components stand in for the XPS printer and for .NET, so both count as installed.
constexpr CStringView kDefaults = uR"(
[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers\Microsoft XPS Document Writer]
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full]
Install=1
)";

/// Names are in lower case; a key's name ends in a backslash, so that it is a prefix of exactly its subkeys.
using CValues = std::map<CString, CString>;
using CKeys = std::map<CString, CValues>;

CString GetRegistryFile()
{
    const char* path = std::getenv("RAVORA_REGISTRY");
    return path && *path ? FromUtf8(path) : GetSettingsDirectory() + u"registry.ini";
}

CString ReadRegistryFile()
{
    const CString path = GetRegistryFile();
    return FileExists(path) ? FromUtf8(AsChars(ReadWholeFile(path))) : CString();
}

void ApplySections(CStringView text, CKeys& keys)
{
    CValues* section = nullptr;
    for (CStringView line : Split(text, u'\n'))
    {
        line = Trim(line);
        if (line.starts_with(u"[-") && line.ends_with(u']'))
        {
            const CString removed = ToLower(line.substr(2, line.size() - 3)) + u'\\';
            std::erase_if(keys, [&](const auto& key) { return key.first.starts_with(removed); });
            section = nullptr;
        }
        else if (line.starts_with(u'[') && line.ends_with(u']'))
            section = &keys[ToLower(line.substr(1, line.size() - 2)) + u'\\'];
        else if (const std::size_t equals = line.find(u'='); section && equals != CStringView::npos)
            (*section)[ToLower(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
    }
}

CKeys LoadKeys()
{
    CKeys keys;
    ApplySections(kDefaults, keys);
    try
    {
        ApplySections(ReadRegistryFile(), keys);
    }
    catch (const CFileException&)
    {
        // An unreadable file leaves the defaults.
    }
    return keys;
}

CString GetKeyName(CStringView root, CStringView key)
{
    return ToLower(Concat({root, u"\\", key, u"\\"}));
}
} // namespace

bool RegKeyExists(CStringView root, CStringView key)
{
    const CString name = GetKeyName(root, key);
    return std::ranges::any_of(LoadKeys(), [&](const auto& entry) { return entry.first.starts_with(name); });
}

std::optional<CString> RegQueryValue(CStringView root, CStringView key, CStringView name)
{
    const CValues values = LoadKeys()[GetKeyName(root, key)];
    const auto found = values.find(ToLower(name));
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

bool RegSetValue(CStringView root, CStringView key, CStringView name, CStringView value)
{
    if (RegQueryValue(root, key, name) == value)
        return true;
    try
    {
        // A later section wins, so what the user wrote stays as it is.
        const CString path = GetFullPathName(GetRegistryFile());
        const CString text = Format(u"%s\n[%s\\%s]\n%s=%s\n", ReadRegistryFile(), root, key, name, value);
        CreateFolder(GetFolderFromPath(path));
        const CTemporaryFile draft(GetTempFileName(GetFolderFromPath(path)));
        WriteWholeFile(draft.GetPath(), {AsBytes(ToUtf8(text))});
        return MoveFile(draft.GetPath(), path);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool PrinterExists(CStringView name)
{
    return RegKeyExists(HKEY_LOCAL_MACHINE, Concat({uR"(SYSTEM\CurrentControlSet\Control\Print\Printers\)", name}));
}
