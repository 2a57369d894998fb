/*
 * Gives the fuzz harnesses a check that aborts, a widening of bytes to UTF-16 and a temporary
 * folder for readers that need a path.
 */
#include "fuzz/harness_checks.h"

#include "platform/encoding.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

void Require(bool condition, const char* promise)
{
    if (condition)
        return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

CString WidenBytes(CByteView input)
{
    constexpr std::uint8_t kWideUnit = 0xFF;
    CString text;
    for (std::size_t at = 0; at < input.size(); ++at)
    {
        // The bytes FF 20 AC give the one unit U+20AC; an FF with fewer than two bytes after it
        // stays U+00FF.
        if (input[at] == kWideUnit && at + 2 < input.size())
        {
            text += static_cast<char16_t>(input[at + 1] << 8 | input[at + 2]);
            at += 2;
        }
        else
            text += static_cast<char16_t>(input[at]);
    }
    return text;
}

CInputFolder::CInputFolder(const char* name)
    : m_folder(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid())))
{
    std::filesystem::create_directories(m_folder);
}

CInputFolder::~CInputFolder()
{
    std::error_code ignored;
    // A moved-from folder has an empty path and removes nothing.
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

CString CInputFolder::Write(const char* name, CByteView input) const
{
    const std::filesystem::path path = m_folder / name;
    // The stream is a temporary, closed at the end of this statement, before the path is returned
    // to a reader.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    return FromUtf8(path.string());
}
