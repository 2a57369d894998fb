#include "fuzz/harness_checks.h"

#include <cstdio>
#include <cstdlib>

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
