/*
 * Converts a PNG or JPEG file in memory into a packed 24-bit bitmap, or into a Windows metafile
 * that draws that bitmap. Decode picks the decoder by signature and yields CPixels, the one form
 * that both outputs start from. PackBitmap adds the header, turns the rows upside down and pads
 * them. MakeWindowsMetafile wraps the result in records and fills in its header last, when the
 * sizes are known.
 */
#include "engine/host/picture_forms.h"

#include "platform/errors.h"
#include "platform/little_endian.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

namespace
{
/// Rows of blue, green and red bytes, from the top down, without padding.
struct CPixels
{
    std::uint32_t width = 0, height = 0;
    CByteArray rows;
};

constexpr std::uint32_t kLargestSide = 32767; ///< metafile coordinates are 16 bits wide

// The upper bound also keeps the bitmap's 32-bit size field from overflowing: 32767 rows of 98304
// bytes are 3,221,127,168.
void CheckSize(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        throw CException(u"The picture is empty or too large.");
}

CPixels DecodePNG(CByteView file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw CException(u"The PNG picture cannot be read.");
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer from it: three bytes a pixel,
    // so 12 bytes for 2 by 2.
    image.format = PNG_FORMAT_BGR;
    CPixels pixels{image.width, image.height};
    // Tested before the rows are allocated, since the header may claim any size. The image is
    // freed first because CheckSize throws here.
    if (pixels.width > kLargestSide || pixels.height > kLargestSide)
    {
        png_image_free(&image);
        CheckSize(pixels.width, pixels.height);
    }
    pixels.rows.resize(PNG_IMAGE_SIZE(image));
    // Transparent parts are laid on white, as on paper.
    const png_color white{255, 255, 255};
    // A row stride of 0 means rows without gaps, as CPixels requires. This call frees the image
    // whether it succeeds or fails.
    if (!png_image_finish_read(&image, &white, pixels.rows.data(), 0, nullptr))
        throw CException(u"The PNG picture is damaged.");
    return pixels;
}

struct CJPEGErrors
{
    // Must stay the first member: the error handler gets a pointer to the manager and casts it to
    // the whole structure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

CPixels DecodeJPEG(CByteView file)
{
    jpeg_decompress_struct reader{};
    CJPEGErrors errors{};
    reader.err = jpeg_std_error(&errors.manager);
    // libjpeg does not expect this handler to return, and its default one ends the process. The
    // jump goes back to the setjmp below.
    errors.manager.error_exit = [](j_common_ptr common)
    { std::longjmp(reinterpret_cast<CJPEGErrors*>(common->err)->jump, 1); };
    errors.manager.output_message = [](j_common_ptr) {};
    CPixels pixels;
    // Has to be set before the first call that can fail. The reader starts zeroed, so destroying
    // it works even if creation did not finish.
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&reader);
        throw CException(u"The JPEG picture is damaged.");
    }
    jpeg_create_decompress(&reader);
    jpeg_mem_src(&reader, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&reader, TRUE);
    // Belongs between reading the header, which sets a default colour space, and starting, which
    // fixes it. The rows then come out in the same byte order as from the PNG decoder.
    reader.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&reader);
    // Jumps instead of throwing, so that the reader is destroyed in the one place above.
    if (reader.output_width == 0 || reader.output_height == 0 || reader.output_width > kLargestSide ||
        reader.output_height > kLargestSide)
        std::longjmp(errors.jump, 1);
    pixels.width = reader.output_width;
    pixels.height = reader.output_height;
    pixels.rows.resize(std::size_t{pixels.width} * 3 * pixels.height);
    while (reader.output_scanline < reader.output_height)
    {
        // Reading a row advances output_scanline, which moves both this pointer and the loop on.
        JSAMPROW row = pixels.rows.data() + std::size_t{reader.output_scanline} * pixels.width * 3;
        jpeg_read_scanlines(&reader, &row, 1);
    }
    jpeg_finish_decompress(&reader);
    jpeg_destroy_decompress(&reader);
    return pixels;
}

CPixels Decode(CByteView file)
{
    constexpr std::uint8_t kPNGSignature[] = {0x89, 'P', 'N', 'G'};
    // The length is tested first, so a shorter input is not read past its end. Whatever is not PNG
    // goes to the JPEG decoder, which rejects what it does not know.
    const bool isPNG = file.size() >= 4 && std::equal(std::begin(kPNGSignature), std::end(kPNGSignature), file.data());
    CPixels pixels = isPNG ? DecodePNG(file) : DecodeJPEG(file);
    CheckSize(pixels.width, pixels.height);
    return pixels;
}

