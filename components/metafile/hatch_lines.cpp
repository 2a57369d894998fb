#include "components/metafile/hatch_lines.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace
{
enum class CDirection
{
    Horizontal,
    Vertical,
    Falling, ///< from the top left to the bottom right
    Rising
};

/// The lines of each style, in the metafile's order; any other style is the diagonal cross.
constexpr std::pair<CDirection, std::optional<CDirection>> kHatches[] = {
    {CDirection::Horizontal, std::nullopt},
    {CDirection::Vertical, std::nullopt},
    {CDirection::Falling, std::nullopt},
    {CDirection::Rising, std::nullopt},
    {CDirection::Horizontal, CDirection::Vertical},
    {CDirection::Falling, CDirection::Rising},
};

void AddLines(CMetaPath& lines, CDirection direction, double left, double top, double right, double bottom)
{
    // Each line is x = c, y = c, x − y = c or x + y = c, with c a multiple of the spacing.
    const auto [from, to] = direction == CDirection::Horizontal ? std::pair{top, bottom}
                            : direction == CDirection::Vertical ? std::pair{left, right}
                            : direction == CDirection::Falling  ? std::pair{left - bottom, right - top}
                                                                : std::pair{left + top, right + bottom};
    // Counted in whole steps, so that every shape puts its lines at exactly the same places.
    const auto first = static_cast<std::int64_t>(std::floor(from / kHatchSpacing));
    const auto last = static_cast<std::int64_t>(std::floor(to / kHatchSpacing));
    for (std::int64_t step = first; step <= last; ++step)
    {
        const double at = static_cast<double>(step) * kHatchSpacing;
        switch (direction)
        {
        case CDirection::Horizontal:
            lines.MoveTo({left, at}), lines.LineTo({right, at});
            break;
        case CDirection::Vertical:
            lines.MoveTo({at, top}), lines.LineTo({at, bottom});
            break;
        case CDirection::Falling:
            lines.MoveTo({at + top, top}), lines.LineTo({at + bottom, bottom});
            break;
        case CDirection::Rising:
            lines.MoveTo({at - top, top}), lines.LineTo({at - bottom, bottom});
            break;
        }
    }
}
} // namespace

CMetaPath GetHatchLines(int hatch, double left, double top, double right, double bottom)
{
    CMetaPath lines;
    if (!(right > left && bottom > top) || !std::isfinite(right - left) || !std::isfinite(bottom - top))
        return lines;
    const auto& [first, second] = kHatches[hatch >= 0 && hatch < 5 ? hatch : 5];
    AddLines(lines, first, left, top, right, bottom);
    if (second)
        AddLines(lines, *second, left, top, right, bottom);
    return lines;
}
