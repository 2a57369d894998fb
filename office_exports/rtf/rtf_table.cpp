/*
 * Writes a report table as RTF rows. Each line of the table is read into cell records that hold
 * definition values and finished text, and WriteRow then puts out the cell texts followed by the
 * row definition. Lines must come from top to bottom: the bottom of the last line shows gaps, and
 * the start of a vertical merge is remembered for the cells beneath. A nested table gets an object
 * of its own one level deeper, and cells call back into the exporter for paragraphs, pictures and
 * RTF texts.
 */
#include "office_exports/rtf/rtf_table.h"

#include "office_exports/rtf/rtf_exporter.h"
#include "office_exports/rtf/rtf_text.h"

namespace
{
constexpr std::int64_t kThinnestBorder = 10;
constexpr std::int64_t kSpacerWidth = 10;

CRTFCellInfo MakeSpacer(std::int64_t width, int nestingLevel)
{
    return {width, CRTFParagraphFormat{.nestingLevel = nestingLevel}.Write({})};
}

CString WriteInTableKeywords(int nestingLevel)
{
    return nestingLevel > 1 ? Format(uR"(\intbl\itap%d)", nestingLevel) : CString(u"\\intbl");
}

CRTFCellInfo::CBorder ReadBorder(const CPropertyNode& frame, LPCWSTR sideName)
{
    const CPropertyNode side(frame, sideName);
    const int width = side.GetInt(u"Width.SCM", -1);
    // The mark for no border is passed on unconverted. Width 0 is a border too, and is drawn at
    // the thinnest width.
    return {width == -1 ? -1 : ToTwips(width), side.GetColor(u"Color")};
}

CRTFCellInfo ReadCell(const CPropertyNode& cell)
{
    const CPropertyNode standard(cell, kStandardProperties), own(cell, kTypeDependentProperties),
        frame(standard, u"Frame");
    CRTFCellInfo info{
        .width = ToTwips(standard.GetRect(u"Rect.SCM")).Width(),
        .verticalAlignment = standard.GetInt(u"Alignment.Vertical"),
        .rotation = own.GetInt(u"Rotation.Degrees"),
        .top = ReadBorder(frame, u"Top"),
        .left = ReadBorder(frame, u"Left"),
        .right = ReadBorder(frame, u"Right"),
        .bottom = ReadBorder(frame, u"Bottom"),
        .isVisible = cell.GetBool(u"Visible", true),
        .horizontalSpan = cell.GetInt(u"Span.Horizontal"),
        .verticalSpan = cell.GetInt(u"Span.Vertical"),
    };
    if (const int pattern = own.GetInt(u"PatternBG", -1); pattern >= CRTFShading::kPlain)
        info.shading = {standard.GetColor(u"ColorFG"), own.GetColor(u"ColorBG"), pattern};
    return info;
}

CRTFParagraphFormat ReadParagraphPlace(const CPropertyNode& cell, int nestingLevel)
{
    const CPropertyNode frame(cell, u"Standard Properties/Frame");
    return {.leftIndent = ToTwips(frame.GetInt(u"Left/Spacing.SCM")),
            .rightIndent = ToTwips(frame.GetInt(u"Right/Spacing.SCM")),
            .nestingLevel = nestingLevel};
}

CString WriteCentered(CRTFParagraphFormat place, CStringView content)
{
    place.alignment = CRTFParagraphFormat::Alignment::Centered;
    return place.Write(content);
}

CStringView GetVerticalAlignmentKeyword(int alignment)
{
    enum EngineAlignment
    {
        Top = 0,
        Middle = 6,
        Bottom = 8
    };
    return alignment == Top      ? u"\\clvertalt"
           : alignment == Middle ? u"\\clvertalc"
           : alignment == Bottom ? u"\\clvertalb"
                                 : u"";
}
} // namespace

