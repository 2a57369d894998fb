#pragma once

/// Readies libgsf once for the process, whichever thread comes first.
void InitCompoundFiles();

#include <string>

/// Whether the file is a compound file, and whether it is one that holds an encrypted package: the form in which
/// an XLSX workbook protected by a password is stored.
bool IsCompoundFile(const std::string& native);
bool IsEncryptedPackage(const std::string& native);

/// What the readers say of a workbook that is encrypted.
constexpr const char* kEncryptedWorkbook = "the workbook is encrypted; it cannot be read without its password";
