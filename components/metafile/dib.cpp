#include "components/metafile/dib.h"

#include "components/metafile/emf_format.h"
#include "components/metafile/emf_reader.h"
#include "platform/little_endian.h"

#include <bit>

namespace
{
constexpr std::size_t kInfoHeaderSize = 40, kCoreHeaderSize = 12;

std::uint32_t Opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t Premultiply(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    return alpha << 24 | scale(red) << 16 | scale(green) << 8 | scale(blue);
}

/// A channel taken out of a pixel by its mask, widened to eight bits.
struct CChannel
{
    std::uint32_t mask = 0;
    int shift = 0, bits = 0;

    explicit CChannel(std::uint32_t value) : mask(value)
    {
        shift = value ? std::countr_zero(value) : 0;
        bits = std::popcount(value);
    }
    std::uint32_t Get(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
    }
};

[[noreturn]] void Damaged(const char16_t* what)
{
    throw CMetafileError(CString(u"damaged bitmap: ") + what);
}
} // namespace

std::optional<CMetaImage> DecodeDib(CByteView info, CByteView bits, bool withAlpha)
{
    if (info.size() < 4)
        Damaged(u"no header");
    const std::uint32_t headerSize = ReadLittleEndian<std::uint32_t>(info, 0);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = DibCompression::RGB, usedColors = 0;
    std::size_t colorSize = 4;
    if (headerSize == kCoreHeaderSize && info.size() >= kCoreHeaderSize)
    {
        width = ReadLittleEndian<std::uint16_t>(info, 4);
        height = ReadLittleEndian<std::uint16_t>(info, 6);
        bitCount = ReadLittleEndian<std::uint16_t>(info, 10);
        colorSize = 3;
    }
    else if (headerSize >= kInfoHeaderSize && info.size() >= headerSize)
    {
        width = ReadLittleEndian<std::int32_t>(info, 4);
        height = ReadLittleEndian<std::int32_t>(info, 8);
        bitCount = ReadLittleEndian<std::uint16_t>(info, 14);
        compression = ReadLittleEndian<std::uint32_t>(info, 16);
        usedColors = ReadLittleEndian<std::uint32_t>(info, 32);
    }
    else
        Damaged(u"a header of unknown size");

    const bool bottomUp = height > 0;
    height = std::abs(height);
    if (width <= 0 || height == 0 || width * height > kLargestDibPixels)
        Damaged(u"an impossible size");
    if (compression != DibCompression::RGB && compression != DibCompression::BitFields)
        return std::nullopt;

    std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, withAlpha ? 0xFF000000u : 0};
    if (bitCount == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    if (compression == DibCompression::BitFields)
    {
        // The masks follow a plain info header; later headers hold them in their own fields.
        if (info.size() < kInfoHeaderSize + 12)
            Damaged(u"no bit fields");
        for (std::size_t i = 0; i < 3; ++i)
            masks[i] = ReadLittleEndian<std::uint32_t>(info, kInfoHeaderSize + 4 * i);
        if (headerSize >= 56 && withAlpha)
            masks[3] = ReadLittleEndian<std::uint32_t>(info, kInfoHeaderSize + 12);
    }

    // Each depth below is drawn by a case of its own; the rows of any other would be read at the wrong width.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        Damaged(u"an unknown colour depth");
    std::vector<std::uint32_t> palette;
    if (bitCount <= 8)
    {
        const std::size_t colors = usedColors ? std::min<std::size_t>(usedColors, 256) : std::size_t(1) << bitCount;
        const std::size_t tableStart = headerSize + (compression == DibCompression::BitFields ? 12 : 0);
        for (std::size_t i = 0; i < colors && tableStart + (i + 1) * colorSize <= info.size(); ++i)
        {
            const std::uint8_t* entry = info.data() + tableStart + i * colorSize;
            palette.push_back(Opaque(entry[2], entry[1], entry[0]));
        }
        palette.resize(std::size_t(1) << bitCount, palette.empty() ? Opaque(0, 0, 0) : palette.back());
        if (bitCount == 1 && usedColors == 0 && info.size() < tableStart + 2 * colorSize)
            palette = {Opaque(0, 0, 0), Opaque(255, 255, 255)};
    }

    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    if (static_cast<std::int64_t>(bits.size()) < stride * height)
        Damaged(u"fewer bits than pixels");

    const CChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    CMetaImage image{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), {}};
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y)
    {
        const std::uint8_t* row = bits.data() + (bottomUp ? height - 1 - y : y) * stride;
        std::uint32_t* out = image.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x)
        {
            switch (bitCount)
            {
            case 1:
                out[x] = palette[row[x / 8] >> (7 - x % 8) & 1];
                break;
            case 4:
                out[x] = palette[row[x / 2] >> (x % 2 ? 0 : 4) & 0xF];
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 24:
                out[x] = Opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
            {
                const std::uint32_t pixel = bitCount == 16 ? ReadLittleEndian<std::uint16_t>({row + 2 * x, 2}, 0)
                                                           : ReadLittleEndian<std::uint32_t>({row + 4 * x, 4}, 0);
                out[x] = masks[3] ? Premultiply(alpha.Get(pixel), red.Get(pixel), green.Get(pixel), blue.Get(pixel))
                                  : Opaque(red.Get(pixel), green.Get(pixel), blue.Get(pixel));
            }
            }
        }
    }
    return image;
}
