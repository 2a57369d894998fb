/*
 * Turns a bitmap header, its colour table and its pixel bits into an image of 32-bit pixels.
 * DecodeDib reads and checks the header first, and the compression it names then picks one of
 * three decoders: plain rows, run lengths or an embedded picture file. The first two share the
 * palette reader, write the top row first, and rely on the size limits that ReadHeader has already
 * enforced. No state is kept between calls. Damage is thrown as CMetafileError, while an unknown
 * compression gives an empty result.
 */
#include "components/metafile/dib.h"

#include "components/metafile/emf_format.h"
#include "components/metafile/emf_reader.h"
#include "components/metafile/picture_decoding.h"
#include "platform/errors.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <array>
#include <bit>

namespace
{
// A header's first four bytes hold its own size, which tells the old layout with 16-bit dimensions
// from the later ones, whose first 40 bytes agree.
constexpr std::size_t kInfoHeaderSize = 40, kCoreHeaderSize = 12;

std::uint32_t Opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t Premultiply(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    // Rounds to the nearest value: a channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    // A channel of 255 gives exactly alpha, so no colour exceeds its opacity.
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
        // An empty mask has 32 trailing zeros, too many to shift a 32-bit value by, so its shift
        // stays 0.
        shift = value ? std::countr_zero(value) : 0;
        bits = std::popcount(value);
    }
    std::uint32_t Get(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        // Wide channels drop their low bits, and narrow ones are stretched so that their highest
        // value becomes 255. The mask 0x7C00 has shift 10 and 5 bits: 31 gives 255, and 16 gives
        // 16 * 255 / 31 = 131. This takes the mask's bits to be contiguous.
        return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
    }
};

[[noreturn]] void Damaged(const char16_t* what)
{
    throw CMetafileError(CString(u"damaged bitmap: ") + what);
}

/// What the info header says.
struct CDibHeader
{
    std::uint32_t headerSize = 0;
    std::int64_t width = 0, height = 0;
    bool bottomUp = false;
    std::uint32_t bitCount = 0, compression = DibCompression::RGB, usedColors = 0;
    std::size_t colorSize = 4; ///< the bytes of a colour-table entry
};

CDibHeader ReadHeader(CByteView info)
{
    if (info.size() < 4)
        Damaged(u"no header");
    CDibHeader header;
    header.headerSize = ReadLittleEndian<std::uint32_t>(info, 0);
    // The short header has unsigned 16-bit dimensions, no compression field and three-byte
    // colours. Its height cannot be negative, so its rows run bottom-up.
    if (header.headerSize == kCoreHeaderSize && info.size() >= kCoreHeaderSize)
    {
        header.width = ReadLittleEndian<std::uint16_t>(info, 4);
        header.height = ReadLittleEndian<std::uint16_t>(info, 6);
        header.bitCount = ReadLittleEndian<std::uint16_t>(info, 10);
        header.colorSize = 3;
    }
    else if (header.headerSize >= kInfoHeaderSize && info.size() >= header.headerSize)
    {
        header.width = ReadLittleEndian<std::int32_t>(info, 4);
        header.height = ReadLittleEndian<std::int32_t>(info, 8);
        header.bitCount = ReadLittleEndian<std::uint16_t>(info, 14);
        header.compression = ReadLittleEndian<std::uint32_t>(info, 16);
        header.usedColors = ReadLittleEndian<std::uint32_t>(info, 32);
    }
    else
        Damaged(u"a header of unknown size");
    // The sign of the height gives the row order and must be read before it is dropped: -20 means
    // 20 rows, top row first. The height is held in 64 bits, so even the smallest 32-bit value can
    // be negated.
    header.bottomUp = header.height > 0;
    header.height = std::abs(header.height);
    // Both factors fit in 32 bits, so their 64-bit product cannot overflow. The later stride and
    // buffer sizes depend on this limit.
    if (header.width <= 0 || header.height == 0 || header.width * header.height > kLargestDibPixels)
        Damaged(u"an impossible size");
    return header;
}

