// The lines of a hatched brush, for the back ends that draw them as geometry.
#pragma once

#include "components/metafile/metafile_backend.h"

/// GDI draws hatches eight device pixels apart, one pixel wide; on paper that is 96 dpi.
constexpr double kHatchSpacing = 8 * 25.4 / 96;
constexpr double kHatchLineWidth = 25.4 / 96;

/// Lines of the hatch style (the metafile's 0-5: horizontal, vertical, falling, rising, cross, diagonal cross)
/// through the box, which the caller clips to. They lie at the same places on the whole page, so that neighbouring
/// shapes share them. An empty or inverted box has none.
CMetaPath GetHatchLines(int hatch, double left, double top, double right, double bottom);
