/*
 * Decodes a PNG or JPEG held in memory into 32-bit pixels with alpha in the top byte, blue in the
 * lowest and colours premultiplied by alpha. DecodePicture chooses the decoder by the leading
 * bytes alone. Both decoders hold the pixel count against kLargestDibPixels before they allocate
 * room for pixels, and report a picture they cannot decode as a CException.
 */
#include "components/metafile/picture_decoding.h"

#include "components/metafile/dib.h"
#include "components/metafile/jpeg_error.h"
#include "platform/errors.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

namespace
{
CMetaImage DecodePng(CByteView bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw CException(u"The PNG picture is damaged.");
    if (std::int64_t(image.width) * image.height > kLargestDibPixels)
    {
        // libpng keeps its read state until the read is finished, so leaving early has to release
        // it.
        png_image_free(&image);
        throw CException(u"The PNG picture is too large.");
    }
    image.format = PNG_FORMAT_BGRA; // in memory, little-endian 0xAARRGGBB
    CMetaImage result{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height), {}};
    result.pixels.resize(std::size_t(image.width) * image.height);
    // A row stride of 0 means rows packed without gaps, as result.pixels holds them.
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr))
        throw CException(u"The PNG picture is damaged.");
    for (std::uint32_t& pixel : result.pixels)
    {
        // Premultiplies with rounding: a channel of 200 at alpha 128 becomes (25600 + 127) / 255 =
        // 100.
        const std::uint32_t alpha = pixel >> 24;
        const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
        pixel = alpha << 24 | scale(pixel >> 16 & 0xFF) << 16 | scale(pixel >> 8 & 0xFF) << 8 | scale(pixel & 0xFF);
    }
    return result;
}

/// Nothing with a destructor may live in here: a damaged picture leaves by longjmp.
bool DecodeJpegInto(CByteView bytes, std::vector<std::uint8_t>& rgb, int& width, int& height)
{
    jpeg_decompress_struct info{};
    CJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    // Set before the first call that can fail, because error_exit must not return to libjpeg.
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to stand between reading the header, which sets the defaults, and starting, which fixes
    // them. Three bytes a pixel is what the size of rgb counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    if (std::int64_t(width) * height > kLargestDibPixels)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rgb.resize(std::size_t(width) * height * 3);
    while (info.output_scanline < info.output_height)
    {
        // libjpeg advances output_scanline itself, so the row pointer is worked out anew each
        // time.
        JSAMPROW row = rgb.data() + std::size_t(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

CMetaImage DecodeJpeg(CByteView bytes)
{
    // Owned here, outside the function that longjmp leaves, so its destructor runs on failure too.
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    if (!DecodeJpegInto(bytes, rgb, width, height))
        throw CException(u"The JPEG picture is damaged.");
    CMetaImage image{width, height, {}};
    image.pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] =
            0xFF000000u | std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return image;
}
} // namespace

CMetaImage DecodePicture(CByteView bytes)
{
    constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return DecodePng(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes);
    throw CException(u"The picture is neither PNG nor JPEG.");
}
