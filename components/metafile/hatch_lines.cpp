#include "components/metafile/hatch_lines.h"

#include <cmath>

namespace
{
enum class CDirection
{
    Horizontal,
    Vertical,
    Falling, ///< from the top left to the bottom right
    Rising
};

void AddLines(CMetaPath& lines, CDirection direction, double left, double top, double right, double bottom)
{
    // Each line is x = c, y = c, x − y = c or x + y = c, with c a multiple of the spacing.
    const auto [from, to] = direction == CDirection::Horizontal ? std::pair{top, bottom}
                            : direction == CDirection::Vertical ? std::pair{left, right}
                            : direction == CDirection::Falling  ? std::pair{left - bottom, right - top}
                                                                : std::pair{left + top, right + bottom};
    for (double at = std::floor(from / kHatchSpacing) * kHatchSpacing; at <= to; at += kHatchSpacing)
    {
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
    const auto add = [&](CDirection direction) { AddLines(lines, direction, left, top, right, bottom); };
    switch (hatch)
    {
    case 0:
        add(CDirection::Horizontal);
        break;
    case 1:
        add(CDirection::Vertical);
        break;
    case 2:
        add(CDirection::Falling);
        break;
    case 3:
        add(CDirection::Rising);
        break;
    case 4:
        add(CDirection::Horizontal), add(CDirection::Vertical);
        break;
    default:
        add(CDirection::Falling), add(CDirection::Rising);
    }
    return lines;
}
