// One libFuzzer target; the build names the harness that it drives.
#include "fuzz/harnesses.h"

#include <string_view>

namespace
{
consteval auto FindHarness(std::string_view name)
{
    for (const CHarness& harness : kHarnesses)
    {
        if (harness.name == name)
            return harness.run;
    }
    return static_cast<void (*)(CByteView)>(nullptr);
}

constexpr auto kRun = FindHarness(RAVORA_HARNESS);
static_assert(kRun != nullptr, "a folder of fuzz/seeds is named after a harness in fuzz/harnesses.h");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kRun(CByteView(data, size));
    return 0;
}
