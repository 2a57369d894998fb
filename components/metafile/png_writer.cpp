/*
 * Converts a picture of premultiplied 32-bit pixels, alpha in the top byte, into a complete PNG
 * held in memory. WritePng first unpacks the pixels into rows of straight RGBA, then deflates them
 * in one call, and last wraps the result between the signature and the closing chunk. AppendChunk
 * frames the three chunks, so lengths and checksums are computed in one place.
 */
#include "components/metafile/png_writer.h"

#include "platform/errors.h"

#include <zlib.h>

namespace
{
void AppendBigEndian(CByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(CByteArray& out, const char (&type)[5], CByteView data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, which is why the start is
    // taken after the length is written.
    AppendBigEndian(out,
                    static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
} // namespace

CByteArray WritePng(const CMetaImage& image)
{
    // Each row starts with its filter type, 0 for none; the colours lose their premultiplication.
    CByteArray rows;
    rows.reserve(static_cast<std::size_t>(image.width * 4 + 1) * image.height);
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        rows.push_back(0);
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            const std::uint32_t alpha = pixel >> 24;
            for (const int shift : {16, 8, 0})
            {
                const std::uint32_t channel = pixel >> shift & 0xFF;
                // Half of alpha is added to round to nearest: channel 64 at alpha 128 gives (16320
                // + 64) / 128 = 128. The limit of 255 catches a channel larger than its alpha,
                // which would otherwise wrap in the cast.
                rows.push_back(static_cast<std::uint8_t>(
                    alpha ? std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha) : 0));
            }
            rows.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    CByteArray packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 6) != Z_OK)
        throw CException(u"A picture could not be compressed.");
    // zlib has replaced the capacity in packedSize with the number of bytes it wrote.
    packed.resize(packedSize);

    CByteArray png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter method, no interlace
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}