CString CRTFCellInfo::WriteDefinition(std::int64_t rightEdge, CRTFColorTable& colors) const
{
    CString out(GetVerticalAlignmentKeyword(verticalAlignment));
    out += rotation == 90 ? u"\\cltxbtlr" : rotation == 270 ? u"\\cltxtbrl" : u"";
    if (shading)
    {
        // A plain fill uses the background for both numbers, which keeps an unused foreground out
        // of the colour table.
        const int foreground =
            colors.GetColorIndex(shading->pattern == CRTFShading::kPlain ? shading->background : shading->foreground);
        AppendFormat(out, uR"(\clcbpat%d\clcfpat%d%s)", colors.GetColorIndex(shading->background), foreground,
                     shading->WritePattern(u"\\clbg"));
    }
    if (verticalSpan != 0)
        out += isVisible ? u"\\clvmgf" : u"\\clvmrg";

    // The colours are numbered in another order than the sides are written in.
    for (const CBorder* border : {&top, &bottom, &right, &left})
    {
        if (border->width >= 0)
            colors.GetColorIndex(border->color);
    }
    for (const auto& [side, border] : {std::pair{u't', top}, {u'l', left}, {u'b', bottom}, {u'r', right}})
    {
        if (border.width >= 0)
            AppendFormat(out, uR"(\clbrdr%c\brdrs\brdrw%d\brdrcf%d)", side, std::max(border.width, kThinnestBorder),
                         colors.GetColorIndex(border.color));
    }
    AppendFormat(out, uR"(\cellx%d \plain)", rightEdge);
    return out;
}

CRTFTable::CRTFTable(CExportTypeRTF& exporter, std::optional<COLORREF> fill) : m_exporter(exporter), m_fill(fill) {}

// The row text is moved out and the row count goes on, so an object serves for one table.
CString CRTFTable::Write(const CPropertyNode& properties)
{
    properties.EnumChildren(u"Line", [this](const CPropertyNode& line) { WriteLine(line); });
    return std::move(m_sText) + WriteLinkMark(properties);
}

// The new object keeps its own row count and merged cells and has no fill, so the outer table's
// fill is not passed on to the nested rows.
CString CRTFTable::WriteNestedTable(const CPropertyNode& properties)
{
    CRTFTable nested(m_exporter, std::nullopt);
    nested.m_nNestingLevel = m_nNestingLevel + 1;
    return Concat({u"{", nested.Write(properties), u"}"});
}

void CRTFTable::WriteLine(const CPropertyNode& line)
{
    ++m_nRow;
    const CRect box = line.GetRect(u"Rect.SCM");
    const CRect twips = ToTwips(box);
    // Rows simply follow one another in RTF, so a gap needs a row of its own: with the last bottom
    // at 500 and this top at 620, the spacer is 120 twips high. It carries the number of the line
    // after it.
    if (m_lastRowBottom && *m_lastRowBottom < twips.top)
        WriteRow({MakeSpacer(kSpacerWidth, m_nNestingLevel)}, twips.top - *m_lastRowBottom, true);
    if (twips.bottom != 0)
        m_lastRowBottom = twips.bottom;
    if (box == CRect())
        return;

    std::vector<CRTFCellInfo> cells;
    if (const std::int64_t indent = line.GetRect(u"Spacing.SCM").left; indent > 0)
        cells.push_back(MakeSpacer(ToTwips(indent), m_nNestingLevel));
    const CRowContext row = ReadRowContext(line);
    line.EnumChildren(u"Cell",
                      [&](const CPropertyNode& cell)
                      {
                          // The index is the cell's place among those kept so far, the indent's
                          // spacer included; Cover finds the start of a merge by it.
                          if (std::optional<CRTFCellInfo> info = WriteTableCell(cell, row, cells.size()))
                              cells.push_back(std::move(*info));
                      });
    // Removal waits until all cells are read, since it would shift the places that merges are
    // recorded under.
    std::erase_if(cells, [](const CRTFCellInfo& cell) { return !cell.IsWritten(); });
    if (cells.empty())
        return;
    cells.back().text += WriteLinkMark(line);
    WriteRow(cells, twips.Height());
}

CRTFTable::CRowContext CRTFTable::ReadRowContext(const CPropertyNode& line) const
{
    const int contents = line.GetInt(u"Link.TOC.Source");
    CRowContext row{std::nullopt, contents != 0 ? contents : line.GetInt(u"Link.IDX.Source")};
    if (const int raster = line.GetInt(u"Raster", -1); line.GetBool(u"Striped") && raster > 0)
    {
        const COLORREF stripe = line.GetColor(u"StripeColor", kWhite);
        // WriteDefinition draws a plain pattern from the background, so the stripe colour must
        // stand there too; other patterns are drawn in it on white.
        row.shading = {stripe, raster == CRTFShading::kPlain ? stripe : kWhite, raster};
    }
    else if (m_fill)
        row.shading = {*m_fill, *m_fill, CRTFShading::kPlain};
    return row;
}

