// What the metafile player draws on.
//
// The player resolves everything that the metafile's records leave to the device (mapping modes, world transforms,
// the selected objects, text alignment, clipping) and hands a back end only finished shapes. All coordinates are
// millimetres from the top left corner of the picture's frame, with y growing downwards. A page is drawn as:
//
//     BeginPage, then any number of SetClip, Fill, Stroke, DrawText, DrawImage, AddLink and FloodFill, then EndPage.
//
// A back end may throw CException from any call; the player lets it through. To add a back end, implement the
// pure operations; MeasureText should answer the metrics that DrawText will use, since the player aligns text by it.
#pragma once

#include "platform/types.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

struct CPointF
{
    double x = 0, y = 0;
};

/// x' = xx·x + xy·y + dx, y' = yx·x + yy·y + dy.
struct CAffine
{
    double xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;

    CPointF Apply(CPointF point) const { return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy}; }
    /// This transform after `first`.
    CAffine After(const CAffine& first) const;
    double Determinant() const { return xx * yy - xy * yx; }
};

/// Figures of straight and cubic Bézier segments.
class CMetaPath
{
public:
    enum class Op : std::uint8_t
    {
        Move,
        Line,
        Curve, ///< takes three points: two control points and the end
        Close
    };

    void MoveTo(CPointF point);
    void LineTo(CPointF point);
    void CurveTo(CPointF control1, CPointF control2, CPointF end);
    void Close();
    void AddRectangle(CPointF topLeft, CPointF bottomRight);
    void Append(const CMetaPath& other);
    void Transform(const CAffine& transform);

    bool IsEmpty() const { return m_ops.empty(); }
    /// The smallest rectangle around all points, control points included: left, top, right, bottom.
    std::array<double, 4> GetBounds() const
    {
        std::array<double, 4> bounds{1e300, 1e300, -1e300, -1e300};
        for (const CPointF& point : m_points)
            bounds = {std::min(bounds[0], point.x), std::min(bounds[1], point.y), std::max(bounds[2], point.x),
                      std::max(bounds[3], point.y)};
        return m_points.empty() ? std::array<double, 4>{} : bounds;
    }
    const std::vector<Op>& GetOps() const { return m_ops; }
    const std::vector<CPointF>& GetPoints() const { return m_points; }

    /// How overlapping figures fill: the even-odd rule, or the nonzero winding rule.
    bool evenOdd = true;

private:
    std::vector<Op> m_ops;
    std::vector<CPointF> m_points;
};

/// The most pixels each way of a picture that the player hands to a back end. Drawing surfaces take no more than
/// 32 767, and fail on pictures near that size that they draw reduced.
constexpr std::int32_t kLargestImageSide = 16384;

/// Pixels as 32-bit values 0xAARRGGBB with premultiplied alpha, rows from the top.
struct CMetaImage
{
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct CFillStyle
{
    enum class Kind
    {
        Solid,
        Hatch,  ///< lines of `hatch` (the metafile's hatch style 0-5) in `color` over `background`
        Pattern ///< `pattern` tiled from the page's origin, one pixel being `patternPixel` millimetres
    };

    Kind kind = Kind::Solid;
    COLORREF color = kBlack;
    int hatch = 0;
    std::optional<COLORREF> background = {}; ///< none: the hatch's gaps are transparent
    std::shared_ptr<const CMetaImage> pattern = {};
    double patternPixel = 0.25;
    std::uint8_t alpha = 255;
};

struct CStrokeStyle
{
    enum class Cap
    {
        Round,
        Square,
        Flat
    };
    enum class Join
    {
        Round,
        Bevel,
        Miter
    };

    COLORREF color = kBlack;
    double width = 0.1;
    std::vector<double> dashes = {}; ///< lengths of dash and gap in turn; none for a solid line
    Cap cap = Cap::Round;
    Join join = Join::Round;
    double miterLimit = 10;
};

struct CFontSpec
{
    CString family;
    double size = 3.5; ///< the em height in millimetres
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;

