/*
 * Turns a bitmap file held in memory into PNG bytes in three stages. ReadLayout checks the headers
 * and works out where the rows and the palette lie, so that the later pixel loop can read without
 * bounds checks. ConvertBitmapToPNG then unpacks the rows from top to bottom into RGB lines,
 * compresses them with zlib and wraps the result in PNG chunks. A refused layout or a failed
 * compression gives no picture rather than a partial one.
 */
#include "components/spreadsheet/bitmap_to_png.h"

#include "platform/little_endian.h"

#include <zlib.h>

namespace
{
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kUncompressed = 0, kBitFields = 3;
// Also bounds the memory: at three bytes a pixel plus one per line, the unpacked picture takes at
// most 400,000,000 bytes, which fits a 32-bit zlib length.
constexpr std::int64_t kMostPixels = 100'000'000;

void AppendBigEndian(CByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(CByteArray& png, const char* type, CByteView data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the PNG checksum covers the type and the data but
    // not the length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    AppendBigEndian(png, static_cast<std::uint32_t>(crc));
}

struct CBitmapLayout
{
    std::int64_t width, height;
    bool topDown;
    int bitCount;
    std::size_t pixels, stride, palette;
    std::uint32_t colors;
};

std::optional<CBitmapLayout> ReadLayout(CByteView bitmap)
{
    // The fixed fields read below end at byte 50, so this size test has to come before them.
    if (bitmap.size() < kFileHeaderSize + 40 || bitmap[0] != 'B' || bitmap[1] != 'M')
        return std::nullopt;
    const auto headerSize = ReadLittleEndian<std::uint32_t>(bitmap, kFileHeaderSize);
    // Widened to 64 bits so that neither the absolute value of the lowest 32-bit height nor the
    // product with the width can overflow.
    const auto width = static_cast<std::int64_t>(ReadLittleEndian<std::int32_t>(bitmap, kFileHeaderSize + 4));
    const auto height = static_cast<std::int64_t>(ReadLittleEndian<std::int32_t>(bitmap, kFileHeaderSize + 8));
    const int bitCount = ReadLittleEndian<std::uint16_t>(bitmap, kFileHeaderSize + 14);
    const auto compression = ReadLittleEndian<std::uint32_t>(bitmap, kFileHeaderSize + 16);
    auto colors = ReadLittleEndian<std::uint32_t>(bitmap, kFileHeaderSize + 32);
    const bool isPaletted = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (headerSize < 40 || width <= 0 || height == 0 || std::abs(height) * width > kMostPixels ||
        !(isPaletted || bitCount == 24 || bitCount == 32) ||
        !(compression == kUncompressed || (compression == kBitFields && bitCount == 32)))
        return std::nullopt;
    // Zero stands for a full palette, 256 colors at 8 bits. Afterwards a paletted bitmap has at
    // least one color, which the clamp in the pixel loop relies on.
    if (isPaletted && (colors == 0 || colors > (1U << bitCount)))
        colors = 1U << bitCount;
    const auto pixels = static_cast<std::size_t>(ReadLittleEndian<std::uint32_t>(bitmap, 10));
    // Rows are padded to whole groups of four bytes: 5 pixels of 24 bits are 120 bits, which gives
    // 151 / 32 * 4 = 16 bytes.
    const auto stride = static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
    const std::size_t palette = kFileHeaderSize + headerSize + (compression == kBitFields && headerSize == 40 ? 12 : 0);
    const std::size_t rows = static_cast<std::size_t>(std::abs(height));
    // The first test keeps the subtraction from wrapping around, and dividing by the stride avoids
    // a product that could overflow.
    if (pixels > bitmap.size() || (bitmap.size() - pixels) / stride < rows ||
        (isPaletted && palette + 4 * std::size_t{colors} > bitmap.size()))
        return std::nullopt;
    return CBitmapLayout{width,  std::abs(height), height < 0, bitCount,
                         pixels, stride,           palette,    isPaletted ? colors : 0};
}
} // namespace

std::optional<CByteArray> ConvertBitmapToPNG(CByteView bitmap)
{
    const std::optional<CBitmapLayout> layout = ReadLayout(bitmap);
    if (!layout)
        return std::nullopt;
    const auto width = static_cast<std::size_t>(layout->width);
    CByteArray raw;
    raw.reserve((width * 3 + 1) * static_cast<std::size_t>(layout->height));
    for (std::int64_t line = 0; line < layout->height; ++line)
    {
        // Bitmaps are stored from the bottom line up unless their height is negative.
        const std::int64_t stored = layout->topDown ? line : layout->height - 1 - line;
        const std::uint8_t* row = bitmap.data() + layout->pixels + static_cast<std::size_t>(stored) * layout->stride;
        // Each PNG line starts with a filter byte; 0 means that the samples follow unchanged.
        raw.push_back(0);
        for (std::size_t x = 0; x < width; ++x)
        {
            const std::uint8_t* bgr = nullptr;
            if (layout->bitCount >= 24)
                bgr = row + x * static_cast<std::size_t>(layout->bitCount / 8);
            else
            {
                const std::size_t bit = x * static_cast<std::size_t>(layout->bitCount);
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8
                // and is shifted by 4, pixel 3 starts at bit 12 and is shifted by 0.
                const unsigned shift = 8 - static_cast<unsigned>(layout->bitCount) - bit % 8;
                const unsigned index = (row[bit / 8] >> shift) & ((1U << layout->bitCount) - 1);
                // An index past the end of a short palette takes its last color.
                bgr = bitmap.data() + layout->palette + 4 * std::min<std::size_t>(index, layout->colors - 1);
            }
            raw.insert(raw.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }

    // Holds the capacity on entry to compress2 and the real length afterwards, hence the resize
    // below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    CByteArray packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        return std::nullopt;
    packed.resize(packedSize);

    CByteArray png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(layout->width));
    AppendBigEndian(header, static_cast<std::uint32_t>(layout->height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits per channel, RGB, no interlace
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}
