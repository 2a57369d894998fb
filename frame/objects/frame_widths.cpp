#include "frame/objects/rv_object.h"

#include <array>

namespace
{
/// The upper bounds of the word processors' frame widths: the single-precision values of these millimetres.
constexpr std::array<float, 8> kWidthBounds{0.1764F, 0.2645F, 0.3527F, 0.5291F, 0.7936F, 1.0581F, 1.5872F, 2.1162F};

/// The value of the first range that holds the width; each range includes its upper bound.
template <class Values>
int PickByWidth(double width, const Values& values)
{
    if (width < 0)
        return 0;
    for (std::size_t index = 0; index < kWidthBounds.size(); ++index)
    {
        if (width <= static_cast<double>(kWidthBounds[index]))
            return values[index];
    }
    return values.back();
}
} // namespace

int FrameFlagToStyle(int flag)
{
    return flag != 0 ? 0 : 2;
}

int FrameWidthToClass(double width)
{
    if (width < 0)
        return 0;
    return width <= 1.0 ? 1 : width <= 3.0 ? 2 : 3;
}

int FrameWidthToEighthPoints(double width)
{
    return PickByWidth(width, std::array{4, 6, 8, 12, 18, 24, 36, 48});
}

int FrameWidthToEMU(double width)
{
    return PickByWidth(width, std::array{6350, 9525, 12700, 19050, 28575, 38100, 57150, 76200});
}