/// The colour table of a bitmap of 8 bits or fewer, always as long as its depth can index.
std::vector<std::uint32_t> ReadPalette(CByteView info, const CDibHeader& header)
{
    const std::uint32_t depth = header.bitCount;
    // A count of 0 means a full table, such as 16 colours at depth 4.
    const std::size_t colors =
        header.usedColors ? std::min<std::size_t>(header.usedColors, 256) : std::size_t(1) << depth;
    const std::size_t tableStart = header.headerSize + (header.compression == DibCompression::BitFields ? 12 : 0);
    std::vector<std::uint32_t> palette;
    // A table cut short by the end of the header bytes gives the entries it has instead of
    // failing.
    for (std::size_t i = 0; i < colors && tableStart + (i + 1) * header.colorSize <= info.size(); ++i)
    {
        const std::uint8_t* entry = info.data() + tableStart + i * header.colorSize;
        palette.push_back(Opaque(entry[2], entry[1], entry[0]));
    }
    // A two-colour bitmap without a complete table is drawn in black and white.
    if (depth == 1 && header.usedColors == 0 && info.size() < tableStart + 2 * header.colorSize)
        return {Opaque(0, 0, 0), Opaque(255, 255, 255)};
    // Pixel values index the palette unchecked, so it must have an entry for each possible value.
    // With 3 colours at depth 4, entries 3 to 15 repeat the third; surplus colours are cut off.
    palette.resize(std::size_t(1) << depth, palette.empty() ? Opaque(0, 0, 0) : palette.back());
    return palette;
}

/// The masks of red, green, blue and alpha in 16- and 32-bit pixels.
std::array<std::uint32_t, 4> ReadMasks(CByteView info, const CDibHeader& header, bool withAlpha)
{
    std::array<std::uint32_t, 4> masks{0x00FF0000, 0x0000FF00, 0x000000FF, withAlpha ? 0xFF000000u : 0};
    // Without bit fields, 16-bit pixels hold five bits a channel, and their top bit is ignored.
    if (header.bitCount == 16)
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (header.compression == DibCompression::BitFields)
    {
        // The masks follow a plain info header; later headers hold them in their own fields.
        if (info.size() < kInfoHeaderSize + 12)
            Damaged(u"no bit fields");
        for (std::size_t i = 0; i < 3; ++i)
            masks[i] = ReadLittleEndian<std::uint32_t>(info, kInfoHeaderSize + 4 * i);
        // A header of at least 56 bytes has an alpha mask behind the other three. ReadHeader has
        // checked that the whole header is present, so this read stays inside it.
        if (header.headerSize >= 56 && withAlpha)
            masks[3] = ReadLittleEndian<std::uint32_t>(info, kInfoHeaderSize + 12);
    }
    return masks;
}

CMetaImage DecodeRows(CByteView info, CByteView bits, const CDibHeader& header, bool withAlpha, bool isPremultiplied)
{
    const std::uint32_t bitCount = header.bitCount;
    // Each depth below is drawn by a case of its own; the rows of any other would be read at the wrong width.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        Damaged(u"an unknown colour depth");
    const std::vector<std::uint32_t> palette = bitCount <= 8 ? ReadPalette(info, header) : std::vector<std::uint32_t>();
    const std::array<std::uint32_t, 4> masks = ReadMasks(info, header, withAlpha);
    const std::int64_t width = header.width, height = header.height;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take (120 + 31) / 32 * 4 =
    // 16 bytes, not 15.
    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    // The only bounds check on the pixel bits; the loops below read each row through a bare
    // pointer.
    if (static_cast<std::int64_t>(bits.size()) < stride * height)
        Damaged(u"fewer bits than pixels");

    const CChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    CMetaImage image{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), {}};
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y)
    {
        // The output starts with the top row, so a bottom-up bitmap is read from its last stored
        // row backwards.
        const std::uint8_t* row = bits.data() + (header.bottomUp ? height - 1 - y : y) * stride;
        std::uint32_t* out = image.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x)
        {
            switch (bitCount)
            {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of the second byte.
                out[x] = palette[row[x / 8] >> (7 - x % 8) & 1];
                break;
            case 4:
                out[x] = palette[row[x / 2] >> (x % 2 ? 0 : 4) & 0xF];
                break;
            case 8:
                out[x] = palette[row[x]];
                break;
            case 24:
                // Colours are stored as blue, green, red.
                out[x] = Opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
            {
                const std::uint32_t pixel = bitCount == 16 ? ReadLittleEndian<std::uint16_t>({row + 2 * x, 2}, 0)
                                                           : ReadLittleEndian<std::uint32_t>({row + 4 * x, 4}, 0);
                const std::uint32_t opacity = alpha.Get(pixel);
                // Without an alpha mask the opacity above is 0, so the mask itself decides and the
                // pixel becomes opaque. Colours already scaled are capped at the opacity, which
                // keeps the premultiplied form valid for inconsistent input.
                if (!masks[3])
                    out[x] = Opaque(red.Get(pixel), green.Get(pixel), blue.Get(pixel));
                else if (isPremultiplied)
                    out[x] = opacity << 24 | std::min(red.Get(pixel), opacity) << 16 |
                             std::min(green.Get(pixel), opacity) << 8 | std::min(blue.Get(pixel), opacity);
                else
                    out[x] = Premultiply(opacity, red.Get(pixel), green.Get(pixel), blue.Get(pixel));
            }
            }
        }
    }
    return image;
}

