// The TIFF writer: each appended page goes straight into a file of the writer's own, which becomes the target when
// the writer is saved. A page never waits in memory for the next.
#include "api/drawing_module.h"
#include "engine/drawing/picture_codecs.h"
#include "engine/drawing/picture_palette.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <tiffio.h>
#include <utility>

struct CDrawTiff
{
    CTemporaryFile file;
    TIFF* tiff = nullptr;
    int pages = 0;

    explicit CDrawTiff(CString path) : file(std::move(path)) {}
    ~CDrawTiff()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

namespace
{
/// TIFF's resolution tags are fractions; the others are plain integers.
void ApplyTags(TIFF* tiff, std::span<const CTiffTag> tags)
{
    for (const CTiffTag& tag : tags)
    {
        if (tag.tag == TIFFTAG_XRESOLUTION || tag.tag == TIFFTAG_YRESOLUTION)
            TIFFSetField(tiff, static_cast<ttag_t>(tag.tag), static_cast<float>(tag.value));
        else if (tag.tag == TIFFTAG_RESOLUTIONUNIT)
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(tag.value));
    }
}

bool WriteRows(TIFF* tiff, const std::vector<std::uint8_t>& rows, std::size_t stride, std::int32_t height)
{
    for (std::int32_t y = 0; y < height; ++y)
    {
        if (TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(rows.data() + y * stride), static_cast<std::uint32_t>(y),
                              0) < 0)
            return false;
    }
    return true;
}

/// The page in the layout that its depth and compression call for: fax codes need black and white, JPEG full colour.
bool WritePage(TIFF* tiff, const CDecodedPicture& page, std::int32_t compression, std::int32_t quality)
{
    const CMetaImage& image = page.image;
    const bool isFax = compression == TiffCompression::CCITTRLE || compression == TiffCompression::CCITT3 ||
                       compression == TiffCompression::CCITT4;
    const bool isJpeg = compression == TiffCompression::JPEG;
    const int bits = isFax                     ? 1
                     : isJpeg                  ? 24
                     : page.bitsPerPixel <= 1  ? 1
                     : page.bitsPerPixel <= 4  ? 4
                     : page.bitsPerPixel <= 8  ? 8
                     : page.bitsPerPixel == 32 ? 32
                                               : 24;
    const auto width = static_cast<std::uint32_t>(image.width);

    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(compression));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (compression == TiffCompression::ZIP)
        TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, std::clamp(quality / 11, 1, 9));

    std::vector<std::uint8_t> rows;
    std::size_t stride = 0;
    if (bits == 1)
    {
        // Fax pages are white on zero, as fax readers expect.
        const CIndexedImage indexed = Quantise(image, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        if (compression == TiffCompression::CCITT3)
            TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_FILLBITS);
        stride = (width + 7) / 8;
        rows.assign(stride * image.height, 0);
        for (std::size_t i = 0; i < indexed.indices.size(); ++i)
        {
            if (indexed.indices[i] == 0)
                rows[i / width * stride + i % width / 8] |= static_cast<std::uint8_t>(0x80 >> (i % width % 8));
        }
    }
    else if (bits == 4 || bits == 8)
    {
        // A palette picture: the 16 standard colours packed two a byte, or 256 of the page's own. The colour map
        // has an entry for every value the depth can hold.
        const CIndexedImage indexed = Quantise(image, bits);
        const std::size_t entries = std::size_t(1) << bits;
        std::vector<std::uint16_t> red(entries), green(entries), blue(entries);
        for (std::size_t i = 0; i < std::min(indexed.palette.size(), entries); ++i)
        {
            red[i] = static_cast<std::uint16_t>(GetRValue(indexed.palette[i]) * 257);
            green[i] = static_cast<std::uint16_t>(GetGValue(indexed.palette[i]) * 257);
            blue[i] = static_cast<std::uint16_t>(GetBValue(indexed.palette[i]) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        stride = (width * bits + 7) / 8;
        rows.resize(stride * image.height);
        for (std::int32_t y = 0; y < image.height; ++y)
            PackIndices(indexed.indices.data() + std::size_t(y) * width, image.width, bits, rows.data() + y * stride);
    }
    else
    {
        const int samples = bits == 32 ? 4 : 3;
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        if (samples == 4)
        {
            const std::uint16_t associated = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &associated);
        }
        if (isJpeg)
        {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, std::clamp(quality, 1, 100));
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        }
        else
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        stride = std::size_t(width) * samples;
        rows.resize(stride * image.height);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
        {
            const std::uint32_t pixel = bits == 32 ? image.pixels[i] : OverWhite(image.pixels[i]);
            std::uint8_t* out = rows.data() + i * samples;
            out[0] = static_cast<std::uint8_t>(pixel >> 16), out[1] = static_cast<std::uint8_t>(pixel >> 8),
            out[2] = static_cast<std::uint8_t>(pixel);
            if (samples == 4)
                out[3] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    return WriteRows(tiff, rows, stride, image.height) && TIFFWriteDirectory(tiff);
}
} // namespace

HDRAWTIFF DrawTiffCreate()
{
    try
    {
        // The library would otherwise print its complaints; failures are answered instead.
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        const CString path = CreateUniqueFile(GetTempDirectory(), u"tif");
        if (path.empty())
            return nullptr;
        auto writer = std::make_unique<CDrawTiff>(path);
        writer->tiff = TIFFOpen(ToNativePath(path).c_str(), "w");
        return writer->tiff ? writer.release() : nullptr;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

HDRAWTIFF DrawTiffAppendPage(HDRAWTIFF writer, const std::uint8_t* picture, std::uint64_t size,
                             std::int32_t compression, std::int32_t quality, std::uint32_t tagCount,
                             const CTiffTag* tags)
{
    std::unique_ptr<CDrawTiff> owned(writer);
    if (!owned || !picture)
        return nullptr;
    try
    {
        const CDecodedPicture page = DecodeAnyPicture({picture, static_cast<std::size_t>(size)});
        ApplyTags(owned->tiff, {tags, tags ? tagCount : 0});
        if (!WritePage(owned->tiff, page, compression, quality))
            return nullptr;
        ++owned->pages;
        return owned.release();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

std::int32_t DrawTiffSave(HDRAWTIFF writer, LPCWSTR path)
{
    std::unique_ptr<CDrawTiff> owned(writer);
    if (!owned || !path)
        return 0;
    TIFFClose(std::exchange(owned->tiff, nullptr));
    // A writer without a page holds no picture to save. The pages are copied: their file is for this user's eyes
    // only, and the temporary folder may lie on another file system.
    return owned->pages > 0 && CopyFile(owned->file.GetPath(), path) ? 1 : 0;
}

void DrawTiffDiscard(HDRAWTIFF writer)
{
    std::unique_ptr<CDrawTiff> owned(writer);
}
