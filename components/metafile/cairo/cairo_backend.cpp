#include "components/metafile/cairo/cairo_backend.h"

#include "components/metafile/cairo/cairo_drawing.h"
#include "components/metafile/cairo/text_layout.h"
#include "components/metafile/flood_area.h"
#include "components/metafile/image_reduction.h"
#include "platform/errors.h"
#include "platform/format.h"

#include <cairo.h>

#include <cmath>
#include <utility>

namespace
{
constexpr double kMillimetresPerInch = 25.4;

/// Farther than any page reaches, yet near enough for Cairo's fixed-point numbers at every resolution.
constexpr double kFarthest = 20'000;

/// Cairo fails on a picture that it draws reduced much more than this, and with it all that follows on the page.
constexpr double kMostReduction = 8;

/// More flood fills on one page than drawings ever make.
constexpr int kMostFloodFills = 64;

/// A surface over the image's own pixels, which must outlive it.
cairo_surface_t* WrapImage(const CMetaImage& image)
{
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
        image.width, image.height, image.width * 4);
}

} // namespace

double CountRasterPixels(double millimetres, double resolution)
{
    // A length that is a whole number of pixels but for rounding has no pixel more.
    return std::ceil(millimetres * (resolution / kMillimetresPerInch) - 1e-6);
}

namespace
{
class CPixelBackend final : public CCairoBackend
{
public:
    CPixelBackend(double resolution, bool transparent) : m_resolution(resolution), m_bTransparent(transparent) {}
    ~CPixelBackend() override { Release(); }

    void BeginPage(double width, double height) override
    {
        Release();
        m_nFloodFills = 0;
        const double pixelsX = CountRasterPixels(width, m_resolution),
                     pixelsY = CountRasterPixels(height, m_resolution);
        if (!(pixelsX >= 1 && pixelsY >= 1 && pixelsX * pixelsY <= double(kLargestRaster) && pixelsX < 1 << 15 &&
              pixelsY < 1 << 15))
            throw CException(Format(u"A picture of %.0f × %.0f pixels is too large to be made.", pixelsX, pixelsY));

        m_raster = {static_cast<std::int32_t>(pixelsX), static_cast<std::int32_t>(pixelsY), {}};
        m_raster.pixels.assign(static_cast<std::size_t>(pixelsX * pixelsY), m_bTransparent ? 0 : 0xFFFFFFFF);
        m_pSurface = WrapImage(m_raster);
        m_pContext = cairo_create(m_pSurface);
        if (cairo_status(m_pContext) != CAIRO_STATUS_SUCCESS)
            throw CException(u"The picture cannot be drawn: out of memory.");
        cairo_scale(m_pContext, m_resolution / kMillimetresPerInch, m_resolution / kMillimetresPerInch);
    }

    void SetClip(std::span<const CMetaPath> clip) override
    {
        cairo_reset_clip(m_pContext);
        for (const CMetaPath& path : clip)
        {
            SetCairoPath(m_pContext, path, kFarthest);
            cairo_clip(m_pContext);
        }
    }

    void Fill(const CMetaPath& path, const CFillStyle& style) override
    {
        FillCairoPath(m_pContext, path, style, kFarthest);
    }

    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override
    {
        // No line is thinner than a pixel, or it would vanish.
        StrokeCairoPath(m_pContext, path, style, Pixel(), kFarthest);
    }

    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override { return m_text.Measure(font, text); }

    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override
    {
        return m_text.DescribeGlyphs(font, indices);
    }

    void DrawText(const CTextRun& run) override
    {
        if (!run.glyphs.empty())
            return Fill(m_text.GetGlyphOutlines(run), {.color = run.color});
        const double stretch = run.GetStretch(m_text.Measure(run.font, run.text).width);
        cairo_save(m_pContext);
        EnterTextRun(m_pContext, run, BringWithin(run.origin, kFarthest), stretch);
        SetCairoColor(m_pContext, run.color);
        ShowCairoLayout(m_pContext, m_text, run.font, run.text);
        cairo_restore(m_pContext);
    }

