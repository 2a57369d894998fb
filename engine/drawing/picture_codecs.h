// Pictures in the file formats that the engine reads and delivers.
#pragma once

#include "components/metafile/metafile_backend.h"

/// Decodes a PNG or JPEG picture. Throws CException for anything else, and for a damaged or oversized picture.
CMetaImage DecodePicture(CByteView bytes);

/// The pixels over white.
CMetaImage Flatten(const CMetaImage& image);

/// Each carries its resolution in pixels per inch.
CByteArray EncodePng(const CMetaImage& image, double resolution, bool keepTransparency);
CByteArray EncodeJpeg(const CMetaImage& image, double resolution, int quality);

/// A packed device-independent bitmap: info header, colour table, bits. 1, 4, 8, 24 or 32 bits per pixel; any
/// other depth counts as 24. 8 bits take a palette of the picture's own colours, 4 bits the 16 standard ones.
CByteArray EncodeDib(const CMetaImage& image, double resolution, int bitsPerPixel);

/// A picture of palette indices, one byte a pixel, rows from the top.
struct CIndexedImage
{
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<COLORREF> palette;
};

/// The pixels over white on a palette: black and white for 1 bit, the 16 standard colours for 4 bits, and 256 of
/// the picture's own colours for 8 bits.
CIndexedImage Quantise(const CMetaImage& image, int bitsPerPixel);

/// A bitmap file's packed bitmap, or a PNG or JPEG picture, and the colour depth that it was stored with.
struct CDecodedPicture
{
    CMetaImage image;
    int bitsPerPixel = 24;
};
CDecodedPicture DecodeAnyPicture(CByteView bytes);
