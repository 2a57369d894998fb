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
/// other depth counts as 24. Fewer than 24 bits map the colours onto a fixed palette.
CByteArray EncodeDib(const CMetaImage& source, double resolution, int bits);

/// A picture of palette indices, one byte a pixel, rows from the top.
struct CIndexedImage
{
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<COLORREF> palette;
};

/// The pixels over white on a fixed palette of 2 (black and white), 16 or 256 colours for 1, 4 or 8 bits.
CIndexedImage Quantise(const CMetaImage& source, int bits);

/// A bitmap file's packed bitmap, or a PNG or JPEG picture, and the colour depth that it was stored with.
struct CDecodedPicture
{
    CMetaImage image;
    int bitsPerPixel = 24;
};
CDecodedPicture DecodeAnyPicture(CByteView bytes);
