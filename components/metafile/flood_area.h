// The area that a flood fill covers, found in a page's pixels.
#pragma once

#include "components/metafile/metafile_backend.h"

/// A byte per pixel of the raster, 255 where the fill goes and 0 elsewhere, rows from the top; empty when the fill
/// covers nothing. Pixels are compared as they show over white, and drawing that was smoothed at its edges counts
/// as its own colour where it is nearer to it than to what surrounds it.
std::vector<std::uint8_t> FindFloodArea(const CMetaImage& raster, std::int64_t x, std::int64_t y,
                                        const CFloodFill& flood);
