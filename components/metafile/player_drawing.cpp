// Lines, shapes and paths.
#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace
{
/// How far a Bézier's control points lie along the tangent for a quarter circle.
constexpr double kQuarterArc = 0.5522847498;

// The sum is made in doubles, so it cannot overflow, and an odd size keeps its half: sides at 0
// and 5 give 2.5.
CPointF Middle(const RECT& box)
{
    return {(double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2};
}
} // namespace

// Turns the selected pen into a stroke in page units, none when there is no pen or a null one. It
// reads the mapping and miter limit at the time of drawing, so the result must not be kept across
// records that change them.
std::optional<CStrokeStyle> CPlayback::MakeStroke() const
{
    const auto* pen = m_state.pen ? std::get_if<CGdiPen>(m_state.pen.get()) : nullptr;
    if (!pen || (pen->style & PenStyle::StyleMask) == PenStyle::Null)
        return std::nullopt;
    CStrokeStyle stroke;
    stroke.color = pen->color;
    // The size of one device pixel on the page: 320 mm over 1280 pixels gives 0.25.
    const double pixel = m_header.deviceWidthMm / m_header.deviceWidth;
    const bool isCosmetic = pen->width <= 0;
    stroke.width = isCosmetic ? pixel : pen->width * LogicalToPageScale();
    // The predefined patterns count in pixels for a cosmetic pen and in pen widths for any other.
    // With a pixel of 0.25, a cosmetic dash of 18 and 6 becomes 4.5 and 1.5.
    const double unit = isCosmetic ? pixel : stroke.width;
    const auto dashes = [&](std::initializer_list<double> lengths)
    {
        for (const double length : lengths)
            stroke.dashes.push_back(length * unit);
    };
    switch (pen->style & PenStyle::StyleMask)
    {
    case PenStyle::Dash:
        isCosmetic ? dashes({18, 6}) : dashes({3, 1});
        break;
    case PenStyle::Dot:
    case PenStyle::Alternate:
        isCosmetic ? dashes({3, 3}) : dashes({1, 1});
        break;
    case PenStyle::DashDot:
        isCosmetic ? dashes({9, 6, 3, 6}) : dashes({3, 1, 1, 1});
        break;
    case PenStyle::DashDotDot:
        isCosmetic ? dashes({9, 3, 3, 3, 3, 3}) : dashes({3, 1, 1, 1, 1, 1});
        break;
    // The pen's own lengths are not multiples of its width: they are pixels for a cosmetic pen and
    // logical units for the rest.
    case PenStyle::UserStyle:
        for (const double length : pen->userDashes)
            stroke.dashes.push_back(length * (isCosmetic ? pixel : LogicalToPageScale()));
        break;
    }
    // A pattern without any positive length could never advance along the line, so it becomes a
    // solid stroke.
    if (std::all_of(stroke.dashes.begin(), stroke.dashes.end(), [](double length) { return length <= 0; }))
        stroke.dashes.clear();
    // Other pens keep the default cap and join of CStrokeStyle.
    if (pen->style & PenStyle::Geometric)
    {
        const std::uint32_t cap = pen->style & PenStyle::EndCapMask, join = pen->style & PenStyle::JoinMask;
        stroke.cap = cap == PenStyle::EndCapSquare ? CStrokeStyle::Cap::Square
                     : cap == PenStyle::EndCapFlat ? CStrokeStyle::Cap::Flat
                                                   : CStrokeStyle::Cap::Round;
        stroke.join = join == PenStyle::JoinBevel   ? CStrokeStyle::Join::Bevel
                      : join == PenStyle::JoinMiter ? CStrokeStyle::Join::Miter
                                                    : CStrokeStyle::Join::Round;
    }
    stroke.miterLimit = m_state.miterLimit;
    return stroke;
}

// Fills any path, not just a rectangle, with a plain colour; the selected brush plays no part.
void CPlayback::FillRect(const CMetaPath& path, COLORREF color)
{
    ApplyClip();
    m_backend.Fill(path, CFillStyle{.color = color});
}

std::optional<CFillStyle> CPlayback::MakeFill(const CGdiBrush& brush) const
{
    CFillStyle fill;
    fill.color = brush.color;
    switch (brush.style)
    {
    case BrushStyle::Null:
        return std::nullopt;
    case BrushStyle::Hatched:
        fill.kind = CFillStyle::Kind::Hatch;
        fill.hatch = static_cast<int>(brush.hatch);
        // In transparent mode the background is left unset, so only the hatch lines are painted.
        if (m_state.bkMode == kOpaqueBackground)
            fill.background = m_state.bkColor;
        break;
    case BrushStyle::Pattern:
    case BrushStyle::DIBPattern:
    case BrushStyle::DIBPatternPt:
        if (!brush.pattern)
            return std::nullopt;
        fill.kind = CFillStyle::Kind::Pattern;
        fill.pattern = brush.pattern;
        // Pattern pixels are sized as device pixels, whatever the logical mapping is.
        fill.patternPixel = m_header.deviceWidthMm / m_header.deviceWidth;
        break;
    }
    return fill;
}

void CPlayback::FillWith(const CMetaPath& path, const CGdiBrush& brush)
{
    const std::optional<CFillStyle> fill = MakeFill(brush);
    if (!fill)
        return;
    ApplyClip();
    m_backend.Fill(path, *fill);
}

// Expects a path already on the page. The fill rule is taken from the state here, overwriting what
// the caller set. The fill goes first so that the outline, which straddles the edge, is not half
// covered by it.
void CPlayback::FillAndStroke(CMetaPath path, bool fill, bool stroke)
{
    if (path.IsEmpty())
        return;
    path.evenOdd = m_state.polyFillMode != kWindingFill;
    // std::get throws if the slot holds something other than a brush, so selection must keep each
    // kind of object in its own slot.
    if (fill && m_state.brush)
        FillWith(path, std::get<CGdiBrush>(*m_state.brush));
    if (const std::optional<CStrokeStyle> style = stroke ? MakeStroke() : std::nullopt)
    {
        ApplyClip();
        m_backend.Stroke(path, *style);
    }
}

// Maps all four corners one by one, because under a rotating or shearing transform the result is a
// parallelogram that two corners could not describe.
CMetaPath CPlayback::RectPath(const RECT& box) const
{
    CMetaPath path;
    path.MoveTo(ToPage(POINT{box.left, box.top}));
    path.LineTo(ToPage(POINT{box.right, box.top}));
    path.LineTo(ToPage(POINT{box.right, box.bottom}));
    path.LineTo(ToPage(POINT{box.left, box.bottom}));
    path.Close();
    return path;
}

// Adds an elliptic arc as Bézier pieces of at most a quarter turn each. Angles are in radians, and
// a negative sweep runs clockwise in logical space with y downwards. Points are computed in
// logical units and mapped one by one, so rotation and shear carry over to the curve.
void CPlayback::AddLogicalArc(CMetaPath& path, CPointF centre, double rx, double ry, double start, double sweep,
                              bool lineToStart)
{
    // Angles grow counter-clockwise as seen on the page, where y grows downwards.
    const auto at = [&](double angle) {
        return CPointF{centre.x + rx * std::cos(angle), centre.y - ry * std::sin(angle)};
    };
    // More than a full turn draws nothing more.
    sweep = std::isfinite(sweep) ? std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi) : 0;
    // The small subtraction keeps a quarter turn with rounding noise from being split in two, and
    // the lower bound of one avoids dividing by zero for an empty sweep. A sweep of 135 degrees
    // gives 1.5, so two pieces of 67.5.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // The length of the control handles for a unit circle. A quarter turn gives 4/3 * tan(22.5°),
    // about 0.5523, which matches kQuarterArc. Its sign follows the sweep, so the handles point
    // the right way for both directions.
    const double handle = 4.0 / 3 * std::tan(step / 4);
    const CPointF first = at(start);
    // An empty path always starts at the arc. A path with content gets a joining line only on
    // request; otherwise the first curve simply goes on from the path's end, so the caller must
    // have brought it there.
    if (lineToStart || path.IsEmpty())
        lineToStart && !path.IsEmpty() ? path.LineTo(ToPage(first)) : path.MoveTo(ToPage(first));
    for (int i = 0; i < pieces; ++i)
    {
        const double a = start + i * step, b = a + step;
        const CPointF p0 = at(a), p3 = at(b);
        // The tangent at an angle is (-rx sin, -ry cos) because y is flipped. The first control
        // point goes forward along it from the start, the second goes back from the end.
        const CPointF p1{p0.x - handle * rx * std::sin(a), p0.y - handle * ry * std::cos(a)};
        const CPointF p2{p3.x + handle * rx * std::sin(b), p3.y + handle * ry * std::cos(b)};
        path.CurveTo(ToPage(p1), ToPage(p2), ToPage(p3));
    }
}

