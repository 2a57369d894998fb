/*
 * Draws paths, text and images on a Cairo context that the caller owns. A path is first loaded by
 * SetCairoPath, which also sets the rule for filling and clipping, and is then filled, stroked or,
 * for hatches, used as a clip. The image and hatch routines restore the context's state, while
 * EnterTextRun and ShowCairoLayout leave it transformed, so their caller must save and restore
 * around them.
 */
#include "components/metafile/cairo/cairo_drawing.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/metafile/cairo/text_layout.h"
#include "components/metafile/hatch_lines.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>

namespace
{
/// More dashes than a page can show.
constexpr double kMostDashes = 1e6;

void FillWithHatch(cairo_t* cr, const CFillStyle& style, CReach reach)
{
    // The shape must already be the current path: clipping uses it up, and the restore at the end
    // lifts the clip again.
    cairo_save(cr);
    // Hatch lines are needed only where the shape can be seen, however far a damaged one reaches.
    cairo_clip(cr);
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    if (style.background)
    {
        SetCairoColor(cr, *style.background);
        cairo_paint(cr);
    }
    SetCairoColor(cr, style.color);
    SetCairoPath(cr, GetHatchLines(style.hatch, left, top, right, bottom), reach);
    cairo_set_line_width(cr, kHatchLineWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void FillWithPattern(cairo_t* cr, const CFillStyle& style)
{
    cairo_surface_t* tile = CreateCairoImage(*style.pattern);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // A pattern matrix leads from the drawing to the tile, hence the inverse: at a patternPixel of
    // 0.5 the scale is 2, and one unit of the drawing covers two tile pixels.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, 1 / style.patternPixel, 1 / style.patternPixel);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}
} // namespace

CPointF BringWithin(CPointF point, CReach reach)
{
    if (!reach)
        return point;
    // Infinity and NaN become 0, not the limit: with a reach of 20,000, a value of 25,000 gives
    // 20,000 but infinity gives 0.
    const auto clamp = [&](double value) { return std::isfinite(value) ? std::clamp(value, -*reach, *reach) : 0; };
    return {clamp(point.x), clamp(point.y)};
}

void SetCairoColor(cairo_t* cr, COLORREF color, std::uint8_t alpha)
{
    cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                          alpha / 255.0);
}

void SetCairoPath(cairo_t* cr, const CMetaPath& path, CReach reach)
{
    cairo_new_path(cr);
    const std::vector<CPointF>& points = path.GetPoints();
    const auto at = [&](std::size_t index) { return BringWithin(points[index], reach); };
    // Points are handed out in order: a move or a line takes one, a curve three, a close none. The
    // path must hold as many as its operations ask for.
    std::size_t next = 0;
    for (const CMetaPath::Op op : path.GetOps())
    {
        switch (op)
        {
        case CMetaPath::Op::Move:
        {
            const CPointF point = at(next++);
            cairo_move_to(cr, point.x, point.y);
            break;
        }
        case CMetaPath::Op::Line:
        {
            const CPointF point = at(next++);
            cairo_line_to(cr, point.x, point.y);
            break;
        }
        case CMetaPath::Op::Curve:
        {
            const CPointF control1 = at(next), control2 = at(next + 1), end = at(next + 2);
            cairo_curve_to(cr, control1.x, control1.y, control2.x, control2.y, end.x, end.y);
            next += 3;
            break;
        }
        case CMetaPath::Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void FillCairoPath(cairo_t* cr, const CMetaPath& path, const CFillStyle& style, CReach reach)
{
    SetCairoPath(cr, path, reach);
    switch (style.kind)
    {
    case CFillStyle::Kind::Solid:
        SetCairoColor(cr, style.color, style.alpha);
        cairo_fill(cr);
        break;
    case CFillStyle::Kind::Hatch:
        FillWithHatch(cr, style, reach);
        break;
    case CFillStyle::Kind::Pattern:
        FillWithPattern(cr, style);
        break;
    }
}

void StrokeCairoPath(cairo_t* cr, const CMetaPath& path, const CStrokeStyle& style, double thinnest, CReach reach)
{
    SetCairoPath(cr, path, reach);
    SetCairoColor(cr, style.color);
    cairo_set_line_width(cr, std::max(style.width, thinnest));
    // Dashes along a line that reaches far beyond the page would take forever to cut: such a line is drawn whole.
    const std::array<double, 4> bounds = path.GetBounds();
    // The larger side of the bounds stands in for the line's length. At 2,000 with a shortest dash
    // of 0.001 the quotient is 2,000,000, over the limit, so the line stays solid, as it does when
    // a dash is 0.
    const double length = std::max(bounds[2] - bounds[0], bounds[3] - bounds[1]);
    const double shortest = style.dashes.empty() ? 0 : *std::min_element(style.dashes.begin(), style.dashes.end());
    if (shortest > 0 && length / shortest < kMostDashes)
        cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), 0);
    cairo_set_line_cap(cr, style.cap == CStrokeStyle::Cap::Round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == CStrokeStyle::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == CStrokeStyle::Join::Round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == CStrokeStyle::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                      : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, style.miterLimit);
    cairo_stroke(cr);
    // No state is saved here, and FillWithHatch strokes without setting dashes, so any left behind
    // would cut up its lines.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The stretch runs along the turned baseline because the scaling follows the rotation. Cairo turns
// from x towards y, which is clockwise with y pointing down, so the minus makes a run at 90
// degrees climb the page.
void EnterTextRun(cairo_t* cr, const CTextRun& run, CPointF origin, double stretch)
{
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, -run.angle * std::numbers::pi / 180);
    cairo_scale(cr, stretch, 1);
}

void ShowCairoLayout(cairo_t* cr, CTextLayout& layout, const CFontSpec& font, CStringView text)
{
    PangoLayout* prepared = layout.Prepare(font, text);
    // Pango draws down from a layout's top left corner; this shift puts the baseline on the origin
    // instead. It comes before the scaling, so it counts in the run's units, not the layout's.
    cairo_translate(cr, 0, -layout.GetBaseline());
    cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, prepared);
}

void PaintCairoImage(cairo_t* cr, cairo_surface_t* picture, const CMetaImage& image, const CAffine& placement,
                     bool sharp, bool padded)
{
    cairo_save(cr);
    cairo_matrix_t matrix{placement.xx, placement.yx, placement.xy, placement.yy, placement.dx, placement.dy};
    cairo_transform(cr, &matrix);
    // Set after the transform, so that the picture's pixels and the rectangle below are placed by
    // the same matrix.
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), sharp ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Padding repeats the border pixels, so that smoothing does not blend the picture's edges with
    // transparency.
    if (padded)
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_restore(cr);
}
