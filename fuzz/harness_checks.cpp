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
    return CString(input.begin(), input.end());
}
