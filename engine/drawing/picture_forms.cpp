#include "engine/drawing/picture_forms.h"

#include "api/report_objects.h"
#include "components/metafile/cairo/cairo_backend.h"
#include "components/metafile/metafile_player.h"
#include "engine/drawing/canvas.h"
#include "engine/drawing/picture_codecs.h"
#include "platform/errors.h"

namespace
{
/// Pictures are made at 1 to 9600 pixels per inch.
int UsableResolution(int resolution)
{
    return std::clamp(resolution, 1, 9600);
}
} // namespace

CMetaImage RasteriseMetafile(CByteView emf, int resolution, bool transparent)
{
    const std::unique_ptr<CCairoBackend> backend = CCairoBackend::Create(UsableResolution(resolution), transparent);
    CMetafilePlayer(*backend).Play(emf);
    backend->EndPage();
    return backend->TakeRaster();
}

std::pair<std::int64_t, std::int64_t> GetPaintedPixels(std::int64_t width, std::int64_t height, int resolution)
{
    // The sheet is played as a page of its frame, which counts in 1/100 mm.
    const auto pixels = [&](std::int64_t length)
    { return static_cast<std::int64_t>(CountRasterPixels(SheetUnits(length) / 100.0, UsableResolution(resolution))); };
    return {pixels(width), pixels(height)};
}

namespace
{
/// A picture of 32 bits a pixel keeps its alpha channel, and so does one asked for without a background. A JPEG
/// picture has no such channel.
bool KeepsTransparency(const CPictureForm& form)
{
    const bool holdsAlpha = form.pictureCode == Delivery::PNG || form.pictureCode == Delivery::Bitmap;
    return form.transparent || (holdsAlpha && form.bitsPerPixel == 32);
}

CMetaImage Rasterise(CByteView emf, const CPictureForm& form)
{
    return RasteriseMetafile(emf, form.resolution, KeepsTransparency(form));
}

/// The depth at which the PNG picture is stored.
int PngDepth(const CPictureForm& form)
{
    return KeepsTransparency(form) ? 32 : form.bitsPerPixel;
}
} // namespace

CByteArray ConvertMetafile(CByteView emf, const CPictureForm& form)
{
    switch (form.pictureCode)
    {
    case Delivery::EnhancedMetafile:
        GetMetafileSize(emf); // a sound header, at least
        return {emf.begin(), emf.end()};
    case Delivery::Bitmap:
        return EncodeDib(Rasterise(emf, form), form.resolution, form.bitsPerPixel);
    case Delivery::JPEG:
        return EncodeJpeg(Rasterise(emf, form), form.resolution, form.quality, form.bitsPerPixel);
    case Delivery::PNG:
        return EncodePng(Rasterise(emf, form), form.resolution, PngDepth(form));
    default:
        throw CException(u"The engine cannot deliver a picture in that form.");
    }
}

CStringView GetPictureMimeType(int pictureCode)
{
    switch (pictureCode)
    {
    case Delivery::Bitmap:
        return u"image/bmp";
    case Delivery::JPEG:
        return u"image/jpeg";
    case Delivery::EnhancedMetafile:
        return u"image/x-emf";
    default:
        return u"image/png";
    }
}
