#include "components/metafile/cairo/cairo_backend.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/metafile/cairo/text_layout.h"
#include "platform/errors.h"
#include "platform/format.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kMillimetresPerInch = 25.4;

/// More dashes than a page can show.
constexpr double kMostDashes = 1e6;

/// GDI draws hatches eight device pixels apart, one pixel wide; on paper that is 96 dpi.
constexpr double kHatchSpacing = 8 * kMillimetresPerInch / 96;

void SetColor(cairo_t* cr, COLORREF color, std::uint8_t alpha = 255)
{
    cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                          alpha / 255.0);
}

/// Farther than any page reaches, yet near enough for Cairo's fixed-point numbers at every resolution.
constexpr double kFarthest = 20'000;

CPointF Near(CPointF point)
{
    const auto clamp = [](double value) { return std::isfinite(value) ? std::clamp(value, -kFarthest, kFarthest) : 0; };
    return {clamp(point.x), clamp(point.y)};
}

void AddPath(cairo_t* cr, const CMetaPath& path)
{
    cairo_new_path(cr);
    std::vector<CPointF> points = path.GetPoints();
    for (CPointF& point : points)
        point = Near(point);
    std::size_t next = 0;
    for (const CMetaPath::Op op : path.GetOps())
    {
        switch (op)
        {
        case CMetaPath::Op::Move:
            cairo_move_to(cr, points[next].x, points[next].y);
            ++next;
            break;
        case CMetaPath::Op::Line:
            cairo_line_to(cr, points[next].x, points[next].y);
            ++next;
            break;
        case CMetaPath::Op::Curve:
            cairo_curve_to(cr, points[next].x, points[next].y, points[next + 1].x, points[next + 1].y,
                           points[next + 2].x, points[next + 2].y);
            next += 3;
            break;
        case CMetaPath::Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

/// A surface over the image's own pixels, which must outlive it.
cairo_surface_t* WrapImage(const CMetaImage& image)
{
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
        image.width, image.height, image.width * 4);
}

void DrawHatch(cairo_t* cr, int hatch, double left, double top, double right, double bottom)
{
    const double size = std::max(right - left, bottom - top);
    const auto lines = [&](double dx, double dy)
    {
        // Lines through the whole area, at the same places on every shape.
        // Counted in whole steps, which a sum of steps from each shape's own start would miss by its rounding.
        const double first = dx == 0 ? left : dy == 0 ? top : left - size;
        const double last = dx == 0 ? right : dy == 0 ? bottom : right + size;
        for (auto step = static_cast<std::int64_t>(std::floor(first / kHatchSpacing));
             static_cast<double>(step) * kHatchSpacing <= last; ++step)
        {
            const double at = static_cast<double>(step) * kHatchSpacing;
            if (dx == 0)
                cairo_move_to(cr, at, top), cairo_line_to(cr, at, bottom);
            else if (dy == 0)
                cairo_move_to(cr, left, at), cairo_line_to(cr, right, at);
            else
                cairo_move_to(cr, at, top), cairo_line_to(cr, at + dx * size * 2, top + dy * size * 2);
        }
    };
    switch (hatch)
    {
    case 0:
        lines(1, 0);
        break;
    case 1:
        lines(0, 1);
        break;
    case 2:
        lines(1, 1);
        break;
    case 3:
        lines(-1, 1);
        break;
    case 4:
        lines(1, 0), lines(0, 1);
        break;
    default:
        lines(1, 1), lines(-1, 1);
    }
    cairo_set_line_width(cr, kMillimetresPerInch / 96);
    cairo_stroke(cr);
}
} // namespace

struct CCairoBackend::CState
{
    CState(double dpi, bool isTransparent) : resolution(dpi), transparent(isTransparent) {}

    double resolution;
    bool transparent;
    CRaster raster;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    CTextLayout text;

    void Release()
    {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
    }
    ~CState() { Release(); }

    /// One output pixel, in millimetres.
    double Pixel() const { return kMillimetresPerInch / resolution; }
};

CCairoBackend::CCairoBackend(double resolution, bool transparent)
    : m_pState(std::make_unique<CState>(resolution, transparent))
{
}

CCairoBackend::~CCairoBackend() = default;

void CCairoBackend::BeginPage(double width, double height)
{
    CState& state = *m_pState;
    state.Release();
    const double pixelsPerMm = state.resolution / kMillimetresPerInch;
    const double pixelsX = std::ceil(width * pixelsPerMm - 1e-6), pixelsY = std::ceil(height * pixelsPerMm - 1e-6);
    if (!(pixelsX >= 1 && pixelsY >= 1 && pixelsX * pixelsY <= double(kLargestRaster) && pixelsX < 1 << 15 &&
          pixelsY < 1 << 15))
        throw CException(Format(u"A picture of %.0f × %.0f pixels is too large to be made.", pixelsX, pixelsY));

    state.raster = {static_cast<std::int32_t>(pixelsX), static_cast<std::int32_t>(pixelsY), state.resolution, {}};
    state.raster.pixels.assign(static_cast<std::size_t>(pixelsX * pixelsY), state.transparent ? 0 : 0xFFFFFFFF);
    state.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(state.raster.pixels.data()),
                                                        CAIRO_FORMAT_ARGB32, state.raster.width, state.raster.height,
                                                        state.raster.width * 4);
    state.cr = cairo_create(state.surface);
    if (cairo_status(state.cr) != CAIRO_STATUS_SUCCESS)
        throw CException(u"The picture cannot be drawn: out of memory.");
    cairo_scale(state.cr, pixelsPerMm, pixelsPerMm);
}

