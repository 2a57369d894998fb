// Paths as text. Both "\" and "/" separate; a path keeps its backslashes until a file is touched.
#pragma once

#include "platform/types.h"

constexpr bool IsPathSeparator(char16_t unit)
{
    return unit == u'\\' || unit == u'/';
}

/// The one place where a path becomes the system's.
std::string ToNativePath(CStringView path);

/// Appends "\" unless the folder ends in a separator.
CString WithTrailingSeparator(CStringView folder);

/// Up to and including the last separator; empty for a bare name.
CString GetFolderFromPath(CStringView path);
CString GetFileNameFromPath(CStringView path, bool withExtension = true);

/// With its dot; empty when there is none.
CString GetFileExtension(CStringView path);

/// The extension may come with or without its dot.
CString ChangeFileExtension(CStringView path, CStringView extension);

/// A relative path behind the current directory; any other as it is.
CString GetFullPathName(CStringView path);

/// With its trailing separator.
CString GetTempDirectory();

/// Where this user's settings are kept, with its trailing separator. The folder may not exist yet.
CString GetSettingsDirectory();
