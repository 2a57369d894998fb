/*
 * Records drawing calls into a metafile, taking page coordinates in 1/1000 mm and clamping them to
 * 32 bits. Shapes and text first select their pen, brush or font; each is created once, kept in a
 * map by its properties, and selected again only when it is not the current one. PopClip clears
 * that memory of the current selection, but not the maps.
 */
#include "engine/drawing/canvas.h"

#include "components/metafile/emf_format.h"

namespace
{
/// The recorder's sheet counts in 1/100 mm.
constexpr std::int64_t kScmPerSheetUnit = 10;
} // namespace

std::int32_t SheetUnits(std::int64_t scm)
{
    // 10 gives 1, 11 gives 2, and zero or a negative length gives 1, so a sheet is never empty.
    return ClampToInt(std::max<std::int64_t>(1, (scm + kScmPerSheetUnit - 1) / kScmPerSheetUnit));
}

CCanvas::CCanvas(const CRect& area) : m_recorder(SheetUnits(area.Width()), SheetUnits(area.Height()))
{
    // Comes before the extents, which GDI ignores in the mapping modes with a fixed scale.
    m_recorder.SetMapMode(MapMode::Anisotropic);
    // Built from the rounded sheet size, not from the area, to keep the scale at exactly 10 to 1.
    // A width of 1005 makes 101 sheet units and a window of 1010; using 1005 itself would stretch
    // the drawing slightly.
    m_recorder.SetWindowExt(ClampToInt(SheetUnits(area.Width()) * kScmPerSheetUnit),
                            ClampToInt(SheetUnits(area.Height()) * kScmPerSheetUnit));
    m_recorder.SetViewportExt(SheetUnits(area.Width()), SheetUnits(area.Height()));
    // Lets callers keep using page coordinates: the area's top left corner lands on the sheet's
    // origin.
    m_recorder.SetWindowOrg(ClampToInt(area.left), ClampToInt(area.top));
    m_recorder.SetBkMode(kTransparentBackground);
    m_recorder.SetTextAlign(TextAlign::Baseline);
    m_textAlign = TextAlign::Baseline;
}

void CCanvas::SelectPen(std::optional<CPenSpec> pen)
{
    std::uint32_t handle = StockObject::Flag | StockObject::NullPen;
    if (pen)
    {
        const auto [known, isNew] = m_mapPens.try_emplace(*pen, 0);
        if (isNew)
        {
            const std::uint32_t style = PenStyle::Geometric | PenStyle::EndCapFlat | PenStyle::JoinMiter |
                                        (pen->lineType == 1   ? PenStyle::Dot
                                         : pen->lineType == 2 ? PenStyle::Dash
                                                              : PenStyle::Solid);
            known->second = m_recorder.CreatePen(style, ClampToInt(std::max<std::int64_t>(pen->width, 1)), pen->color);
        }
        handle = known->second;
    }
    // An empty m_selectedPen differs from every handle, so the first pen, and the first after
    // PopClip, is always recorded.
    if (m_selectedPen != handle)
        m_recorder.SelectObject(handle);
    m_selectedPen = handle;
}

void CCanvas::SelectBrush(std::optional<COLORREF> color)
{
    std::uint32_t handle = StockObject::Flag | StockObject::NullBrush;
    if (color)
    {
        const auto [known, isNew] = m_mapBrushes.try_emplace(*color, 0);
        if (isNew)
            known->second = m_recorder.CreateBrush(BrushStyle::Solid, *color);
        handle = known->second;
    }
    if (m_selectedBrush != handle)
        m_recorder.SelectObject(handle);
    m_selectedBrush = handle;
}

void CCanvas::FillRect(const CRect& rect, COLORREF color)
{
    Rectangle(rect, color, std::nullopt);
}

void CCanvas::Rectangle(const CRect& rect, std::optional<COLORREF> fill, std::optional<CPenSpec> frame)
{
    SelectPen(frame);
    SelectBrush(fill);
    m_recorder.Rectangle(ToRECT(rect));
}

void CCanvas::Ellipse(const CRect& rect, std::optional<COLORREF> fill, std::optional<CPenSpec> frame)
{
    SelectPen(frame);
    SelectBrush(fill);
    m_recorder.Ellipse(ToRECT(rect));
}

void CCanvas::Line(CPoint from, CPoint to, const CPenSpec& pen)
{
    SelectPen(pen);
    m_recorder.MoveTo(ToPOINT(from));
    m_recorder.LineTo(ToPOINT(to));
}

void CCanvas::Text(CPoint reference, const LOGFONT& font, COLORREF color, CStringView text,
                   std::span<const std::int32_t> advances, std::uint32_t horizontal)
{
    if (const std::uint32_t align = TextAlign::Baseline | horizontal; align != m_textAlign)
        m_recorder.SetTextAlign(align);
    m_textAlign = TextAlign::Baseline | horizontal;
    // Fonts that differ only in a field left out here share the first one's handle. MakeLogFont
    // keeps width at 0, the character set at 1 and orientation equal to escapement, so those need
    // no place in the key.
    const std::vector<std::int32_t> key{font.lfHeight, font.lfEscapement, font.lfWeight,
                                        font.lfItalic, font.lfUnderline,  font.lfStrikeOut};
    const auto [known, isNew] = m_mapFonts.try_emplace({font.lfFaceName, key}, 0);
    if (isNew)
        known->second = m_recorder.CreateFont(font);
    if (m_selectedFont != known->second)
        m_recorder.SelectObject(known->second);
    m_selectedFont = known->second;
    if (m_textColor != color)
        m_recorder.SetTextColor(color);
    m_textColor = color;
    m_recorder.ExtTextOut(ToPOINT(reference), 0, {}, text, advances);
}

void CCanvas::Link(const CRect& area, CStringView address)
{
    m_recorder.LinkComment(ToRECT(area), address);
}

void CCanvas::Metafile(const CRect& rect, CByteView emf)
{
    m_recorder.EmbedMetafile(ToRECT(rect), emf);
}

void CCanvas::Picture(const CRect& rect, CByteView dib)
{
    m_recorder.StretchDIBits(ToRECT(rect), dib, RasterOp::SrcCopy);
}

void CCanvas::PushClip(const CRect& rect)
{
    // Saved before the clip is narrowed, so that RestoreDC brings the wider one back; nested clips
    // can only shrink.
    m_recorder.SaveDC();
    m_recorder.IntersectClipRect(ToRECT(rect));
}

void CCanvas::PopClip()
{
    // Needs a PushClip before it. If a brush chosen inside the clip were still remembered as
    // current, the next shape in that colour would skip SelectObject and be filled with the older
    // brush that the restored state brought back.
    m_recorder.RestoreDC();
    // The selections come back with the state.
    m_selectedPen.reset();
    m_selectedBrush.reset();
    m_selectedFont.reset();
    m_textColor.reset();
    m_textAlign.reset();
}