// The start and end points need not lie on the ellipse; only their directions from the centre
// count. A box without width or height adds nothing to the path.
void CPlayback::AddArc(CMetaPath& path, const RECT& given, POINT startPoint, POINT endPoint, bool lineToStart)
{
    const RECT box = Normalise(given);
    const CPointF centre = Middle(box);
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    if (rx <= 0 || ry <= 0)
        return;
    // Dividing by the radii gives the angle that AddLogicalArc expects, not the one seen on a
    // flattened ellipse. In a box of 200 by 100, the corner (200, 0) gives 45 degrees, though it
    // is seen at about 27 from the centre.
    const auto angleOf = [&](POINT point) { return std::atan2(-(point.y - centre.y) / ry, (point.x - centre.x) / rx); };
    const double start = angleOf(startPoint);
    double sweep = angleOf(endPoint) - start;
    // The direction is that of the device: a mapping that turns the y axis over turns it too.
    const bool clockwise = (m_state.arcDirection == 2) != (m_transform.Determinant() < 0);
    // The difference of two atan2 results may have the wrong sign for the direction, so a full
    // turn is added or taken away. From 90 to 0 degrees counter-clockwise, -90 becomes 270. Equal
    // angles become a full turn, which draws the whole ellipse.
    if (clockwise)
        sweep = sweep >= 0 ? sweep - 2 * std::numbers::pi : sweep;
    else
        sweep = sweep <= 0 ? sweep + 2 * std::numbers::pi : sweep;
    AddLogicalArc(path, centre, rx, ry, start, sweep, lineToStart);
}

