// Converting a picture file, cropped down to what it shows plus a margin of the frame width.
#include "api/drawing_module.h"
#include "api/report_objects.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "engine/drawing/picture_codecs.h"
#include "engine/drawing/picture_forms.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/metafile_handle.h"
#include "platform/text.h"

#include <cmath>
#include <optional>

namespace
{
// Results that DrawConvertPicture returns to its caller.
constexpr std::int32_t kConverted = 0, kBadArguments = -1, kUnreadable = -2, kUnwritable = -3;

// The settings of one conversion, with the values that hold when a parameter is not given. The
// frame width counts pixels at the picture's resolution, and the resolution counts pixels per
// inch. Quality matters to JPEG and TIFF only, and the colour depth is not used for metafile
// targets.
struct CConversion
{
    int frameWidth = 2, targetFormat = ConvertFormat::PNG, resolution = 96, quality = 75, bitsPerPixel = 24;
    CString compression = u"None";
    std::optional<COLORREF> blank; ///< the colour of the margin; none for white or transparent
};

CConversion ReadParameters(std::span<const CConvertParameter> parameters)
{
    CConversion conversion;
    // Where an id occurs twice the later value wins, and ids not listed here are passed over.
    for (const CConvertParameter& parameter : parameters)
    {
        switch (parameter.id)
        {
        case ConvertParameter::FrameWidth:
            conversion.frameWidth = std::max(0, parameter.value);
            break;
        case ConvertParameter::TargetFormat:
            conversion.targetFormat = parameter.value;
            break;
        case ConvertParameter::Resolution:
            // The resolution is a divisor later on, so zero and negative values fall back to 96.
            conversion.resolution = parameter.value > 0 ? parameter.value : 96;
            break;
        case ConvertParameter::Quality:
            conversion.quality = parameter.value;
            break;
        case ConvertParameter::BitsPerPixel:
            conversion.bitsPerPixel = parameter.value;
            break;
        case ConvertParameter::BackgroundColor:
            // Drops the top byte, which IsBlank's comparison with a pixel's 24 colour bits could
            // never match.
            conversion.blank = static_cast<COLORREF>(parameter.value) & 0xFFFFFF;
            break;
        case ConvertParameter::TiffCompression:
            conversion.compression = ViewOf(parameter.text);
            break;
        }
    }
    return conversion;
}

bool IsBlank(std::uint32_t pixel, const CConversion& conversion)
{
    if (pixel >> 24 == 0)
        return true;
    // A COLORREF has red in its lowest byte, a pixel has it in bits 16 to 23, so red and blue
    // change places: 0x0000FF becomes 0xFF0000. Once a colour is given, white counts as content.
    const std::uint32_t blank =
        conversion.blank ? RGB(GetBValue(*conversion.blank), GetGValue(*conversion.blank), GetRValue(*conversion.blank))
                         : 0xFFFFFF;
    // Only a fully opaque pixel can match; a half-transparent one is content whatever its colour.
    return (pixel & 0xFFFFFF) == blank && pixel >> 24 == 0xFF;
}

/// The part of the picture that is not blank, widened by the frame; the whole picture when all of it is blank.
CRect FindContent(const CMetaImage& image, const CConversion& conversion)
{
    // Starts inside out, so that the first content pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at x = 10 gives left 10 and right 11.
    CRect content{image.width, image.height, 0, 0};
    for (std::int64_t y = 0; y < image.height; ++y)
    {
        for (std::int64_t x = 0; x < image.width; ++x)
        {
            if (IsBlank(image.pixels[static_cast<std::size_t>(y * image.width + x)], conversion))
                continue;
            content = {std::min(content.left, x), std::min(content.top, y), std::max(content.right, x + 1),
                       std::max(content.bottom, y + 1)};
        }
    }
    if (!content.HasArea())
        return {0, 0, image.width, image.height};
    const std::int64_t frame = conversion.frameWidth;
    // The frame stops at the picture's edge, so Crop never reads outside it. With a frame of 2 in
    // a picture 100 wide, content from 1 to 50 becomes 0 to 52.
    return {std::max<std::int64_t>(0, content.left - frame), std::max<std::int64_t>(0, content.top - frame),
            std::min<std::int64_t>(image.width, content.right + frame),
            std::min<std::int64_t>(image.height, content.bottom + frame)};
}

CMetaImage Crop(const CMetaImage& image, const CRect& part)
{
    // The part must lie within the image, as FindContent's results do; nothing is checked here.
    CMetaImage result{static_cast<std::int32_t>(part.Width()), static_cast<std::int32_t>(part.Height()), {}};
    result.pixels.reserve(static_cast<std::size_t>(part.Width() * part.Height()));
    for (std::int64_t y = part.top; y < part.bottom; ++y)
    {
        const auto row = image.pixels.begin() + y * image.width;
        result.pixels.insert(result.pixels.end(), row + part.left, row + part.right);
    }
    return result;
}

bool WriteTiff(const CMetaImage& image, const CConversion& conversion, CStringView target)
{
    // The page is handed over as a packed bitmap, so a depth that EncodeDib does not know becomes
    // 24 here too.
    const CByteArray dib = EncodeDib(image, conversion.resolution, conversion.bitsPerPixel);
    const auto resolution = static_cast<std::uint64_t>(conversion.resolution);
    // The standard TIFF tags for horizontal and vertical resolution and for their unit, where 2
    // means inches.
    const CTiffTag tags[] = {{282, resolution}, {283, resolution}, {296, 2}};
    HDRAWTIFF writer = DrawTiffAppendPage(
        DrawTiffCreate(), dib.data(), dib.size(),
        TiffCompression::FromName(conversion.compression).value_or(TiffCompression::None), conversion.quality, 3, tags);
    return writer && DrawTiffSave(writer, CString(target).c_str()) != 0;
}

/// The metafile's frame moved in to the content, which a rendering at the conversion's resolution finds.
CByteArray CropMetafile(CByteArray emf, const CConversion& conversion)
{
    const CMetaImage picture = RasteriseMetafile(emf, conversion.resolution, true);
    const CRect content = FindContent(picture, conversion);
    // The frame is four 32-bit numbers at offsets 24 to 39 of the metafile's header, in 1/100 mm.
    // Its left and top are read before they are overwritten below, because all four new sides are
    // measured from them.
    const RECT frame{ReadLittleEndian<std::int32_t>(emf, 24), ReadLittleEndian<std::int32_t>(emf, 28), 0, 0};
    const double hundredthsPerPixel = 2540.0 / conversion.resolution;
    const auto at = [&](std::int64_t pixels, std::int32_t origin)
    { return static_cast<std::int32_t>(std::lround(origin + pixels * hundredthsPerPixel)); };
    WriteLittleEndian(emf, 24, at(content.left, frame.left));
    WriteLittleEndian(emf, 28, at(content.top, frame.top));
    // The frame includes its right and bottom edges while the content excludes them, hence the 1.
    // At 254 pixels per inch a pixel is 10 units: with the frame's left at 100, content from 5 to
    // 20 gives 150 to 299.
    WriteLittleEndian(emf, 32, at(content.right, frame.left) - 1);
    WriteLittleEndian(emf, 36, at(content.bottom, frame.top) - 1);
    return emf;
}

/// A raster picture as a metafile of its size at the conversion's resolution.
CByteArray WrapInMetafile(const CMetaImage& image, const CConversion& conversion)
{
    // An inch is 2540 hundredths of a millimetre, so 96 pixels at 96 per inch become 2540 units.
    const double hundredthsPerPixel = 2540.0 / conversion.resolution;
    const auto width = static_cast<std::int32_t>(std::lround(image.width * hundredthsPerPixel));
    const auto height = static_cast<std::int32_t>(std::lround(image.height * hundredthsPerPixel));
    CEmfRecorder recorder(width, height);
    // At 24 bits the pixels are laid over white, so transparency does not survive in the metafile.
    recorder.StretchDIBits({0, 0, width, height}, EncodeDib(image, conversion.resolution, 24), RasterOp::SrcCopy);
    return recorder.Finish();
}

std::int32_t Convert(CStringView source, CStringView target, const CConversion& conversion)
{
    CByteArray bytes = ReadWholeFile(source);
    const bool isMetafile = SetEnhMetaFileBits(bytes) != nullptr;
    // A metafile that stays one is not turned into pixels: its drawing records are kept and only
    // the frame in its header changes.
    if (isMetafile && conversion.targetFormat == ConvertFormat::EMF)
    {
        WriteWholeFile(target, {CropMetafile(std::move(bytes), conversion)});
        return kConverted;
    }
    CMetaImage image =
        isMetafile ? RasteriseMetafile(bytes, conversion.resolution, true) : DecodeAnyPicture(bytes).image;
    // Cropping comes before the choice of format, so the targets below share the same cut.
    image = Crop(image, FindContent(image, conversion));
    switch (conversion.targetFormat)
    {
    case ConvertFormat::EMF:
        WriteWholeFile(target, {WrapInMetafile(image, conversion)});
        return kConverted;
    case ConvertFormat::JPEG:
        WriteWholeFile(target, {EncodeJpeg(image, conversion.resolution, conversion.quality, conversion.bitsPerPixel)});
        return kConverted;
    case ConvertFormat::PNG:
        WriteWholeFile(target, {EncodePng(image, conversion.resolution, conversion.bitsPerPixel)});
        return kConverted;
    case ConvertFormat::TIFF:
        return WriteTiff(image, conversion, target) ? kConverted : kUnwritable;
    default:
        // An unknown format is noticed only here, after the source has been read, and nothing has
        // been written by then.
        return kBadArguments;
    }
}
} // namespace

std::int32_t DrawConvertPicture(LPCWSTR source, LPCWSTR target, std::uint32_t count,
                                const CConvertParameter* parameters)
{
    // A null parameter list is accepted with a count of 0 and leaves the defaults in force.
    if (!source || !target || (count > 0 && !parameters))
        return kBadArguments;
    // Exceptions are turned into result codes here, so that callers need only look at the number
    // returned.
    try
    {
        return Convert(source, target, ReadParameters({parameters, count}));
    }
    catch (const CFileException&)
    {
        return kUnwritable;
    }
    catch (const std::exception&)
    {
        return kUnreadable;
    }
}
