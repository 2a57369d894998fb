/*
 * Copies a picture's pixels into a Cairo surface that the caller must destroy, and turns its size
 * and pixels into a text key.
 */
#include "components/metafile/cairo/cairo_images.h"

#include "platform/errors.h"

#include <cairo.h>

#include <cstring>

cairo_surface_t* CreateCairoImage(const CMetaImage& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo hands back an error object rather than null, and that object has to be released
        // too.
        cairo_surface_destroy(surface);
        throw CException(u"The picture cannot be drawn: out of memory.");
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row, because the source rows are packed while Cairo chooses its own stride.
    for (std::int32_t row = 0; row < image.height; ++row)
        std::memcpy(data + std::ptrdiff_t(row) * stride, image.pixels.data() + std::ptrdiff_t(row) * image.width,
                    std::size_t(image.width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The size is part of the text since the hash sees just the pixel sequence: a 2x3 and a 3x2
// picture may share it.
std::string GetPictureIdentity(const CMetaImage& image)
{
    std::uint64_t hash = 1469598103934665603ULL; // FNV-1a
    for (const std::uint32_t pixel : image.pixels)
        hash = (hash ^ pixel) * 1099511628211ULL;
    return std::to_string(image.width) + "x" + std::to_string(image.height) + "-" + std::to_string(hash);
}
