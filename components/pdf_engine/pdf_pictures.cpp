/*
 * Makes Cairo surfaces that carry, beside their pixels, a JPEG file where that is smaller and an
 * identity by which Cairo stores equal pictures once. CreateSurface decides on JPEG when it first
 * meets a picture and keeps the outcome in a map, so later pages reuse it. Cairo does not copy
 * attached data, so each attachment comes with a function that frees it.
 */
#include "components/pdf_engine/pdf_pictures.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/pdf_engine/jpeg_encoder.h"

#include <cairo.h>
#include <tuple>
#include <zlib.h>

namespace
{
/// Pictures smaller than this stay lossless: icons and rules gain nothing from JPEG.
constexpr std::int64_t kSmallestJpegPicture = std::int64_t{64} * 64;

/// What the picture takes compressed without loss, as quickly as zlib can tell.
std::size_t EstimateLosslessSize(const CMetaImage& image)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint32_t pixel : image.pixels)
        rgb.insert(rgb.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)});
    // In: the room in `packed`, enough for the worst case; out: the bytes used. Should compression
    // fail, the raw size stands in.
    uLongf size = compressBound(uLong(rgb.size()));
    std::vector<Bytef> packed(size);
    return compress2(packed.data(), &size, rgb.data(), uLong(rgb.size()), Z_BEST_SPEED) == Z_OK ? size : rgb.size();
}

// JPEG has no alpha channel, so a single pixel with alpha below 0xFF keeps the picture lossless.
bool IsOpaque(const CMetaImage& image)
{
    return std::ranges::all_of(image.pixels, [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
}

void FreeBytes(void* bytes)
{
    delete static_cast<CByteArray*>(bytes);
}

// Frees one share of the JPEG; the bytes live on while the map or another surface holds them.
void FreeSharedBytes(void* holder)
{
    delete static_cast<std::shared_ptr<const CByteArray>*>(holder);
}
} // namespace

cairo_surface_t* CPdfPictures::CreateSurface(const CMetaImage& image)
{
    cairo_surface_t* surface = CreateCairoImage(image);
    const std::string identity = GetPictureIdentity(image);
    // The cheap tests come first, the scan of all pixels last. 64 x 64 qualifies, 100 x 40 does
    // not.
    const bool asJpeg =
        m_nJpegQuality < 100 && std::int64_t(image.width) * image.height >= kSmallestJpegPicture && IsOpaque(image);
    // A picture on every page is compressed once.
    auto [known, isNew] = m_mapJpegs.try_emplace(identity);
    // An entry left empty also records a decision: the picture stays lossless and is not encoded
    // again.
    if (isNew && asJpeg)
    {
        auto jpeg = std::make_shared<const CByteArray>(EncodeJpeg(image, m_nJpegQuality));
        // Charts, barcodes and drawings of few colours are smaller, and sharper, without JPEG.
        if (jpeg->size() < EstimateLosslessSize(image))
            known->second = std::move(jpeg);
    }
    if (known->second)
    {
        auto holder = std::make_unique<std::shared_ptr<const CByteArray>>(known->second);
        // Cairo owns the holder only on success; otherwise the unique_ptr still frees it.
        if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, known->second->data(), known->second->size(),
                                        FreeSharedBytes, holder.get()) == CAIRO_STATUS_SUCCESS)
            std::ignore = holder.release();
    }
    auto name = std::make_unique<CByteArray>(identity.begin(), identity.end());
    if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, name->data(), name->size(), FreeBytes,
                                    name.get()) == CAIRO_STATUS_SUCCESS)
        std::ignore = name.release();
    return surface;
}
