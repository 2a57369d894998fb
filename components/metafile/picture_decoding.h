// PNG and JPEG pictures, decoded into the player's pixels.
#pragma once

#include "components/metafile/metafile_backend.h"

/// Decodes a PNG or JPEG picture. Throws CException for anything else, and for a damaged picture or one of more
/// than kLargestDibPixels pixels.
CMetaImage DecodePicture(CByteView bytes);
