// A metafile in the forms in which the engine delivers pictures.
#pragma once

#include "components/metafile/metafile_backend.h"

struct CPictureForm
{
    int pictureCode = 0; ///< Delivery::Bitmap, JPEG, PNG or EnhancedMetafile
    int resolution = 96;
    int bitsPerPixel = 24;
    int quality = 75;
    bool transparent = false; ///< a PNG without a background
};

/// Throws CException for a damaged metafile, a picture too large to make, or a code that is no picture.
CByteArray ConvertMetafile(CByteView emf, const CPictureForm& form);

/// The metafile in pixels. Throws CException as ConvertMetafile does.
CMetaImage RasteriseMetafile(CByteView emf, int resolution, bool transparent);

/// The width and height in pixels of the picture that the painter's sheet of an object of this size, in 1/1000 mm,
/// gives at the resolution.
std::pair<std::int64_t, std::int64_t> GetPaintedPixels(std::int64_t width, std::int64_t height, int resolution);

/// The MIME type of a picture code.
CStringView GetPictureMimeType(int pictureCode);
