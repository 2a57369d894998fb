#include "platform/paths.h"

#include "platform/encoding.h"
#include "platform/text.h"

#include <cstdlib>
#include <filesystem>

namespace
{
std::size_t NameStart(CStringView path)
{
    return path.find_last_of(u"\\/") + 1;
}

std::size_t ExtensionStart(CStringView path)
{
    const std::size_t dot = path.rfind(u'.');
    return dot != CStringView::npos && dot >= NameStart(path) ? dot : path.size();
}

CString GetEnvironmentFolder(const char* variable, const CString& fallback)
{
    const char* value = std::getenv(variable);
    return WithTrailingSeparator(value && *value ? FromUtf8(value) : fallback);
}
} // namespace

std::string ToNativePath(CStringView path)
{
    std::string native = ToUtf8(path);
    std::ranges::replace(native, '\\', '/');
    return native;
}

CString WithTrailingSeparator(CStringView folder)
{
    return Concat({folder, !folder.empty() && IsPathSeparator(folder.back()) ? u"" : u"\\"});
}

CString GetFolderFromPath(CStringView path)
{
    return CString(path.substr(0, NameStart(path)));
}

CString GetFileNameFromPath(CStringView path, bool withExtension)
{
    return CString(path.substr(0, withExtension ? path.size() : ExtensionStart(path)).substr(NameStart(path)));
}

CString GetFileExtension(CStringView path)
{
    return CString(path.substr(ExtensionStart(path)));
}

CString ChangeFileExtension(CStringView path, CStringView extension)
{
    const bool needsDot = !extension.empty() && extension.front() != u'.';
    return Concat({path.substr(0, ExtensionStart(path)), needsDot ? u"." : u"", extension});
}

CString GetFullPathName(CStringView path)
{
    if (!path.empty() && IsPathSeparator(path.front()))
        return CString(path);
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    return error ? CString(path) : WithTrailingSeparator(FromUtf8(current)).append(path);
}

CString GetTempDirectory()
{
    return GetEnvironmentFolder("TMPDIR", u"\\tmp");
}

CString GetSettingsDirectory()
{
    return GetEnvironmentFolder("XDG_CONFIG_HOME", GetEnvironmentFolder("HOME", u".") + u".config") + u"ravora\\";
}