void CCairoBackend::SetClip(std::span<const CMetaPath> clip)
{
    cairo_t* cr = m_pState->cr;
    cairo_reset_clip(cr);
    for (const CMetaPath& path : clip)
    {
        AddPath(cr, path);
        cairo_clip(cr);
    }
}

void CCairoBackend::Fill(const CMetaPath& path, const CFillStyle& style)
{
    cairo_t* cr = m_pState->cr;
    AddPath(cr, path);
    switch (style.kind)
    {
    case CFillStyle::Kind::Solid:
        SetColor(cr, style.color, style.alpha);
        cairo_fill(cr);
        break;
    case CFillStyle::Kind::Hatch:
    {
        cairo_save(cr);
        // Hatch lines are needed only where the shape can be seen, however far a damaged one reaches.
        cairo_clip(cr);
        double left, top, right, bottom;
        cairo_clip_extents(cr, &left, &top, &right, &bottom);
        if (style.background)
        {
            SetColor(cr, *style.background);
            cairo_paint(cr);
        }
        SetColor(cr, style.color);
        DrawHatch(cr, style.hatch, left, top, right, bottom);
        cairo_restore(cr);
        break;
    }
    case CFillStyle::Kind::Pattern:
    {
        cairo_surface_t* tile = WrapImage(*style.pattern);
        FillWithPattern(cr, tile, style.patternPixel);
        cairo_surface_destroy(tile);
        break;
    }
    }
}

void CCairoBackend::Stroke(const CMetaPath& path, const CStrokeStyle& style)
{
    cairo_t* cr = m_pState->cr;
    AddPath(cr, path);
    SetColor(cr, style.color);
    // No line is thinner than a pixel, or it would vanish.
    cairo_set_line_width(cr, std::max(style.width, m_pState->Pixel()));
    // Dashes along a line that reaches far beyond the page would take forever to cut: such a line is drawn whole.
    const std::array<double, 4> bounds = path.GetBounds();
    const double reach = std::max(bounds[2] - bounds[0], bounds[3] - bounds[1]);
    const double shortest = style.dashes.empty() ? 0 : *std::min_element(style.dashes.begin(), style.dashes.end());
    if (shortest > 0 && reach / shortest < kMostDashes)
        cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), 0);
    cairo_set_line_cap(cr, style.cap == CStrokeStyle::Cap::Round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == CStrokeStyle::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == CStrokeStyle::Join::Round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == CStrokeStyle::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                      : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, style.miterLimit);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

CTextMetrics CCairoBackend::MeasureText(const CFontSpec& font, CStringView text)
{
    return m_pState->text.Measure(font, text);
}

void CCairoBackend::DrawText(const CTextRun& run)
{
    CState& state = *m_pState;
    cairo_t* cr = state.cr;
    const CTextMetrics natural = state.text.Measure(run.font, run.text);
    PangoLayout* layout = state.text.Prepare(run.font, run.text);
    // The metafile says how wide the text is; the font that draws it may be a little wider or narrower.
    double stretch = run.xScale;
    if (!run.positions.empty() && natural.width > 0 && run.width > 0)
        stretch *= std::clamp(run.width / natural.width, 0.5, 2.0);

    const CPointF origin = Near(run.origin);
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, -run.angle * std::numbers::pi / 180);
    cairo_scale(cr, stretch, 1);
    cairo_translate(cr, 0, -state.text.GetBaseline());
    cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
    SetColor(cr, run.color);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

void CCairoBackend::DrawImage(const CMetaImage& image, const CAffine& placement)
{
    cairo_t* cr = m_pState->cr;
    const double determinant = placement.Determinant();
    if (image.width <= 0 || image.height <= 0 || !std::isfinite(determinant) || determinant == 0 ||
        std::abs(placement.dx) > kFarthest || std::abs(placement.dy) > kFarthest)
        return;
    cairo_save(cr);
    cairo_matrix_t matrix{placement.xx, placement.yx, placement.xy, placement.yy, placement.dx, placement.dy};
    cairo_transform(cr, &matrix);
    cairo_surface_t* surface = WrapImage(image);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Enlarged a lot, a picture is mostly bars and edges, as barcodes are: it keeps them sharp.
    const double pixelsPerImagePixel = std::sqrt(std::abs(placement.Determinant())) / m_pState->Pixel();
    cairo_pattern_set_filter(cairo_get_source(cr), pixelsPerImagePixel >= 3 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_surface_destroy(surface);
    cairo_restore(cr);
}

void CCairoBackend::EndPage()
{
    if (m_pState->surface)
        cairo_surface_flush(m_pState->surface);
    m_pState->Release();
}

CRaster CCairoBackend::TakeRaster()
{
    m_pState->Release();
    return std::move(m_pState->raster);
}
