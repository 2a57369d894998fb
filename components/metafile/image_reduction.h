// Pictures made smaller by whole factors, for surfaces that cannot take them as large or draw them that much
// reduced.
#pragma once

#include "components/metafile/metafile_backend.h"

/// Each block of `factorX` × `factorY` pixels becomes one, their average; blocks at the right and bottom edges
/// may be smaller. Factors below 2 keep that direction as it is.
CMetaImage ReduceImage(const CMetaImage& image, std::int64_t factorX, std::int64_t factorY);

/// The placement of the reduced picture over the area where the placement put the whole one.
CAffine PlaceReducedImage(const CAffine& placement, const CMetaImage& whole, const CMetaImage& reduced);
