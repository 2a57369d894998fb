// Stand-ins for the signature products, for tests only. Each call is appended as a line to the file that
// RAVORA_SIGNING_LOG names; a call whose line begins with the text of RAVORA_SIGNING_FAIL fails, and one that
// begins with RAVORA_SIGNING_WARN succeeds with a remark, where the product can say so.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

inline bool Matches(const char* variable, const std::string& call)
{
    const char* start = std::getenv(variable);
    return start && *start && call.starts_with(start);
}

/// Answers whether the call is to fail.
inline bool Record(const std::string& call)
{
    if (const char* log = std::getenv("RAVORA_SIGNING_LOG"))
        std::ofstream(log, std::ios::app) << call << '\n';
    return Matches("RAVORA_SIGNING_FAIL", call);
}

/// What a product makes of a file: a line that names the format, then the file as it was.
inline void WriteSigned(const std::string& input, const std::string& output, const std::string& format)
{
    std::ifstream source(input, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    std::ofstream(output, std::ios::binary | std::ios::trunc) << "signed " << format << '\n' << content;
}
