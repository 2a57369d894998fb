/*
 * Writes a laid-out table into the document part as a floating w:tbl, with its cells' borders,
 * shading, paddings, pictures and text. WriteTable sets position and grid, then hands each
 * arranged place to WriteCell, which sends pictures on through WriteInlinePicture and
 * WriteInlineDrawing. Elements held in a local stay open until their scope ends, so the braces
 * decide the nesting of the markup. The column widths are fetched once and shared by grid and
 * cells, and the shape counter and paragraph flag are kept in the document from one table to the
 * next.
 */
#include "components/export_assembly/docx_document.h"
#include "components/export_assembly/docx_text.h"

#include <cmath>

namespace
{
/// The thinnest and thickest borders that a reader draws, in eighths of a point.
constexpr int kThinnestBorder = 2, kThickestBorder = 96;

// Any alignment other than middle and bottom falls back to the top.
std::string_view VerticalAlignmentName(VerticalAlignment alignment)
{
    switch (alignment)
    {
    case VerticalAlignment::Middle:
        return "center";
    case VerticalAlignment::Bottom:
        return "bottom";
    default:
        return "top";
    }
}
} // namespace

void CDocxDocument::WriteTable(const CTableLayout& table)
{
    // Leaves before anything is begun, so an unwritable table adds neither page content nor an
    // anchor paragraph.
    if (!table.IsWritable())
        return;
    // A page that began with a floating table would lose its page break in some readers: a paragraph comes first.
    BeginContent();
    if (!m_bSectionHasParagraph)
        OpenAnchorParagraph();
    // A w:tbl stands beside paragraphs, not inside one, so the paragraph that holds anchored
    // shapes has to be closed before the table starts.
    CloseAnchorParagraph();
    CXmlWriter& xml = *m_pDocument;
    const std::vector<double> widths = table.GetColumnWidths();
    // Columns are converted one by one and then added, so the table's width is the sum of
    // converted columns and not a separate conversion of their total, which could round
    // differently.
    std::int64_t totalWidth = 0;
    for (const double width : widths)
        totalWidth += ScmToTwips(width);
    {
        auto element = xml.Element("w:tbl");
        {
            auto properties = xml.Element("w:tblPr");
            xml.Element("w:tblpPr")
                .Attribute("w:leftFromText", 0)
                .Attribute("w:rightFromText", 0)
                .Attribute("w:topFromText", 0)
                .Attribute("w:bottomFromText", 0)
                // The page has no margins, so that its margin's edge is the page's: Word places a table anchored to
                // either where it says, and LibreOffice one anchored to the margin, but one anchored to the page
                // below about 149 mm at the page's top.
                .Attribute("w:vertAnchor", "margin")
                .Attribute("w:horzAnchor", "page")
                .Attribute("w:tblpX", ScmToTwips(table.GetRect().left))
                .Attribute("w:tblpY", ScmToTwips(table.GetRect().top));
            xml.Element("w:tblOverlap").Attribute("w:val", "overlap");
            xml.Element("w:tblW").Attribute("w:w", totalWidth).Attribute("w:type", "dxa");
            // With the fixed layout the reader keeps the widths given here instead of fitting
            // columns to their contents.
            xml.Element("w:tblLayout").Attribute("w:type", "fixed");
            // The cells' paddings are their own; readers differ in the margins they assume without these.
            auto margins = xml.Element("w:tblCellMar");
            for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"})
                xml.Element(side).Attribute("w:w", 0).Attribute("w:type", "dxa");
        }
        {
            auto grid = xml.Element("w:tblGrid");
            // A column that converts to zero or less still gets one twip, so that every column the
            // cells span exists in the grid.
            for (const double width : widths)
                xml.Element("w:gridCol").Attribute("w:w", std::max<std::int64_t>(1, ScmToTwips(width)));
        }
        // Arrange gives the places row by row; index r is used for the table's own rows too, so
        // both lists have to run in the same order.
        const std::vector<std::vector<CPlacedCell>> rows = table.Arrange();
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            const CLayoutRow& row = table.GetRows()[r];
            auto rowElement = xml.Element("w:tr");
            {
                auto properties = xml.Element("w:trPr");
                // An exact row keeps its height whatever it holds, while "atLeast" lets it grow
                // with its content. The height is never written below one twip.
                xml.Element("w:trHeight")
                    .Attribute("w:val", std::max<std::int64_t>(1, ScmToTwips(table.GetRowHeight(row))))
                    .Attribute("w:hRule", row.isExact ? "exact" : "atLeast");
            }
            for (const CPlacedCell& place : rows[r])
                WriteCell(table, place, widths);
        }
    }
    // A paragraph keeps the next table from joining this one.
    WriteEmptyParagraph(xml);
    // The closing paragraph counts as the section's, so a second table on the same page does not
    // open another anchor paragraph first.
    m_bSectionHasParagraph = true;
}

