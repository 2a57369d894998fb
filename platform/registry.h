// The registry: one file per user over built-in defaults. Key and value names ignore letter case.
//
// The file is "registry.ini" in the settings folder, or whatever the variable RAVORA_REGISTRY names:
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Some Product]
//     Version=2
//     [-HKEY_LOCAL_MACHINE\SOFTWARE\A Key To Take Away]
#pragma once

#include "platform/types.h"

#include <optional>

constexpr CStringView HKEY_CLASSES_ROOT = u"HKEY_CLASSES_ROOT";
constexpr CStringView HKEY_CURRENT_USER = u"HKEY_CURRENT_USER";
constexpr CStringView HKEY_LOCAL_MACHINE = u"HKEY_LOCAL_MACHINE";

/// A key exists when it, or a key below it, has a section.
bool RegKeyExists(CStringView root, CStringView key);

std::optional<CString> RegQueryValue(CStringView root, CStringView key, CStringView name);

/// The empty name is the key's default value. Answers false when the file cannot be written.
bool RegSetValue(CStringView root, CStringView key, CStringView name, CStringView value);

/// Whether a printer of that name is installed.
bool PrinterExists(CStringView name);