CByteArray PackBitmap(const CPixels& pixels)
{
    constexpr std::uint32_t kHeaderSize = 40;
    constexpr std::uint16_t kBitCount = 24;
    const std::size_t rowBytes = std::size_t{pixels.width} * 3;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels are 15 bytes and take 16, 4
    // pixels are 12 and stay 12.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    CByteArray dib;
    dib.reserve(kHeaderSize + stride * pixels.height);
    AppendLittleEndian<std::uint32_t>(dib, kHeaderSize);
    AppendLittleEndian<std::int32_t>(dib, static_cast<std::int32_t>(pixels.width));
    AppendLittleEndian<std::int32_t>(dib, static_cast<std::int32_t>(pixels.height)); // positive: bottom up
    AppendLittleEndian<std::uint16_t>(dib, 1);                                       // planes
    AppendLittleEndian<std::uint16_t>(dib, kBitCount);
    AppendLittleEndian<std::uint32_t>(dib, 0); // BI_RGB
    AppendLittleEndian<std::uint32_t>(dib, static_cast<std::uint32_t>(stride * pixels.height));
    constexpr std::int32_t kPixelsPerMetre = 3780; // 96 dots per inch
    AppendLittleEndian<std::int32_t>(dib, kPixelsPerMetre);
    AppendLittleEndian<std::int32_t>(dib, kPixelsPerMetre);
    AppendLittleEndian<std::uint32_t>(dib, 0);
    AppendLittleEndian<std::uint32_t>(dib, 0);
    // Copies the last row first, to match the positive height in the header. Testing before
    // decrementing lets the unsigned counter end properly after row 0.
    for (std::uint32_t row = pixels.height; row-- > 0;)
    {
        const auto start = pixels.rows.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        dib.insert(dib.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
        // The new bytes are zero; there is one per row at a width of 5, and none at 4.
        dib.resize(dib.size() + stride - rowBytes);
    }
    return dib;
}

enum MetafileRecord : std::uint16_t
{
    kEOF = 0x0000,
    kSetMapMode = 0x0103,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kStretchDIB = 0x0F43
};

/// A record: its size in 16-bit words, its function, its parameters.
void AppendRecord(CByteArray& metafile, std::uint16_t function, std::initializer_list<std::int16_t> parameters,
                  CByteView data = {})
{
    // Three words are the size itself, which takes two, and the function. One parameter thus makes
    // 4 words, and 5 bytes of data count as 3 words.
    AppendLittleEndian<std::uint32_t>(metafile,
                                      static_cast<std::uint32_t>(3 + parameters.size() + (data.size() + 1) / 2));
    AppendLittleEndian(metafile, function);
    for (const std::int16_t parameter : parameters)
        AppendLittleEndian(metafile, parameter);
    metafile.insert(metafile.end(), data.begin(), data.end());
    // Adds the byte that the size above has already counted when the data is of odd length.
    metafile.resize(metafile.size() + data.size() % 2);
}
} // namespace

CByteArray MakePackedBitmap(CByteView pictureFile)
{
    return PackBitmap(Decode(pictureFile));
}

CByteArray MakeWindowsMetafile(CByteView pictureFile)
{
    const CPixels pixels = Decode(pictureFile);
    const CByteArray dib = PackBitmap(pixels);
    // Both sides fit, because Decode has refused anything above 32767.
    const auto width = static_cast<std::int16_t>(pixels.width), height = static_cast<std::int16_t>(pixels.height);
    constexpr std::int16_t kAnisotropic = 8;
    constexpr std::uint32_t kSourceCopy = 0x00CC0020;
    constexpr std::int16_t kRGBColors = 0;
    constexpr std::size_t kHeaderWords = 9;

    // Reserves the 18 bytes of the header as zeros, to be overwritten at the end.
    CByteArray metafile(kHeaderWords * 2);
    AppendRecord(metafile, kSetMapMode, {kAnisotropic});
    AppendRecord(metafile, kSetWindowOrg, {0, 0}); // y, then x
    AppendRecord(metafile, kSetWindowExt, {height, width});
    const std::size_t stretchStart = metafile.size();
    // Metafile parameters run in the reverse order of the drawing call: operation, colour use,
    // then height, width, y and x of the source and of the target. Both have the size of the
    // window, so the picture fills it.
    AppendRecord(metafile, kStretchDIB,
                 {static_cast<std::int16_t>(kSourceCopy & 0xFFFF), static_cast<std::int16_t>(kSourceCopy >> 16),
                  kRGBColors, height, width, 0, 0, height, width, 0, 0},
                 dib);
    // This is the largest record in every case: the others have at most 5 words, while a picture
    // of one pixel already gives 3 + 11 + 22 = 36.
    const std::size_t largestRecord = (metafile.size() - stretchStart) / 2;
    AppendRecord(metafile, kEOF, {});

    // The header of a metafile in memory.
    WriteLittleEndian<std::uint16_t>(metafile, 0, 1);
    WriteLittleEndian<std::uint16_t>(metafile, 2, kHeaderWords);
    WriteLittleEndian<std::uint16_t>(metafile, 4, 0x0300);
    // Counted in words, header and end record included, so it must follow the last append. A
    // picture of one pixel gives 9 + 4 + 5 + 5 + 36 + 3 = 62.
    WriteLittleEndian<std::uint32_t>(metafile, 6, static_cast<std::uint32_t>(metafile.size() / 2));
    // No drawing objects are created by these records, so the object table is empty.
    WriteLittleEndian<std::uint16_t>(metafile, 10, 0);
    WriteLittleEndian<std::uint32_t>(metafile, 12, static_cast<std::uint32_t>(largestRecord));
    WriteLittleEndian<std::uint16_t>(metafile, 16, 0);
    return metafile;
}