// Writes one w:tc: properties first, then the content. The place's column plus its span must not
// exceed the number of widths, as they are read without a check. The properties follow the order
// that the schema sets, from w:tcW to w:vAlign, so a new one has to go in at its proper place.
void CDocxDocument::WriteCell(const CTableLayout&, const CPlacedCell& place, const std::vector<double>& widths)
{
    CXmlWriter& xml = *m_pDocument;
    double width = 0;
    // A cell at column 1 with a span of 2 takes widths[1] + widths[2]; the sum also limits its
    // picture further down.
    for (std::size_t c = place.column; c < place.column + place.span; ++c)
        width += widths[c];
    auto cell = xml.Element("w:tc");
    {
        auto properties = xml.Element("w:tcPr");
        xml.Element("w:tcW").Attribute("w:w", ScmToTwips(width)).Attribute("w:type", "dxa");
        if (place.span > 1)
            xml.Element("w:gridSpan").Attribute("w:val", place.span);
        // A vertically merged cell is written in every row it covers: "restart" in the first, a
        // bare w:vMerge, which means "continue", in those below.
        if (place.continuesAbove)
            xml.Element("w:vMerge");
        else if (place.rowSpan > 1)
            xml.Element("w:vMerge").Attribute("w:val", "restart");
        // A place without a cell gets only its width and merges here, and an empty paragraph
        // below. A continued place that has a cell still gets borders and shading, though not its
        // content.
        if (place.cell)
        {
            const RectRecord& rect = place.cell->rect;
            const struct
            {
                const char* name;
                double width;
                COLORREF color;
            } sides[] = {{"w:top", rect.sideWidth[kTopSide], ColorOf(rect.sideColor[kTopSide])},
                         {"w:left", rect.sideWidth[kLeftSide], ColorOf(rect.sideColor[kLeftSide])},
                         {"w:bottom", rect.sideWidth[kBottomSide], ColorOf(rect.sideColor[kBottomSide])},
                         {"w:right", rect.sideWidth[kRightSide], ColorOf(rect.sideColor[kRightSide])}};
            if (std::ranges::any_of(sides, [](const auto& side) { return side.width > 0; }))
            {
                auto borders = xml.Element("w:tcBorders");
                // The fraction is cut off before clamping: 0.5 becomes 0 and is raised to 2, 4.9
                // becomes 4, and 200 is lowered to 96. The finite test comes first because an
                // infinite width has no int value.
                for (const auto& side : sides)
                    if (side.width > 0 && std::isfinite(side.width))
                        xml.Element(side.name)
                            .Attribute("w:val", "single")
                            .Attribute("w:sz",
                                       std::clamp(static_cast<int>(side.width), kThinnestBorder, kThickestBorder))
                            .Attribute("w:space", 0)
                            .Attribute("w:color", ToHexColor(side.color));
            }
            const CFill fill = CFill::FromRecord(rect.fillType, rect.fillColor, rect.secondFillColor);
            // The shade is one flat colour, so of a gradient only the first colour is used.
            if (fill.kind != CFill::Kind::None)
                xml.Element("w:shd")
                    .Attribute("w:val", "clear")
                    .Attribute("w:color", "auto")
                    .Attribute("w:fill", ToHexColor(fill.color));
            // The order must match the names below, since both are read by the same index. Once
            // one side is positive all four are written, and a negative one becomes 0.
            const double paddings[] = {rect.cellSpacing[kTopSpacing], rect.cellSpacing[kLeftSpacing],
                                       rect.cellSpacing[kBottomSpacing], rect.cellSpacing[kRightSpacing]};
            if (std::ranges::any_of(paddings, [](double padding) { return padding > 0; }))
            {
                auto margins = xml.Element("w:tcMar");
                const char* names[] = {"w:top", "w:left", "w:bottom", "w:right"};
                for (int i = 0; i < 4; ++i)
                    xml.Element(names[i])
                        .Attribute("w:w", std::max<std::int64_t>(0, MmToTwips(paddings[i])))
                        .Attribute("w:type", "dxa");
            }
            xml.Element("w:vAlign").Attribute("w:val", VerticalAlignmentName(place.cell->alignment));
        }
    }
    // Word needs a paragraph in every cell, so this tracks whether the picture or the text has
    // supplied one.
    bool hasContent = false;
    if (place.cell && !place.continuesAbove)
    {
        if (place.cell->picture)
        {
            const std::string id = m_media.Relate(kDocumentPart, place.cell->picture->path);
            // An empty id means there is no picture to refer to, and the paragraph is not begun.
            // The id serves only for this test; WriteInlinePicture asks for its own.
            if (!id.empty())
            {
                auto paragraph = xml.Element("w:p");
                auto run = xml.Element("w:r");
                WriteInlinePicture(*place.cell->picture, ScmToEmu(width));
                hasContent = true;
            }
        }
        for (const CParagraph& paragraph : place.cell->paragraphs)
        {
            WriteParagraph(
                xml, paragraph, [this](auto address) { return RelateLink(address); },
                [this](const CInlinePicture& picture) { WriteTextPicture(picture); });
            hasContent = true;
        }
    }
    if (!hasContent)
        WriteEmptyParagraph(xml);
}