// Four quarter curves that start at the right and pass through the bottom, left and top in logical
// units. Control points are mapped along with the others, so a rotated mapping gives a rotated
// ellipse.
CMetaPath CPlayback::EllipsePath(const RECT& given) const
{
    const RECT box = Normalise(given);
    const CPointF c = Middle(box);
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    const double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    const auto p = [&](double x, double y) { return ToPage(CPointF{x, y}); };
    CMetaPath path;
    path.MoveTo(p(c.x + rx, c.y));
    path.CurveTo(p(c.x + rx, c.y + ky), p(c.x + kx, c.y + ry), p(c.x, c.y + ry));
    path.CurveTo(p(c.x - kx, c.y + ry), p(c.x - rx, c.y + ky), p(c.x - rx, c.y));
    path.CurveTo(p(c.x - rx, c.y - ky), p(c.x - kx, c.y - ry), p(c.x, c.y - ry));
    path.CurveTo(p(c.x + kx, c.y - ry), p(c.x + rx, c.y - ky), p(c.x + rx, c.y));
    path.Close();
    return path;
}

// Inside a path bracket the shape is only collected, and pen and brush are applied when the path
// is painted. The flag decides only whether the shape is filled; the caller must already have
// closed its outline.
void CPlayback::DrawShape(CMetaPath path, bool closed)
{
    if (m_bInPath)
        m_path.Append(path);
    else
        FillAndStroke(std::move(path), closed, true);
}

