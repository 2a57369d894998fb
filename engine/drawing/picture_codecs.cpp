/*
 * Writes pictures as PNG, JPEG or packed bitmaps, and reads bitmaps and other picture files back
 * into pixels. In memory a pixel is 32 bits, alpha in the top byte, then red, green and blue, with
 * the colours premultiplied by alpha. Formats without an alpha channel get the pixels laid over
 * white; the 32-bit ones get the premultiplication undone. The JPEG and PNG libraries report
 * failure by longjmp, so the public functions own the buffers and throw, while the inner functions
 * that call setjmp only borrow them and return false.
 */
#include "engine/drawing/picture_codecs.h"

#include "engine/drawing/picture_palette.h"

#include "components/metafile/dib.h"
#include "components/metafile/jpeg_error.h"
#include "platform/errors.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <optional>
#include <png.h>
#include <span>
#include <unordered_map>

namespace
{
// PNG and bitmap headers count pixels per metre: 96 per inch is 96 / 0.0254 = 3779.5, rounded to
// 3780.
constexpr double kInchesPerMetre = 1 / 0.0254;

/// What the fifth version of a bitmap's info header adds to the plain one: the masks of red, green, blue and alpha
/// in each pixel's 32 bits, and the colours as sRGB.
void AppendAlphaHeaderFields(CByteArray& dib)
{
    // The fields must follow the plain header's 40 bytes directly and in this order. They take 16
    // + 4 + 48 + 4 + 12 = 84 bytes, which makes up the 124 that EncodeDib declares as the header's
    // size.
    constexpr std::uint32_t kMasks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    constexpr std::uint32_t kSRGB = 0x73524742, kPictureIntent = 4;
    constexpr std::size_t kEndpointsAndGamma = 48, kProfileAndReserved = 12;
    for (const std::uint32_t mask : kMasks)
        AppendLittleEndian(dib, mask);
    AppendLittleEndian(dib, kSRGB);
    // The end points and gamma count only for calibrated colours, so they stay zero under sRGB.
    dib.insert(dib.end(), kEndpointsAndGamma, 0);
    AppendLittleEndian(dib, kPictureIntent);
    dib.insert(dib.end(), kProfileAndReserved, 0);
}

/// `row` has room for one row of pixels, which are laid over white there; a black-and-white picture takes one byte
/// of grey a pixel, a coloured one four.
bool EncodeJpegInto(const CMetaImage& image, std::uint32_t* row, double resolution, int quality, bool blackAndWhite,
                    unsigned char*& buffer, unsigned long& size)
{
    // Zeroed, so that jpeg_destroy_compress finds no memory to release when creation itself fails.
    jpeg_compress_struct info{};
    CJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    // Replaces the library's own handler, which would end the process. It has to be in place
    // before jpeg_create_compress, the first call that can fail.
    error.manager.error_exit = JumpOut;
    // setjmp returns 0 when first called; an error in any later library call lands here again with
    // another value.
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // The caller passes a null buffer and size 0, which makes the library allocate the output with
    // malloc and enlarge it as needed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = blackAndWhite ? 1 : 4;
    info.in_color_space = blackAndWhite ? JCS_GRAYSCALE : JCS_EXT_BGRX; // colours as the pixels lie in memory
    // The defaults depend on the input colour space, so that is set first; the quality and density
    // come after, since this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    // Unit 1 means dots per inch. The density fields have 16 bits, hence the limit of 65535 below.
    info.density_unit = 1;
    info.X_density = info.Y_density = static_cast<UINT16>(std::clamp(resolution, 1.0, 65535.0));
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height)
    {
        const std::uint32_t* pixels = image.pixels.data() + std::size_t(info.next_scanline) * image.width;
        // The same memory seen as bytes. Grey fills only the first quarter of it, one byte a
        // pixel; colour fills all of it through row.
        auto* samples = reinterpret_cast<JSAMPROW>(row);
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            if (blackAndWhite)
                samples[x] = IsLight(Channels(OverWhite(pixels[x]))) ? 255 : 0;
            else
                row[x] = OverWhite(pixels[x]);
        }
        jpeg_write_scanlines(&info, &samples, 1);
    }
    // Writes out what is still held back and sets the final buffer and size, so neither may be
    // used before this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void AppendToArray(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the array that EncodePngInto registered together with this function.
    auto* out = static_cast<CByteArray*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