    bool operator==(const CFontSpec&) const = default;
};

/// Characters that are one glyph each, whatever stands beside them: Latin, Greek and Cyrillic without combining
/// marks, and the Chinese and Japanese ideographs, kana and punctuation. A text of them may be placed a character at a
/// time; any other takes part in shaping, and is set as a whole.
constexpr bool IsStandAlone(char16_t unit)
{
    return (unit >= 0x20 && unit < 0x7F) || (unit >= 0xA0 && unit < 0x0250) || (unit >= 0x0370 && unit < 0x0483) ||
           (unit >= 0x048A && unit < 0x0530) || (unit >= 0x2010 && unit < 0x2070) ||
           (unit >= 0x3000 && unit < 0x3100) || (unit >= 0x4E00 && unit < 0xA000) || (unit >= 0xFF01 && unit < 0xFF61);
}

struct CTextMetrics
{
    double width = 0, ascent = 0, descent = 0; ///< in millimetres
};

/// A glyph that a metafile names by its index in the font that a text's spec selects, as programs that shape their
/// texts themselves record them.
struct CRunGlyph
{
    std::uint32_t index = 0;
    char32_t character = 0; ///< that the glyph stands for, by the font's own map of characters; 0 for none
    double advance = 0;     ///< the font's own, in millimetres
};

struct CTextRun
{
    CString text;
    CFontSpec font;
    COLORREF color = kBlack;
    CPointF origin;    ///< on the baseline, where the first character starts
    double angle = 0;  ///< of the baseline, in degrees counter-clockwise as seen on the page
    double xScale = 1; ///< a font that the metafile made narrower or wider than usual
    /// The start of each character along the baseline, measured from the origin; empty for the font's own
    /// advances. `width` is where the last character ends.
    std::vector<double> positions;
    double width = 0;
    /// For a text given as glyphs: the glyphs, each at its position, and `text` the characters that those of them
    /// which the font maps stand for.
    std::vector<CRunGlyph> glyphs;

    /// Whether the text that the glyphs stand for is all there: each maps to its character.
    bool MapsEveryGlyph() const
    {
        return std::ranges::all_of(glyphs, [](const CRunGlyph& glyph) { return glyph.character != 0; });
    }

    /// How much wider than the font draws it the run is shown: its scale, and where the metafile places each
    /// character, the width it gives against the font's `naturalWidth`, held between half and double.
    double GetStretch(double naturalWidth) const
    {
        if (positions.empty() || !(naturalWidth > 0) || !(width > 0))
            return xScale;
        return xScale * std::clamp(width / naturalWidth, 0.5, 2.0);
    }

    /// The point by which the metafile placed the text: its start, middle or end. Devices that set text in widths
    /// of their own keep that point where it is.
    enum class Anchor
    {
        Start,
        Middle,
        End
    } anchor = Anchor::Start;
};

/// A fill of the area around a point that the page's pixels bound.
struct CFloodFill
{
    CPointF at;
    COLORREF color = kBlack;
    /// True: the area is every pixel of `color` that joins the point; false: every pixel up to a border of `color`.
    bool isSurface = false;
};

class IMetafileBackend
{
public:
    virtual ~IMetafileBackend() = default;

    virtual void BeginPage(double width, double height) = 0;
    /// Everything after this is drawn only inside all of the paths; none is no clipping at all.
    virtual void SetClip(std::span<const CMetaPath> clip) = 0;
    virtual void Fill(const CMetaPath& path, const CFillStyle& style) = 0;
    virtual void Stroke(const CMetaPath& path, const CStrokeStyle& style) = 0;
    virtual CTextMetrics MeasureText(const CFontSpec& font, CStringView text) = 0;
    virtual void DrawText(const CTextRun& run) = 0;
    /// The glyphs of the font that the description selects, by their indices: what each stands for and how far it
    /// advances. Back ends that know no fonts know neither.
    virtual std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& /*font*/, std::span<const std::uint16_t> indices)
    {
        std::vector<CRunGlyph> glyphs;
        for (const std::uint16_t index : indices)
            glyphs.push_back({index, 0, 0});
        return glyphs;
    }
    /// `placement` maps the image's pixel grid (0..width, 0..height) onto the page.
    virtual void DrawImage(const CMetaImage& image, const CAffine& placement) = 0;
    /// The area (left, top, right, bottom) leads to the address. Back ends that hold no links leave it.
    virtual void AddLink(const std::array<double, 4>& /*area*/, CStringView /*address*/) {}
    /// Fills the area that the page's pixels bound around a point, inside the clip. Back ends that do not keep the
    /// page's pixels cannot find the area and leave it.
    virtual void FloodFill(const CFloodFill& /*flood*/, const CFillStyle& /*style*/) {}
    virtual void EndPage() = 0;
};