bool CPlayback::PlayShape(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::Rectangle:
        DrawShape(RectPath(Normalise(record.Rect(8))), true);
        return true;
    case Emr::Ellipse:
        DrawShape(EllipsePath(record.Rect(8)), true);
        return true;
    case Emr::RoundRect:
        DrawShape(RoundRectPath(Normalise(record.Rect(8)), record.I32(24), record.I32(28)), true);
        return true;
    case Emr::Arc:
    case Emr::ArcTo:
    case Emr::Chord:
    case Emr::Pie:
        PlayArc(record);
        return true;
    case Emr::AngleArc:
        PlayAngleArc(record);
        return true;
    case Emr::LineTo:
        PlayLineTo(record.Point(8));
        return true;
    case Emr::SetPixelV:
    {
        const POINT at = record.Point(8);
        // A pixel is a square of one logical unit, filled at once even inside a path bracket. The
        // mask drops the colour's top byte, which is not part of its red, green and blue.
        FillRect(RectPath({at.x, at.y, at.x + 1, at.y + 1}), record.U32(16) & 0xFFFFFF);
        return true;
    }
    case Emr::ExtFloodFill:
        PlayFloodFill(record);
        return true;
    default:
        return false;
    }
}

// The corner sizes are those of the whole corner ellipse, hence the halves. Each radius is capped
// at half the box: a corner width of 300 in a box 100 wide gives 50, and the two arcs meet. The
// box must be normalised, or the caps would turn negative.
CMetaPath CPlayback::RoundRectPath(const RECT& box, std::int32_t cornerWidth, std::int32_t cornerHeight)
{
    const double rx = std::min<double>(std::abs(double(cornerWidth)) / 2, (double(box.right) - box.left) / 2);
    const double ry = std::min<double>(std::abs(double(cornerHeight)) / 2, (double(box.bottom) - box.top) / 2);
    CMetaPath path;
    const double pi = std::numbers::pi;
    // The corners run counter-clockwise from the right edge: top right, top left, bottom left,
    // bottom right. Each later arc asks for a line to its start, which draws the straight sides,
    // and closing adds the right one. The state's arc direction has no influence here.
    AddLogicalArc(path, {box.right - rx, box.top + ry}, rx, ry, 0, pi / 2, false);
    AddLogicalArc(path, {box.left + rx, box.top + ry}, rx, ry, pi / 2, pi / 2, true);
    AddLogicalArc(path, {box.left + rx, box.bottom - ry}, rx, ry, pi, pi / 2, true);
    AddLogicalArc(path, {box.right - rx, box.bottom - ry}, rx, ry, 3 * pi / 2, pi / 2, true);
    path.Close();
    return path;
}

void CPlayback::PlayArc(const CEmfRecord& record)
{
    const RECT box = record.Rect(8);
    const POINT startPoint = record.Point(24), endPoint = record.Point(32);
    const std::uint32_t type = record.GetType();
    if (type == Emr::ArcTo)
    {
        // The arc goes on from the current position, and its end becomes the current position.
        if (m_bInPath)
            AddArc(m_path, box, startPoint, endPoint, true);
        else
        {
            CMetaPath path;
            // Seeding the path with the current position makes AddArc draw the joining line
            // instead of starting at the arc.
            path.MoveTo(ToPage(m_state.position));
            AddArc(path, box, startPoint, endPoint, true);
            FillAndStroke(std::move(path), false, true);
        }
        m_state.position = {double(endPoint.x), double(endPoint.y)};
        return;
    }
    CMetaPath path;
    AddArc(path, box, startPoint, endPoint, false);
    // The line to the centre is one side of the slice, and closing the path draws the other. A
    // chord closes straight from the arc's end to its start, and a plain arc stays open and
    // unfilled.
    if (type == Emr::Pie)
        path.LineTo(ToPage(Middle(Normalise(box))));
    const bool closed = type == Emr::Pie || type == Emr::Chord;
    if (closed)
        path.Close();
    DrawShape(std::move(path), closed);
}