// Shrinks a picture wider than its cell and keeps its proportions; a narrower one is not enlarged.
// The caller must have a w:r open.
void CDocxDocument::WriteInlinePicture(const CCellPicture& picture, Emu widthLimit)
{
    const std::string id = m_media.Relate(kDocumentPart, picture.path);
    Emu width = MmToEmu(picture.width), height = MmToEmu(picture.height);
    // The positive width keeps the division from meeting a zero when the limit is negative.
    if (width > widthLimit && width > 0)
    {
        // The height is scaled while width still holds the old value: 1500000 by 600000 with a
        // limit of 1000000 becomes 1000000 by 400000. Swapping the two assignments would leave the
        // height unscaled.
        height = height * widthLimit / width;
        width = widthLimit;
    }
    WriteInlineDrawing(id, width, height);
}

void CDocxDocument::WriteInlineDrawing(const std::string& relationshipId, Emu width, Emu height)
{
    CXmlWriter& xml = *m_pDocument;
    auto drawing = xml.Element("w:drawing");
    auto inlined = xml.Element("wp:inline");
    xml.Element("wp:extent").Attribute("cx", std::max<Emu>(0, width)).Attribute("cy", std::max<Emu>(0, height));
    // The counter belongs to the document, so numbers go on from one drawing to the next and ids
    // taken here do not repeat.
    const std::uint32_t shape = ++m_nShapeId;
    xml.Element("wp:docPr").Attribute("id", shape).Attribute("name", "Picture " + std::to_string(shape));
    WritePicture(relationshipId, width, height, {});
}
