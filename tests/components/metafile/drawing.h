// Metafiles drawn in pixels, for the tests that look at what the player draws.
#pragma once

#include "components/metafile/metafile_backend.h"

/// The metafile played on one page of the pixel back end.
CMetaImage DrawInPixels(CByteView emf, double resolution);

/// The colour at a place of a picture drawn at 254 dpi, ten pixels to the millimetre.
COLORREF ColorAt(const CMetaImage& raster, double xMm, double yMm);
