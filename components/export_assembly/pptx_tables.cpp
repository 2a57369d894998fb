/*
 * Puts a laid-out table on the slide in progress as a DrawingML graphic frame. WriteTable converts
 * the column widths and row heights, then writes the frame, the column grid and the rows that the
 * layout arranges; for each grid column of a row it has WriteCell add a cell with text, margins,
 * borders and fill. Both write through the same slide writer, so the order of the statements is
 * the order of the markup.
 */
#include "components/export_assembly/pptx_presentation.h"

#include <cmath>

namespace
{
constexpr std::string_view kTableUri = "http://schemas.openxmlformats.org/drawingml/2006/table";
} // namespace

void CPptxPresentation::WriteTable(const CTableLayout& table)
{
    if (!table.IsWritable())
        return;
    CXmlWriter& xml = Slide();
    const std::vector<double> widths = table.GetColumnWidths();
    // Columns and rows are converted one by one and then summed, so that the frame is as large as
    // the grid's own numbers add up to, apart from the floor of 1 below.
    Emu width = 0, height = 0;
    for (const double column : widths)
        width += ToEmu(column);
    for (const CLayoutRow& row : table.GetRows())
        height += ToEmu(table.GetRowHeight(row));

    auto frame = xml.Element("p:graphicFrame");
    WriteNames("p:nvGraphicFramePr", "p:cNvGraphicFramePr", "Table");
    WriteTransform(xml, {ToEmu(table.GetRect().left), ToEmu(table.GetRect().top), width, height}, "p:xfrm");
    auto graphic = xml.Element("a:graphic");
    auto data = xml.Element("a:graphicData");
    data.Attribute("uri", kTableUri);
    auto element = xml.Element("a:tbl");
    xml.Element("a:tblPr").Attribute("firstRow", 0).Attribute("bandRow", 0);
    {
        auto grid = xml.Element("a:tblGrid");
        for (const double column : widths)
            xml.Element("a:gridCol").Attribute("w", std::max<Emu>(1, ToEmu(column)));
    }
    const std::vector<std::vector<CPlacedCell>> rows = table.Arrange();
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        auto row = xml.Element("a:tr");
        row.Attribute("h", std::max<Emu>(1, ToEmu(table.GetRowHeight(table.GetRows()[r]))));
        // A presentation's row has a cell for every column: those that a span covers are merged away.
        for (const CPlacedCell& place : rows[r])
            for (std::size_t covered = 0; covered < place.span; ++covered)
                WriteCell(table, covered == 0 ? &place : nullptr, covered > 0, place.continuesAbove);
    }
}

// A null place is a column that a span covers. A cell spanning three columns thus makes three
// calls: the first with gridSpan 3, the other two with hMerge, and vMerge on all three if the cell
// continues one from above.
void CPptxPresentation::WriteCell(const CTableLayout&, const CPlacedCell* place, bool mergedLeft, bool mergedAbove)
{
    CXmlWriter& xml = Slide();
    auto cell = xml.Element("a:tc");
    if (place && place->span > 1)
        cell.Attribute("gridSpan", place->span);
    if (place && place->rowSpan > 1)
        cell.Attribute("rowSpan", place->rowSpan);
    if (mergedLeft)
        cell.Attribute("hMerge", 1);
    if (mergedAbove)
        cell.Attribute("vMerge", 1);

    const CLayoutCell* content = place && !mergedAbove ? place->cell : nullptr;
    static const std::vector<CParagraph> kNoParagraphs;
    WriteTextBody("a:txBody", content ? content->paragraphs : kNoParagraphs, true,
                  content ? content->alignment : VerticalAlignment::Top);

    auto properties = xml.Element("a:tcPr");
    // Unlike content, rect stays set for a cell that continues one above: text and picture go into
    // the top cell only, while margins, borders and fill are given again here.
    const RectRecord* rect = place && place->cell ? &place->cell->rect : nullptr;
    const auto margin = [this](double spacing) { return std::isfinite(spacing) && spacing > 0 ? ToEmu(spacing) : 0; };
    properties.Attribute("marL", rect ? margin(rect->cellSpacing[kLeftSpacing]) : 0)
        .Attribute("marR", rect ? margin(rect->cellSpacing[kRightSpacing]) : 0)
        .Attribute("marT", rect ? margin(rect->cellSpacing[kTopSpacing]) : 0)
        .Attribute("marB", rect ? margin(rect->cellSpacing[kBottomSpacing]) : 0)
        .Attribute("anchor", AnchorName(content ? content->alignment : VerticalAlignment::Top));
    const auto border = [rect](double widthEmu, COLORREF color)
    {
        // The cap comes before the cast, as a huge double would not fit the integer; the mask
        // leaves the 24 colour bits of the COLORREF.
        return rect && std::isfinite(widthEmu) && widthEmu > 0
                   ? COutline{static_cast<Emu>(std::min(widthEmu, 2e7)), color & 0xFFFFFF}
                   : COutline{};
    };
    // The schema wants the lines in this order, left, right, top, bottom, and the fill after them.
    WriteOutline(xml, border(rect ? rect->sideWidth[kLeftSide] : 0, rect ? rect->sideColor[kLeftSide] : 0), "a:lnL");
    WriteOutline(xml, border(rect ? rect->sideWidth[kRightSide] : 0, rect ? rect->sideColor[kRightSide] : 0), "a:lnR");
    WriteOutline(xml, border(rect ? rect->sideWidth[kTopSide] : 0, rect ? rect->sideColor[kTopSide] : 0), "a:lnT");
    WriteOutline(xml, border(rect ? rect->sideWidth[kBottomSide] : 0, rect ? rect->sideColor[kBottomSide] : 0),
                 "a:lnB");
    const std::string picture =
        content && content->picture ? m_media.Relate(m_sSlidePart, content->picture->path) : std::string();
    // If Relate gives an empty id, the cell falls back to its colour fill.
    if (!picture.empty())
        WritePictureFill(xml, "a:blipFill", picture);
    else if (rect)
        WriteFill(xml, CFill::FromRecord(rect->fillType, rect->fillColor, rect->secondFillColor));
    else
        WriteFill(xml, {});
}
