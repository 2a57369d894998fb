/*
 * Checks what the RTF reader makes of marked-up text, and how a table layout places cells on its
 * grid. Each half turns its result into one compact string, through Describe or Arrangement, so
 * that a case is a single comparison and a failure shows the whole result. Cell builds the records
 * that the table tests feed in.
 */
#include "components/export_assembly/rtf_reader.h"
#include "components/export_assembly/table_layout.h"
#include "platform/encoding.h"
#include "platform/format.h"

#include <gmock/gmock.h>

namespace
{
/// Paragraphs as "|" lines, runs as their text with marks: * bold, / italic, _ underline, #colour, @face, :size.
std::string Describe(const std::vector<CParagraph>& paragraphs)
{
    // Colour, face and size are written only where they differ from a default format, so an
    // expected text names just what the RTF changed.
    static const CRunFormat kPlain;
    std::string description;
    for (const CParagraph& paragraph : paragraphs)
    {
        // The enumerator's value picks the letter, so this relies on the alignments being numbered
        // left, centre, right, justified from 0.
        description += "|" + std::string(1, "LCRJ"[static_cast<int>(paragraph.alignment)]);
        for (const CRun& run : paragraph.runs)
        {
            description += " ";
            description += run.format.bold ? "*" : "";
            description += run.format.italic ? "/" : "";
            description += run.format.underline ? "_" : "";
            if (run.format.color != kPlain.color)
                description += "#" + ToHexColor(run.format.color);
            if (run.format.face != kPlain.face)
                description += "@" + ToUtf8(run.format.face);
            if (run.format.size != kPlain.size)
                description += ":" + std::to_string(static_cast<int>(run.format.size));
            description += "[" + ToUtf8(run.text) + "]";
        }
    }
    return description;
}

TEST(RtfReader, ReadsTheFormatsThatTheEngineWrites)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"({\rtf1{\colortbl ;\red200\green0\blue0;}\pard A {\b B}{\cf1 C}\i D\i0\ul E\ulnone\fs30 F\par})",
         "|L [A ] *[B] #C80000[C] /[D] _[E] :15[F]"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 Cyr;}{\f1 Arial;}}\f0 \'c0\'e9\f1\u8364?\u-10179?\u-8704?\'e9})",
         "|L @Cyr[Ай] [€😀é]"},
        {R"({\rtf1{\*\generator x;}{\info{\title T}}{\pict\bin3 {}x}A{\field{\*\fldinst HYPERLINK "u"}{\fldrslt B}}})",
         "|L [AB]"},
        {R"({\rtf1\qc A\line B\tab C\par\pard\qr D\par\qj E\par\fs0\par{}})", "|C [A\nB\tC]|R [D]|J [E]"},
        {R"({\rtf1\pard\intbl A\cell B\cell\row\pard\intbl\cell{\*\nesttableprops\nestrow}\cell\row C\par})",
         "|L [A\tB]|L [\t]|L [C]"},
        {R"({\rtf1 a\emspace b\enspace c\qmspace d\page e\column f})", "|L [a\u2003b\u2002c\u2005d\ne\nf]"},
        {"not RTF <&>", "|L [not RTF <&>]"},
        {R"({\rtf1 A\')", "|L [A]"},
    };
    for (const auto& [rtf, expected] : cases)
        EXPECT_EQ(Describe(ReadRtfParagraphs(rtf, {})), expected) << rtf;
}

TEST(RtfReader, SurvivesTextsThatNestTooDeep)
{
    // 100000 open groups would exhaust the stack of a reader that recursed once for each. The text
    // inside must still come out.
    const std::string rtf = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
    EXPECT_EQ(Describe(ReadRtfParagraphs(rtf, {})), "|L [x]");
}

/// Rows as lines of "column+span", with ^ for a cell that continues the one above, vN for one that spans N rows,
/// and "-" for a gap.
std::string Arrangement(const CTableLayout& table)
{
    std::string description;
    for (const auto& row : table.Arrange())
    {
        for (const CPlacedCell& cell : row)
        {
            description += cell.cell ? "" : "-";
            description += std::to_string(cell.column) + "+" + std::to_string(cell.span);
            // The ^ goes first, so a row span is shown only at the cell where the merge starts.
            description += cell.continuesAbove ? "^" : cell.rowSpan > 1 ? "v" + std::to_string(cell.rowSpan) : "";
            description += " ";
        }
        description += "| ";
    }
    return description;
}

RectRecord Cell(double left, double right, int horizontalSpan = 0, int continuesVertically = 0,
                int continuesHorizontally = 0)
{
    RectRecord rect;
    // Fills the whole record first, as only the fields that matter to the layout are set below.
    InitRectRecord(rect);
    rect.left = left;
    rect.right = right;
    // In these three fields the layout finds the merges: tableValue holds the number of columns,
    // tableCell the mark for continuing the cell above, and tableRow the one for continuing the
    // cell to the left.
    rect.tableValue = horizontalSpan;
    rect.tableCell = continuesVertically;
    rect.tableRow = continuesHorizontally;
    return rect;
}

TEST(TableLayout, CoversEveryColumnOfEveryRowOnce)
{
    CTableLayout table({});
    // Unsorted and with 10 twice: the grid must come out as 0, 10, 20, 30, which makes three
    // columns.
    const double edges[] = {30, 0, 10, 20, 10};
    table.SetGrid(edges);
    const std::vector<std::vector<RectRecord>> rows = {
        {Cell(20, 30), Cell(0, 20)},                                    // out of order
        {Cell(0, 10, 3), Cell(10, 20, 0, 0, 1), Cell(20, 30, 0, 0, 1)}, // one cell over all, with its merges
        {Cell(0, 10), Cell(20, 30)},                                    // a gap in the middle
        {Cell(0, 10, 0, 1), Cell(5, 40)},                               // continues above; strays off the grid
        {Cell(0, 10), Cell(0, 10, 0, 1)},                               // the merge displaces an empty cell
        {Cell(10, 20, 0, 1)},                                           // continues nothing
    };
    for (const auto& row : rows)
    {
        table.AddRow({}, false);
        for (const RectRecord& cell : row)
            table.AddCell(cell);
    }
    // In the third row, v3 counts the two rows below that continue its first cell. In the fourth,
    // the cell from 5 to 40 is held to the two columns left free, 1 and 2. In the last, a cell
    // that has nothing above to continue stands as an ordinary one. Gaps are listed column by
    // column, as in "-1+1 -2+1".
    EXPECT_EQ(Arrangement(table), "0+2 2+1 | 0+3 | 0+1v3 -1+1 2+1 | 0+1^ 1+2 | 0+1^ -1+1 -2+1 | -0+1 1+1 -2+1 | ");
}

TEST(TableLayout, WritesNoTableWithoutColumns)
{
    CTableLayout table({});
    // A single edge bounds no column, so the cell added below has no place to go, and no row was
    // begun for it either.
    const double edge[] = {10};
    table.SetGrid(edge);
    table.AddCell(Cell(0, 10));
    EXPECT_FALSE(table.IsWritable());
    EXPECT_TRUE(table.Arrange().empty());
}
} // namespace
