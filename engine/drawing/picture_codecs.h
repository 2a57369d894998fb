// Pictures in the file formats that the engine reads and delivers.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/metafile/picture_decoding.h"

#include <array>

/// A premultiplied pixel laid over white.
std::uint32_t OverWhite(std::uint32_t pixel);
/// Red, green, blue and alpha without the premultiplication, for formats that store plain colours.
std::array<std::uint8_t, 4> Unpremultiply(std::uint32_t pixel);
/// The same, but white where nothing is painted: a reader that passes over the alpha channel shows the page as it
/// would be printed, not black.
std::array<std::uint8_t, 4> UnpremultiplyOnWhite(std::uint32_t pixel);

/// Each carries its resolution in pixels per inch. A PNG picture of 1, 4 or 8 bits a pixel is a palette picture
/// (black and white, the 16 standard colours, 256 of the picture's own); of 32 bits it keeps the transparency; any
/// other depth stores full colour over white.
CByteArray EncodePng(const CMetaImage& image, double resolution, int bits);
/// A JPEG picture of 1 bit a pixel is black and white, in grey; any other depth is full colour over white.
CByteArray EncodeJpeg(const CMetaImage& image, double resolution, int quality, int bits);

/// A packed device-independent bitmap: info header, colour table, bits. 1, 4, 8, 24 or 32 bits per pixel; any
/// other depth counts as 24. 8 bits take a palette of the picture's own colours, 4 bits the 16 standard ones; 32
/// bits keep the transparency, under a header that declares the alpha channel.
CByteArray EncodeDib(const CMetaImage& image, double resolution, int bits);

/// A bitmap file's packed bitmap, or a PNG or JPEG picture, and the colour depth that it was stored with.
struct CDecodedPicture
{
    CMetaImage image;
    int bitsPerPixel = 24;
};
CDecodedPicture DecodeAnyPicture(CByteView bytes);
