/*
 * Acts as a signing product for tests: it hands out one shared context, records its calls, and
 * signs by writing a marked copy of the input unless the environment asks for a failure.
 */
#include "api/signature_products.h"
#include "tests/frame/signature_products/recorder.h"

namespace
{
int g_context;
}

void* digiSealAPIAcquireSilentContext()
{
    return Record("digiSealAPIAcquireSilentContext()") ? nullptr : &g_context;
}

std::int32_t digiSealAPISign(void*, const char* input, const char* output, const char* format, std::int32_t one)
{
    if (Record(std::string("digiSealAPISign(") + input + ", " + output + ", " + format + ", " + std::to_string(one) +
               ")"))
        return -5;
    WriteSigned(input, output, format);
    return 0;
}

#ifndef RAVORA_INCOMPLETE_PRODUCT
// Left out when the macro is defined, which gives a product that lacks one entry point.
void digiSealAPIFreeContext(void*)
{
    Record("digiSealAPIFreeContext()");
}
#endif
