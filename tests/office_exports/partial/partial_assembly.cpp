// An export assembly that lacks all but one of its entry points.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t JobOpen(std::int32_t)
{
    return 1;
}