/// How a PNG picture stores its pixels at a colour depth: on a palette up to 8 bits, with an alpha channel at 32.
struct CPngLayout
{
    int colorType = PNG_COLOR_TYPE_RGB, bitDepth = 8, channels = 3;

    explicit CPngLayout(int bits)
    {
        // Depths other than 1, 4, 8 and 32 keep the member defaults, which are three channels of 8
        // bits.
        if (bits == 1 || bits == 4 || bits == 8)
            colorType = PNG_COLOR_TYPE_PALETTE, bitDepth = bits, channels = 1;
        else if (bits == 32)
            colorType = PNG_COLOR_TYPE_RGBA, channels = 4;
    }

    bool HasPalette() const { return colorType == PNG_COLOR_TYPE_PALETTE; }

    /// The bytes of a row of `width` pixels.
    std::size_t RowBytes(std::int64_t width) const
    {
        // Palette rows are rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2
        // bytes, 5 pixels of 4 bits take 3.
        return HasPalette() ? static_cast<std::size_t>((width * bitDepth + 7) / 8)
                            : static_cast<std::size_t>(width) * channels;
    }
};

/// Rows are converted one at a time into `row`, which has room for one. `indexed` holds the palette picture of the
/// palette layouts. Nothing with a destructor may live in here: a failure leaves by longjmp.
bool EncodePngInto(const CMetaImage& image, const CIndexedImage* indexed, const CPngLayout& layout, std::uint8_t* row,
                   png_color* palette, double resolution, CByteArray& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The test of info comes first, because without a PNG structure there is no jump buffer to
    // set. From here on, a library error returns to this point.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToArray, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 layout.bitDepth, layout.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
    {
        // No more entries than the depth can number: at most 16 for 4 bits.
        const int colors = std::min<int>(static_cast<int>(indexed->palette.size()), 1 << layout.bitDepth);
        for (int i = 0; i < colors; ++i)
        {
            const COLORREF color = indexed->palette[i];
            palette[i] = {static_cast<png_byte>(GetRValue(color)), static_cast<png_byte>(GetGValue(color)),
                          static_cast<png_byte>(GetBValue(color))};
        }
        png_set_PLTE(png, info, palette, colors);
    }
    const auto perMetre = static_cast<png_uint_32>(std::lround(resolution * kInchesPerMetre));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    // Pages are mostly white: a light compression with one filter is nearly as small and several times faster.
    png_set_compression_level(png, 3);
    // Palette numbers that lie side by side need not be similar colours, so differences between
    // them would not compress better; colour channels do gain from it.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    // Writes everything that precedes the pixels, so the size, palette, resolution and compression
    // have to be set by now.
    png_write_info(png, info);
    const bool keepTransparency = layout.channels == 4;
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        if (indexed)
            PackIndices(indexed->indices.data() + std::size_t(y) * image.width, image.width, layout.bitDepth, row);
        else
        {
            const std::uint32_t* pixels = image.pixels.data() + std::size_t(y) * image.width;
            for (std::int32_t x = 0; x < image.width; ++x)
            {
                // After OverWhite alpha is 255 and Unpremultiply leaves the colours as they are.
                // The result is in PNG's order of red, green, blue, alpha, of which the copy takes
                // the first three or all four.
                const auto plain = Unpremultiply(keepTransparency ? pixels[x] : OverWhite(pixels[x]));
                std::copy_n(plain.begin(), layout.channels, row + std::size_t(x) * layout.channels);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::array<std::uint8_t, 4> Unpremultiply(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    const auto plain = [alpha](std::uint32_t channel)
    {
        // Adding half of alpha rounds to the nearest value: a channel of 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and has no colour to recover, so
        // it gives 0.
        return static_cast<std::uint8_t>(
            alpha == 0 ? 0 : std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
    };
    return {plain(pixel >> 16 & 0xFF), plain(pixel >> 8 & 0xFF), plain(pixel & 0xFF), static_cast<std::uint8_t>(alpha)};
}

std::array<std::uint8_t, 4> UnpremultiplyOnWhite(std::uint32_t pixel)
{
    // Alpha stays 0; only the colour beneath it turns from black to white.
    return pixel >> 24 == 0 ? std::array<std::uint8_t, 4>{255, 255, 255, 0} : Unpremultiply(pixel);
}

std::uint32_t OverWhite(std::uint32_t pixel)
{
    // A premultiplied channel already holds its share of the colour, so only the white that shows
    // through is added: 64 at alpha 128 gives 64 + 127 = 191. No channel may exceed alpha, or the
    // sum would pass 255 and carry into its neighbour.
    const std::uint32_t white = 255 - (pixel >> 24);
    return 0xFF000000u | ((pixel >> 16 & 0xFF) + white) << 16 | ((pixel >> 8 & 0xFF) + white) << 8 |
           ((pixel & 0xFF) + white);
}

CByteArray EncodePng(const CMetaImage& image, double resolution, int bits)
{
    const CPngLayout layout(bits);
    const std::optional<CIndexedImage> indexed =
        layout.HasPalette() ? std::optional(Quantise(image, bits)) : std::nullopt;
    CByteArray png;
    // The row and the palette live here, outside the reach of longjmp, and are released normally
    // whichever way EncodePngInto ends.
    std::vector<std::uint8_t> row(layout.RowBytes(image.width));
    std::array<png_color, 256> palette{};
    if (!EncodePngInto(image, indexed ? &*indexed : nullptr, layout, row.data(), palette.data(), resolution, png))
        throw CException(u"The PNG picture cannot be written.");
    return png;
}

CByteArray EncodeJpeg(const CMetaImage& image, double resolution, int quality, int bits)
{
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Four bytes a pixel, the need of the coloured case; black and white makes do with less.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(image.width));
    const bool written = EncodeJpegInto(image, row.data(), resolution, quality, bits == 1, buffer, size);
    CByteArray jpeg(buffer, buffer + (written ? size : 0));
    // The library allocated this with malloc, so it is released with free, after the bytes have
    // been copied.
    std::free(buffer);
    if (!written)
        throw CException(u"The JPEG picture cannot be written.");
    return jpeg;
}

CByteArray EncodeDib(const CMetaImage& image, double resolution, int bits)
{
    if (bits != 1 && bits != 4 && bits != 8 && bits != 32)
        bits = 24;
    const std::int64_t width = image.width, height = image.height;
    // Bitmap rows are padded to multiples of four bytes: 5 pixels of 24 bits are 120 bits, and
    // (120 + 31) / 32 * 4 gives 16 bytes.
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // Only 8 bits need the picture's own colours.
    CPalette palette = bits == 8 ? CPalette(image) : CPalette();
    // Black comes first, so that a set bit means white; the loop below relies on this order.
    const std::vector<CRgb> colors = bits == 1   ? std::vector<CRgb>{{0, 0, 0}, {255, 255, 255}}
                                     : bits <= 8 ? palette.GetColors()
                                                 : std::vector<CRgb>{};

    // The plain info header has no alpha channel: at 32 bits, readers take its fourth byte for padding. The fifth
    // version of the header names the channel in its masks.
    constexpr std::uint32_t kInfoHeaderSize = 40, kAlphaHeaderSize = 124, kBitFields = 3;
    const bool hasAlpha = bits == 32;
    CByteArray dib;
    dib.reserve(static_cast<std::size_t>(kAlphaHeaderSize + 4 * colors.size() + stride * height));
    const auto perMetre = static_cast<std::int32_t>(std::lround(resolution * kInchesPerMetre));
    AppendLittleEndian<std::uint32_t>(dib, hasAlpha ? kAlphaHeaderSize : kInfoHeaderSize);
    AppendLittleEndian(dib, static_cast<std::int32_t>(width));
    // A positive height declares the bottom row as the first, and the loop over y runs backwards
    // to match.
    AppendLittleEndian(dib, static_cast<std::int32_t>(height)); // rows from the bottom
    AppendLittleEndian<std::uint16_t>(dib, 1);
    AppendLittleEndian(dib, static_cast<std::uint16_t>(bits));
    AppendLittleEndian<std::uint32_t>(dib, hasAlpha ? kBitFields : 0);
    AppendLittleEndian(dib, static_cast<std::uint32_t>(stride * height));
    AppendLittleEndian(dib, perMetre);
    AppendLittleEndian(dib, perMetre);
    // Zero from 24 bits upwards, where no colour table follows.
    AppendLittleEndian(dib, static_cast<std::uint32_t>(colors.size()));
    AppendLittleEndian<std::uint32_t>(dib, 0);
    if (hasAlpha)
        AppendAlphaHeaderFields(dib);
    for (const CRgb& color : colors)
        dib.insert(dib.end(), {std::uint8_t(color.blue), std::uint8_t(color.green), std::uint8_t(color.red), 0});

    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    for (std::int64_t y = height - 1; y >= 0; --y)
    {
        // The 1-bit and 4-bit cases only add bits to what is there, so the previous row has to be
        // cleared. This also keeps the padding zero.
        std::fill(row.begin(), row.end(), 0);
        const std::uint32_t* pixels = image.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x)
        {
            const CRgb color = Channels(bits == 32 ? pixels[x] : OverWhite(pixels[x]));
            switch (bits)
            {
            case 1:
                if (IsLight(color))
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                break;
            case 4:
                // Two pixels share a byte, the even one in the upper half.
                row[x / 2] |= static_cast<std::uint8_t>(palette.Nearest(color) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = palette.Nearest(color);
                break;
            case 24:
                row[3 * x] = std::uint8_t(color.blue), row[3 * x + 1] = std::uint8_t(color.green),
                        row[3 * x + 2] = std::uint8_t(color.red);
                break;
            default:
            {
                // Reached only at 32 bits, as other depths were turned into 24 above. The bytes
                // are stored as blue, green, red, alpha, matching the masks in the header.
                const auto plain = UnpremultiplyOnWhite(pixels[x]);
                row[4 * x] = plain[2], row[4 * x + 1] = plain[1], row[4 * x + 2] = plain[0], row[4 * x + 3] = plain[3];
            }
            }
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

CDecodedPicture DecodeAnyPicture(CByteView bytes)
{
    constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;
    const bool isFile = bytes.size() >= kFileHeader && bytes[0] == 'B' && bytes[1] == 'M';
    const CByteView dib = isFile ? bytes.subspan(kFileHeader) : bytes;
    // Read as a header size, the first four bytes of a PNG or JPEG signature give a number above a
    // thousand million, more than such a picture's length, so these go to DecodePicture. So does a
    // bitmap whose header is shorter than 40 bytes. The depth is then given as 24, whatever the
    // file stores.
    if (dib.size() < kInfoHeader || ReadLittleEndian<std::uint32_t>(dib, 0) < kInfoHeader ||
        ReadLittleEndian<std::uint32_t>(dib, 0) > dib.size())
        return {DecodePicture(bytes), 24};

    const std::uint32_t headerSize = ReadLittleEndian<std::uint32_t>(dib, 0);
    const int bits = ReadLittleEndian<std::uint16_t>(dib, 14);
    const std::uint32_t compression = ReadLittleEndian<std::uint32_t>(dib, 16);
    const std::uint32_t used = ReadLittleEndian<std::uint32_t>(dib, 32);
    // Zero stands for the full table of the depth: 256 entries for 8 bits, none above 8 bits.
    const std::size_t colors = used ? used : bits <= 8 ? std::size_t(1) << bits : 0;
    // With compression 3 a plain 40-byte header is followed by three colour masks of 4 bytes each;
    // longer headers contain them. An 8-bit bitmap with a full table has 40 + 4 * 256 = 1064 bytes
    // here, and the pixels are taken to start right after.
    const std::size_t infoSize = headerSize + (compression == 3 && headerSize == kInfoHeader ? 12 : 0) + 4 * colors;
    // Checked before the split below, since first and subspan do not check their range themselves.
    if (infoSize > dib.size())
        throw CException(u"The bitmap is damaged.");
    std::optional<CMetaImage> image = DecodeDib(dib.first(infoSize), dib.subspan(infoSize), bits == 32);
    if (!image)
        throw CException(u"The bitmap is compressed in a way that cannot be read.");
    return {std::move(*image), bits};
}
