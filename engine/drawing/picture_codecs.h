// Pictures in the file formats that the engine reads and delivers.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/metafile/picture_decoding.h"

/// A premultiplied pixel laid over white.
std::uint32_t OverWhite(std::uint32_t pixel);

/// Each carries its resolution in pixels per inch.
CByteArray EncodePng(const CMetaImage& image, double resolution, bool keepTransparency);
CByteArray EncodeJpeg(const CMetaImage& image, double resolution, int quality);

/// A packed device-independent bitmap: info header, colour table, bits. 1, 4, 8, 24 or 32 bits per pixel; any
/// other depth counts as 24. 8 bits take a palette of the picture's own colours, 4 bits the 16 standard ones.
CByteArray EncodeDib(const CMetaImage& image, double resolution, int bits);

/// A bitmap file's packed bitmap, or a PNG or JPEG picture, and the colour depth that it was stored with.
struct CDecodedPicture
{
    CMetaImage image;
    int bitsPerPixel = 24;
};
CDecodedPicture DecodeAnyPicture(CByteView bytes);
