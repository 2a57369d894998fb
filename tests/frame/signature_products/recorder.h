// Stand-ins for the signature products, for tests only. Each call is appended as a line to the file that
// RAVORA_SIGNING_LOG names; a call whose line begins with the text of RAVORA_SIGNING_FAIL fails.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

/// Answers whether the call is to fail.
inline bool Record(const std::string& call)
{
    if (const char* log = std::getenv("RAVORA_SIGNING_LOG"))
        std::ofstream(log, std::ios::app) << call << '\n';
    const char* failure = std::getenv("RAVORA_SIGNING_FAIL");
    return failure && *failure && call.starts_with(failure);
}

/// What a product makes of a file: a line that names the format, then the file as it was.
inline void WriteSigned(const std::string& input, const std::string& output, const std::string& format)
{
    std::ifstream source(input, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    std::ofstream(output, std::ios::binary | std::ios::trunc) << "signed " << format << '\n' << content;
}