void CPlayback::PlayAngleArc(const CEmfRecord& record)
{
    const POINT centre = record.Point(8);
    const double radius = record.U32(16);
    // The record gives degrees, AddLogicalArc takes radians.
    const double start = record.F32(20) * std::numbers::pi / 180, sweep = record.F32(24) * std::numbers::pi / 180;
    CMetaPath shapePath;
    CMetaPath& path = m_bInPath ? m_path : shapePath;
    // The starting point must be there before the arc is added, since an empty path would begin at
    // the arc and lose the line from the current position.
    if (path.IsEmpty())
        path.MoveTo(ToPage(m_state.position));
    AddLogicalArc(path, {double(centre.x), double(centre.y)}, radius, radius, start, sweep, true);
    // The end follows the whole sweep although the drawing stops at one turn: 450 degrees from 0
    // draws a full circle and leaves the position at 90 degrees, one radius above the centre in y.
    m_state.position = {centre.x + radius * std::cos(start + sweep), centre.y - radius * std::sin(start + sweep)};
    if (!m_bInPath)
        FillAndStroke(std::move(shapePath), false, true);
}

// Outside a path each line is stroked on its own, so consecutive lines are not joined. The current
// position moves in both cases, since later records may start from it.
void CPlayback::PlayLineTo(POINT to)
{
    if (m_bInPath)
        m_path.LineTo(ToPage(to));
    else
    {
        CMetaPath path;
        path.MoveTo(ToPage(m_state.position));
        path.LineTo(ToPage(to));
        FillAndStroke(std::move(path), false, true);
    }
    m_state.position = {double(to.x), double(to.y)};
}

void CPlayback::PlayFloodFill(const CEmfRecord& record)
{
    // With this mode the given colour is the one to be replaced; otherwise it is the border at
    // which the fill stops.
    constexpr std::uint32_t kFillSurface = 1;
    const std::optional<CFillStyle> fill = m_state.brush ? MakeFill(std::get<CGdiBrush>(*m_state.brush)) : std::nullopt;
    if (!fill)
        return;
    const CFloodFill flood{
        .at = ToPage(record.Point(8)), .color = record.U32(16) & 0xFFFFFF, .isSurface = record.U32(20) == kFillSurface};
    ApplyClip();
    m_backend.FloodFill(flood, *fill);
}

namespace
{
enum class PolyShape
{
    Bezier,
    Polygon,
    Polyline,
    BezierTo,
    PolylineTo,
    PolyPolyline,
    PolyPolygon,
    PolyDraw
};

/// What a record of the poly family draws, and whether its points are 16-bit; none for any other record.
std::optional<std::pair<PolyShape, bool>> ClassifyPoly(std::uint32_t type)
{
    // The 16-bit types follow each other in the order of their 32-bit counterparts, so one fixed
    // distance converts them: the type after PolyBezier16 becomes the type after PolyBezier.
    // PolyDraw does not fit that distance and is converted by name.
    const bool isShort = type >= Emr::PolyBezier16 && type <= Emr::PolyDraw16;
    if (isShort)
        type = type == Emr::PolyDraw16 ? Emr::PolyDraw : type - (Emr::PolyBezier16 - Emr::PolyBezier);
    switch (type)
    {
    case Emr::PolyBezier:
        return std::pair{PolyShape::Bezier, isShort};
    case Emr::Polygon:
        return std::pair{PolyShape::Polygon, isShort};
    case Emr::Polyline:
        return std::pair{PolyShape::Polyline, isShort};
    case Emr::PolyBezierTo:
        return std::pair{PolyShape::BezierTo, isShort};
    case Emr::PolylineTo:
        return std::pair{PolyShape::PolylineTo, isShort};
    case Emr::PolyPolyline:
        return std::pair{PolyShape::PolyPolyline, isShort};
    case Emr::PolyPolygon:
        return std::pair{PolyShape::PolyPolygon, isShort};
    case Emr::PolyDraw:
        return std::pair{PolyShape::PolyDraw, isShort};
    default:
        return std::nullopt;
    }
}

/// A poly record's fields: the point count of each figure, when it has several, and the points, logical pairs of
/// 16 or 32 bits.
struct CPolyRecord
{
    PolyShape shape;
    bool isShort = false;
    std::uint32_t figures = 1, total = 0;
    CByteView counts, points;