    void DrawImage(const CMetaImage& image, const CAffine& placement) override
    {
        const double determinant = placement.Determinant();
        if (image.width <= 0 || image.height <= 0 || !std::isfinite(determinant) || determinant == 0 ||
            std::abs(placement.dx) > kFarthest || std::abs(placement.dy) > kFarthest)
            return;
        // Image pixels to the page's pixels, along each side of the picture.
        const double reductionX = Pixel() / std::hypot(placement.xx, placement.yx);
        const double reductionY = Pixel() / std::hypot(placement.xy, placement.yy);
        if (reductionX > kMostReduction || reductionY > kMostReduction)
        {
            const CMetaImage reduced = ReduceImage(image, static_cast<std::int64_t>(std::min(reductionX, 1e9)),
                                                   static_cast<std::int64_t>(std::min(reductionY, 1e9)));
            Paint(reduced, PlaceReducedImage(placement, image, reduced));
        }
        else
            Paint(image, placement);
    }

    void FloodFill(const CFloodFill& flood, const CFillStyle& style) override
    {
        // Each fill reads and paints the whole page: a metafile of nothing but fills would take hours.
        if (++m_nFloodFills > kMostFloodFills)
            return;
        cairo_surface_flush(m_pSurface);
        const CPointF at = BringWithin(flood.at, kFarthest);
        std::vector<std::uint8_t> area = FindFloodArea(m_raster, static_cast<std::int64_t>(std::floor(at.x / Pixel())),
                                                       static_cast<std::int64_t>(std::floor(at.y / Pixel())), flood);
        if (area.empty())
            return;
        // The area becomes a mask in the page's pixels, through which the style paints as a shape would.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, m_raster.width);
        if (stride != m_raster.width)
        {
            std::vector<std::uint8_t> rows(std::size_t(stride) * std::size_t(m_raster.height), 0);
            for (std::int32_t y = 0; y < m_raster.height; ++y)
                std::copy_n(area.begin() + std::ptrdiff_t(y) * m_raster.width, m_raster.width,
                            rows.begin() + std::ptrdiff_t(y) * stride);
            area = std::move(rows);
        }
        cairo_surface_t* mask =
            cairo_image_surface_create_for_data(area.data(), CAIRO_FORMAT_A8, m_raster.width, m_raster.height, stride);
        cairo_save(m_pContext);
        cairo_push_group(m_pContext);
        CMetaPath page;
        page.AddRectangle({0, 0}, {m_raster.width * Pixel(), m_raster.height * Pixel()});
        FillCairoPath(m_pContext, page, style, kFarthest);
        cairo_pop_group_to_source(m_pContext);
        cairo_identity_matrix(m_pContext);
        cairo_mask_surface(m_pContext, mask, 0, 0);
        cairo_restore(m_pContext);
        cairo_surface_destroy(mask);
    }

    void EndPage() override
    {
        if (m_pSurface)
            cairo_surface_flush(m_pSurface);
        Release();
    }

    CMetaImage TakeRaster() override
    {
        Release();
        return std::move(m_raster);
    }

private:
    void Paint(const CMetaImage& image, const CAffine& placement)
    {
        cairo_surface_t* surface = WrapImage(image);
        // Enlarged a lot, a picture is mostly bars and edges, as barcodes are: it keeps them sharp.
        const double pixelsPerImagePixel = std::sqrt(std::abs(placement.Determinant())) / Pixel();
        PaintCairoImage(m_pContext, surface, image, placement, pixelsPerImagePixel >= 3, true);
        cairo_surface_destroy(surface);
    }

    void Release()
    {
        if (m_pContext)
            cairo_destroy(std::exchange(m_pContext, nullptr));
        if (m_pSurface)
            cairo_surface_destroy(std::exchange(m_pSurface, nullptr));
    }

    /// One output pixel, in millimetres.
    double Pixel() const { return kMillimetresPerInch / m_resolution; }

    double m_resolution;
    bool m_bTransparent;
    CMetaImage m_raster;
    cairo_surface_t* m_pSurface = nullptr;
    cairo_t* m_pContext = nullptr;
    CTextLayout m_text;
    int m_nFloodFills = 0;
};
} // namespace

std::unique_ptr<CCairoBackend> CCairoBackend::Create(double resolution, bool transparent)
{
    return std::make_unique<CPixelBackend>(resolution, transparent);
}
