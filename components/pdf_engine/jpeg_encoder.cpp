/*
 * Compresses a picture into a JPEG in memory, turning each row of 32-bit pixels into RGB bytes for
 * libjpeg. A libjpeg error jumps back into EncodeJpeg, which cleans up and throws.
 */
#include "components/pdf_engine/jpeg_encoder.h"

#include "platform/errors.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

namespace
{
// The manager must stay the first member: OnJpegError casts libjpeg's pointer to it back to the
// whole struct.
struct CJpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// libjpeg requires that error_exit does not return.
[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CJpegErrors*>(info->err)->escape, 1);
}
} // namespace

CByteArray EncodeJpeg(const CMetaImage& image, int quality)
{
    jpeg_compress_struct info{};
    CJpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Built before setjmp, so that a jump back skips no destructor of it.
    std::vector<unsigned char> row(std::size_t(image.width) * 3);
    if (setjmp(errors.escape))
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw CException(u"A picture cannot be compressed as JPEG.");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        const std::uint32_t* pixels = image.pixels.data() + std::ptrdiff_t(y) * image.width;
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            const std::size_t at = std::size_t(x) * 3;
            // The top byte is dropped: 0xFF102030 becomes 0x10, 0x20, 0x30.
            row[at] = static_cast<unsigned char>(pixels[x] >> 16);
            row[at + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[at + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the buffer with malloc, and jpeg_destroy_compress leaves it to the caller
    // to free.
    CByteArray bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
