/*
 * Plays a metafile as one page of the Cairo back end, ends the page and takes the raster, from
 * which ColorAt reads single pixels.
 */
#include "tests/components/metafile/drawing.h"

#include "components/metafile/cairo/cairo_backend.h"
#include "components/metafile/metafile_player.h"

CMetaImage DrawInPixels(CByteView emf, double resolution)
{
    const std::unique_ptr<CCairoBackend> backend = CCairoBackend::Create(resolution);
    CMetafilePlayer(*backend).Play(emf);
    backend->EndPage();
    return backend->TakeRaster();
}

COLORREF ColorAt(const CMetaImage& raster, double xMm, double yMm)
{
    const std::uint32_t pixel =
        raster.pixels.at(static_cast<std::size_t>(yMm * 10) * raster.width + static_cast<std::size_t>(xMm * 10));
    // The raster keeps red in bits 16 to 23, COLORREF in the lowest byte: 0xFF0000 becomes
    // 0x0000FF.
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}