/// Run-length encoded bits of 8 or 4 bits a pixel, bottom-up. What the runs skip stays transparent.
CMetaImage DecodeRunLengths(CByteView info, CByteView bits, const CDibHeader& header)
{
    const bool isFour = header.compression == DibCompression::RLE4;
    // The palette is sized by the bit count while the indices are masked by the compression, so
    // the two must agree.
    if (header.bitCount != (isFour ? 4u : 8u))
        Damaged(u"run lengths at the wrong depth");
    const std::vector<std::uint32_t> palette = ReadPalette(info, header);
    const std::int64_t width = header.width, height = header.height;
    CMetaImage image{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), {}};
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    std::int64_t x = 0, y = 0; // y counts rows from the bottom
    const auto put = [&](std::uint32_t index)
    {
        // Pixels past the right edge are dropped, but x still advances, so a run that is too long
        // does not wrap into the next row.
        if (x < width && y < height)
            image.pixels[static_cast<std::size_t>((height - 1 - y) * width + x)] =
                palette[index & (isFour ? 0xF : 0xFF)];
        ++x;
    };
    std::size_t at = 0;
    // Bits that end without an end mark are accepted, and the rows not reached stay transparent.
    while (at + 2 <= bits.size() && y < height)
    {
        const std::uint8_t count = bits[at], value = bits[at + 1];
        at += 2;
        if (count > 0)
        {
            // At four bits the two halves of the byte alternate, high half first: count 5 with
            // value 0x3A draws 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i)
                put(isFour ? (i % 2 ? value : value >> 4) : value);
            continue;
        }
        constexpr std::uint8_t kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2;
        if (value == kEndOfLine)
            x = 0, ++y;
        else if (value == kEndOfBitmap)
            break;
        else if (value == kDelta)
        {
            if (at + 2 > bits.size())
                Damaged(u"a move beyond the bits");
            x += bits[at], y += bits[at + 1];
            at += 2;
        }
        else
        {
            // That many pixels as they stand, padded to a whole 16-bit word.
            const std::size_t bytes = isFour ? (value + 1) / 2 : value;
            // The values 0 to 2 are taken by the escapes above, so a literal run has at least 3
            // pixels.
            if (at + bytes > bits.size())
                Damaged(u"a run beyond the bits");
            for (int i = 0; i < value; ++i)
                put(isFour ? (i % 2 ? bits[at + i / 2] : bits[at + i / 2] >> 4) : bits[at + i]);
            // Five four-bit pixels fill 3 bytes and advance by 4.
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
    return image;
}

/// A bitmap whose bits are a JPEG or PNG file.
CMetaImage DecodeEmbeddedPicture(CByteView bits)
{
    try
    {
        return DecodePicture(bits);
    }
    catch (const CMetafileError&)
    {
        // CMetafileError is itself a CException, so it must be caught first, or its message would
        // be wrapped a second time.
        throw;
    }
    catch (const CException& failure)
    {
        throw CMetafileError(CString(u"damaged bitmap: ") + GetErrorMessage(failure));
    }
}
} // namespace

std::optional<CMetaImage> DecodeDib(CByteView info, CByteView bits, bool withAlpha, bool isPremultiplied)
{
    const CDibHeader header = ReadHeader(info);
    switch (header.compression)
    {
    case DibCompression::RGB:
    case DibCompression::BitFields:
        return DecodeRows(info, bits, header, withAlpha, isPremultiplied);
    case DibCompression::RLE8:
    case DibCompression::RLE4:
        return DecodeRunLengths(info, bits, header);
    case DibCompression::Jpeg:
    case DibCompression::Png:
        return DecodeEmbeddedPicture(bits);
    default:
        // An empty result lets the caller tell an unsupported compression from damaged data, which
        // throws.
        return std::nullopt;
    }
}
