// The player's back end for pixels: Cairo, with Pango for text, so that characters which the named font lacks are
// drawn from a font that has them.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

/// The most pixels that a page may have: beyond, BeginPage fails instead of allocating.
constexpr std::int64_t kLargestRaster = 150'000'000;

/// How many pixels a page of this length has at the resolution, in pixels per inch: every pixel that it touches.
double CountRasterPixels(double millimetres, double resolution);

class CCairoBackend : public IMetafileBackend
{
public:
    /// Pages of `resolution` pixels per inch. A transparent page starts without a background; any other is white.
    /// BeginPage throws CException when the page would have more than kLargestRaster pixels.
    static std::unique_ptr<CCairoBackend> Create(double resolution, bool transparent = false);

    /// The last page drawn.
    virtual CMetaImage TakeRaster() = 0;
};
