#pragma once

#include "platform/types.h"

#include <filesystem>

/// Stops the process when a reader breaks a promise, so that the fuzzer keeps the input.
void Require(bool condition, const char* promise);

/// The input as UTF-16: each byte is one unit, but for 0xFF, which takes the two bytes after it as a unit of their
/// own, so that characters beyond Latin-1 and lone surrogates are reached too.
CString WidenBytes(CByteView input);

/// A folder of this process's own for readers that take a file's path; it goes when the process ends.
class CInputFolder
{
public:
    explicit CInputFolder(const char* name);
    CInputFolder(CInputFolder&& other) noexcept : m_folder(std::move(other.m_folder)) { other.m_folder.clear(); }
    CInputFolder(const CInputFolder&) = delete;
    CInputFolder& operator=(const CInputFolder&) = delete;
    ~CInputFolder();

    /// Replaces the file of that name by the input, and gives its path.
    CString Write(const char* name, CByteView input) const;

private:
    std::filesystem::path m_folder;
};
