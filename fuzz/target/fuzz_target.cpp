// One libFuzzer target; the build names the harness that it drives.
#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RAVORA_HARNESS(CByteView(data, size));
    return 0;
}