/// Nothing for a cell that is dropped.
std::optional<CRTFCellInfo> CRTFTable::WriteTableCell(const CPropertyNode& cell, const CRowContext& row,
                                                      std::size_t index)
{
    CRTFCellInfo info = ReadCell(cell);
    if (!info.shading)
        info.shading = row.shading;
    // A hidden cell without content goes to Cover instead of being dropped, since it may lie under
    // a span.
    if (std::optional<CString> content = WriteContent(cell, row))
        info.text = std::move(*content);
    else if (info.isVisible)
        return std::nullopt;
    else
        Cover(info, cell, index);
    // Recorded only once text and shading are complete, because Cover copies the whole record. A
    // later start in the same place replaces it.
    if (info.verticalSpan > 0)
        m_mapMergedCells[index] = info;
    return info;
}

/// Nothing for a type that a cell cannot hold.
std::optional<CString> CRTFTable::WriteContent(const CPropertyNode& cell, const CRowContext& row)
{
    const CPropertyNode own(cell, kTypeDependentProperties);
    CRTFParagraphFormat place = ReadParagraphPlace(cell, m_nNestingLevel);
    switch (cell.GetInt(u"Type"))
    {
    case ObjectType::Text:
        place.linkTarget = row.linkTarget;
        return m_exporter.GetParagraphWriter().WriteCellText(own, place);
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Extension:
        // A failed picture leaves an empty paragraph; passing on nullopt would make WriteTableCell
        // drop a visible cell.
        return WriteCentered(place, m_exporter.HandleObjPic(cell).value_or(CString()));
    case ObjectType::Table:
        return WriteCentered(place, WriteNestedTable(own));
    case ObjectType::RTF:
        // A paragraph that the text starts anew would otherwise leave the cell.
        return place.Write(m_exporter.WriteRTFText(cell, WriteInTableKeywords(m_nNestingLevel)) + u"\\plain");
    default:
        return std::nullopt;
    }
}

/// A cell that lies under a span of another.
void CRTFTable::Cover(CRTFCellInfo& info, const CPropertyNode& cell, std::size_t index) const
{
    if (const auto start = m_mapMergedCells.find(index); info.verticalSpan < 0 && start != m_mapMergedCells.end())
    {
        // The start cell's width, borders and shading are taken over, so that the merged parts
        // agree. The cell's own negative span is put back, which keeps WriteTableCell from
        // recording it as a start.
        const int span = info.verticalSpan;
        info = start->second;
        info.isVisible = false;
        info.verticalSpan = span;
        return;
    }
    info.text = WriteCentered(ReadParagraphPlace(cell, m_nNestingLevel), {});
    // The fallback width serves only a cell that its rectangle gives no width and that belongs to
    // no span.
    if (info.width == 0 && info.horizontalSpan == 0 && info.verticalSpan == 0)
        info.width = ToTwips(cell.GetInt(u"Width.SCM"));
}

void CRTFTable::WriteRow(const std::vector<CRTFCellInfo>& cells, std::int64_t height, bool isSpacer)
{
    const bool isNested = m_nNestingLevel > 1;
    // A negative \trrh sets the exact height and 0 leaves it to the content. A negative input is
    // raised to 0 first, as the change of sign would otherwise make it positive, which means a
    // minimum height.
    CString definition = Format(uR"(\trowd%s\irow%d\irowband%d\trrh%d\trkeep\trql\trgaph0)", isSpacer ? u"\r\n" : u"",
                                m_nRow, m_nRow, -std::max<std::int64_t>(height, 0));
    for (std::int64_t rightEdge = 0; const CRTFCellInfo& cell : cells)
    {
        // \cellx takes the right edge and not the width: widths 1000 and 500 give 1000 and 1500.
        definition += cell.WriteDefinition(rightEdge += cell.width, m_exporter.GetNumbering().colors);
        // Readers that know no nested tables skip \nestcell and take the \nonesttables paragraph
        // instead.
        m_sText.append(u"{}").append(cell.text).append(isNested ? u"\n\r\\nestcell{\\nonesttables\n\\par }"
                                                                : u"\n\r\\cell");
        if (&cell != &cells.back())
            m_sText += u"\\pard\\plain";
    }
    AppendFormat(m_sText,
                 isNested ? u"{\\*\\nesttableprops%s\\nestrow}{\\nonesttables\n\\par }\\pard" : u"%s\\row\\pard",
                 definition);
}