    CPolyRecord(const CEmfRecord& record, PolyShape polyShape, bool isShortPoints)
        : shape(polyShape), isShort(isShortPoints)
    {
        const bool isMulti = IsMulti();
        figures = isMulti ? record.U32(24) : 1;
        total = record.U32(isMulti ? 28 : 24);
        // With several figures the counts come before the points: three figures take 12 bytes from
        // 32, so the points start at 44. With one figure the counts are empty and the points start
        // at 28.
        const std::size_t countsAt = isMulti ? 32 : 28;
        counts = record.Span(countsAt, isMulti ? figures : 0, 4);
        points = record.Span(countsAt + counts.size(), total, PointSize());
    }

    bool IsMulti() const { return shape == PolyShape::PolyPolyline || shape == PolyShape::PolyPolygon; }
    bool IsClosed() const { return shape == PolyShape::Polygon || shape == PolyShape::PolyPolygon; }
    /// Whether the figure goes on from the current position.
    bool Continues() const
    {
        return shape == PolyShape::BezierTo || shape == PolyShape::PolylineTo || shape == PolyShape::PolyDraw;
    }
    std::size_t PointSize() const { return isShort ? 4 : 8; }

    // The index must be below the total; the callers keep to that, as nothing is checked here.
    CPointF Point(std::size_t i) const
    {
        const CByteView bytes = points.subspan(i * PointSize(), PointSize());
        return isShort ? CPointF{double(ReadLittleEndian<std::int16_t>(bytes, 0)),
                                 double(ReadLittleEndian<std::int16_t>(bytes, 2))}
                       : CPointF{double(ReadLittleEndian<std::int32_t>(bytes, 0)),
                                 double(ReadLittleEndian<std::int32_t>(bytes, 4))};
    }
};

/// Cubic segments of three points each; a free-standing curve starts at its first point.
void AddBeziers(CMetaPath& path, const CPolyRecord& poly, const CAffine& toPage)
{
    std::size_t i = 0;
    if (poly.shape == PolyShape::Bezier)
        path.MoveTo(toPage.Apply(poly.Point(i++)));
    // Points that do not fill a whole segment are ignored. A free-standing curve of six points
    // uses the first as its start and the next three as a segment, and leaves the last two.
    for (; i + 2 < poly.total; i += 3)
        path.CurveTo(toPage.Apply(poly.Point(i)), toPage.Apply(poly.Point(i + 1)), toPage.Apply(poly.Point(i + 2)));
}

/// Each point says by its kind whether it starts a figure, ends a line or is the first of a curve's three, and
/// whether the figure closes after it.
void AddPolyDraw(CMetaPath& path, const CPolyRecord& poly, CByteView kinds, const CAffine& toPage)
{
    constexpr std::uint8_t kCloseFigure = 1, kKindMask = 6, kMoveTo = 6, kBezierTo = 4;
    for (std::size_t i = 0; i < poly.total; ++i)
    {
        const std::uint8_t kind = kinds[i];
        if ((kind & kKindMask) == kMoveTo)
            path.MoveTo(toPage.Apply(poly.Point(i)));
        else if ((kind & kKindMask) == kBezierTo && i + 2 < poly.total)
        {
            path.CurveTo(toPage.Apply(poly.Point(i)), toPage.Apply(poly.Point(i + 1)), toPage.Apply(poly.Point(i + 2)));
            i += 2;
        }
        else
            path.LineTo(toPage.Apply(poly.Point(i)));
        // The index may have moved on to the curve's last point, whose flag is the one that closes
        // the figure, so the kind is read afresh here.
        if (kinds[i] & kCloseFigure)
            path.Close();
    }
}

/// Straight figures, one or one for each count.
void AddLineFigures(CMetaPath& path, const CPolyRecord& poly, const CEmfRecord& record, const CAffine& toPage)
{
    std::size_t next = 0;
    for (std::uint32_t figure = 0; figure < poly.figures; ++figure)
    {
        const std::uint32_t count =
            poly.IsMulti() ? ReadLittleEndian<std::uint32_t>(poly.counts, 4 * std::size_t{figure}) : poly.total;
        // Comparing with what is left avoids a sum that could overflow. With 10 points and 6 used,
        // a count of 5 exceeds the remaining 4 and fails. Since each accepted count fits, the
        // difference never wraps below zero.
        if (count > poly.total - next)
            record.Fail(u"more points in the figures than in the record");
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const CPointF at = toPage.Apply(poly.Point(next + i));
            // The first point opens a new figure, except in a continuing polyline, where it is
            // joined to the path's end by a line.
            i == 0 && !poly.Continues() ? path.MoveTo(at) : path.LineTo(at);
        }
        if (poly.IsClosed())
            path.Close();
        next += count;
    }
}
} // namespace

