// The painter's sheet: a metafile recorder in 1/1000 mm that keeps its pens, brushes and fonts for reuse.
#pragma once

#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"

#include <map>
#include <optional>

struct CPenSpec
{
    std::int64_t width = 0; ///< 1/1000 mm
    COLORREF color = kBlack;
    int lineType = 0; ///< 1 dotted, 2 dashed, anything else solid

    auto operator<=>(const CPenSpec&) const = default;
};

/// A length of the page in the units of a sheet's size: 1/100 mm, rounded up, at least one.
std::int32_t SheetUnits(std::int64_t scm);

class CCanvas
{
public:
    /// The sheet covers `area`, in 1/1000 mm of the page.
    explicit CCanvas(const CRect& area);

    void FillRect(const CRect& rect, COLORREF color);
    void Line(CPoint from, CPoint to, const CPenSpec& pen);
    void Rectangle(const CRect& rect, std::optional<COLORREF> fill, std::optional<CPenSpec> frame);
    void Ellipse(const CRect& rect, std::optional<COLORREF> fill, std::optional<CPenSpec> frame);

    /// Text on its baseline from `reference`, one advance per UTF-16 unit. With `horizontal` TextAlign::Right or
    /// TextAlign::Center the reference is where the text ends or its middle, so that devices that set text in
    /// their own widths keep it aligned.
    void Text(CPoint reference, const LOGFONT& font, COLORREF color, CStringView text,
              std::span<const std::int32_t> advances, std::uint32_t horizontal = 0);

    /// The area leads to the address, where the format of the page can say so.
    void Link(const CRect& area, CStringView address);

    /// A packed bitmap, stretched over the rectangle.
    void Picture(const CRect& rect, CByteView dib);

    /// An enhanced metafile, its frame stretched over the rectangle and clipped to it. Throws CMetafileError for
    /// a damaged one.
    void Metafile(const CRect& rect, CByteView emf);

    /// Until the matching PopClip, drawing stays inside the rectangle.
    void PushClip(const CRect& rect);
    void PopClip();

    CByteArray Finish() { return m_recorder.Finish(); }

private:
    void SelectPen(std::optional<CPenSpec> pen);
    void SelectBrush(std::optional<COLORREF> color);

    CEmfRecorder m_recorder;
    std::map<CPenSpec, std::uint32_t> m_mapPens;
    std::map<COLORREF, std::uint32_t> m_mapBrushes;
    std::map<std::pair<CString, std::vector<std::int32_t>>, std::uint32_t> m_mapFonts;
    std::optional<std::uint32_t> m_selectedPen, m_selectedBrush, m_selectedFont;
    std::optional<COLORREF> m_textColor;
    std::optional<std::uint32_t> m_textAlign;
};

inline POINT ToPOINT(CPoint point)
{
    return {ClampToInt(point.x), ClampToInt(point.y)};
}

inline RECT ToRECT(const CRect& rect)
{
    return {ClampToInt(rect.left), ClampToInt(rect.top), ClampToInt(rect.right), ClampToInt(rect.bottom)};
}
