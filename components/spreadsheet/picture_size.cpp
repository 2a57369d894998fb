/*
 * Reads a picture's pixel size from its header bytes alone, without decoding the image.
 * GetPictureSize tries the PNG signature first and then walks the segments of a JPEG; bytes that
 * fit neither give none.
 */
#include "components/spreadsheet/picture_size.h"

namespace
{
// The caller must have checked that offset + width lies within the bytes. The bytes 0x01 0x2C give
// 300.
int BigEndian(CByteView bytes, std::size_t offset, int width)
{
    int value = 0;
    for (int index = 0; index < width; ++index)
        value = value << 8 | bytes[offset + static_cast<std::size_t>(index)];
    return value;
}

std::optional<CPictureSize> GetPNGSize(CByteView picture)
{
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (picture.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), picture.begin()))
        return std::nullopt;
    // Eight bytes of signature, four of chunk length and four of chunk type come before the width,
    // hence 16.
    return CPictureSize{BigEndian(picture, 16, 4), BigEndian(picture, 20, 4), false};
}

std::optional<CPictureSize> GetJPEGSize(CByteView picture)
{
    if (picture.size() < 4 || picture[0] != 0xFF || picture[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 9 < picture.size())
    {
        if (picture[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = picture[at + 1];
        // The frame headers: baseline, progressive and the rarer codings, but not DHT, JPG and DAC.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return CPictureSize{BigEndian(picture, at + 7, 2), BigEndian(picture, at + 5, 2), true};
        // A segment's length counts its own two bytes but not the marker's two: a length of 16
        // moves on by 18.
        at += 2 + static_cast<std::size_t>(BigEndian(picture, at + 2, 2));
    }
    return std::nullopt;
}
} // namespace

std::optional<CPictureSize> GetPictureSize(CByteView picture)
{
    if (std::optional<CPictureSize> size = GetPNGSize(picture))
        return size;
    return GetJPEGSize(picture);
}