bool CPlayback::PlayPoly(const CEmfRecord& record)
{
    const std::optional<std::pair<PolyShape, bool>> kind = ClassifyPoly(record.GetType());
    if (!kind)
        return false;
    const CPolyRecord poly(record, kind->first, kind->second);
    // Without points there is no last point to move to, and the index total - 1 below would wrap
    // around.
    if (poly.total == 0)
        return true;

    // Inside a path the figure goes on from the path's end; elsewhere it is a shape of its own.
    CMetaPath shapePath;
    CMetaPath& path = m_bInPath ? m_path : shapePath;
    // Continuing shapes need a point to go on from, also when they are the first in a recorded
    // path.
    if (poly.Continues() && path.IsEmpty())
        path.MoveTo(ToPage(m_state.position));
    switch (poly.shape)
    {
    case PolyShape::Bezier:
    case PolyShape::BezierTo:
        AddBeziers(path, poly, m_transform);
        break;
    case PolyShape::PolyDraw:
        // The kinds, one byte for each point, lie right behind the points.
        AddPolyDraw(path, poly, record.Span(28 + poly.points.size(), poly.total), m_transform);
        break;
    default:
        AddLineFigures(path, poly, record, m_transform);
    }
    // Only the continuing shapes move the current position; the free-standing ones leave it where
    // it was.
    if (poly.Continues())
        m_state.position = poly.Point(poly.total - 1);
    if (!m_bInPath)
        FillAndStroke(std::move(shapePath), poly.IsClosed(), true);
    return true;
}

// A path lives in m_path from its begin record until it is painted, made into a clip, aborted or
// replaced by a new one. The flag only says whether shapes are added to it or drawn at once.
bool CPlayback::PlayPath(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::BeginPath:
        m_path = {};
        m_bInPath = true;
        return true;
    case Emr::EndPath:
        // Only the recording stops; the path is kept for a later record that paints it or clips
        // with it.
        m_bInPath = false;
        return true;
    case Emr::AbortPath:
        m_path = {};
        m_bInPath = false;
        return true;
    case Emr::CloseFigure:
        m_path.Close();
        return true;
    case Emr::FillPath:
    case Emr::StrokePath:
    case Emr::StrokeAndFillPath:
        m_bInPath = false;
        // Painting uses up the path, so a second paint record finds it empty and draws nothing.
        // Pen, brush and fill mode are those of this moment, not of the time when the shapes were
        // recorded.
        FillAndStroke(std::exchange(m_path, {}), record.GetType() != Emr::StrokePath,
                      record.GetType() != Emr::FillPath);
        return true;
    case Emr::FlattenPath:
    case Emr::WidenPath:
        return true;
    default:
        return false;
    }
}
