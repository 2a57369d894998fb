/*
 * Checks the bytes that RenderPage makes of a page of grid lines. Some tests build the lines cell
 * by cell with Line; the others Draw runs into a CCharacterGrid after BeginPage and render what
 * GetLines returns, so placement and encoding are checked together.
 */
#include "engine/output/text_device/emulation.h"

#include <gmock/gmock.h>

namespace
{
// The style is taken by value and serves as the cell to copy: only its character changes, so all
// cells share the same flags. An empty text gives an empty line.
CGridLine Line(const std::u16string& text, CGridCell style = {})
{
    CGridLine line;
    for (const char16_t character : text)
    {
        style.character = character;
        line.push_back(style);
    }
    return line;
}

// Positions are in the grid's own units: a baseline of one kLineHeight lands on the first line,
// and x is a multiple of kColumnWidth.
void Draw(CCharacterGrid& grid, const std::u16string& text, double x, double baseline)
{
    CTextRun run;
    run.text = text;
    run.origin = {x, baseline};
    grid.DrawText(run);
}

TEST(TextDevice, SwitchesEachEscPStyleOnAndOffWhereItChanges)
{
    CGridLine line = Line(u"plain ");
    for (const CGridLine& part : {Line(u"italic", {.italic = true}), Line(u" "), Line(u"under", {.underline = true}),
                                  Line(u" "), Line(u"both", {.bold = true, .underline = true})})
        line.insert(line.end(), part.begin(), part.end());
    const std::string page = RenderPage(Emulation::EscP, {line}, true);
    // A code stands only where a flag differs from the cell before, and styles still on at the
    // line's end go off before the line break. The literals are split because a hex escape takes
    // in every hex digit after it: "\x1B" followed directly by 4, 5, E or F would be read as one
    // longer escape.
    EXPECT_EQ(page, "plain \x1B"
                    "4italic\x1B"
                    "5 \x1B-1under\x1B-0 \x1B"
                    "E\x1B-1both\x1B"
                    "F\x1B-0\r\n\x0C");
    EXPECT_EQ(BeginDocument(Emulation::EscP), "\x1B@");
}

TEST(TextDevice, KeepsThePageHeightWithoutAFormFeed)
{
    // The two empty lines at the end are written out when no form feed follows, and dropped when
    // one does.
    const std::vector<CGridLine> lines = {Line(u"top"), {}, {}};
    EXPECT_EQ(RenderPage(Emulation::PlainUTF8, lines, false), "top\r\n\r\n\r\n");
    EXPECT_EQ(RenderPage(Emulation::PlainUTF8, lines, true), "top\r\n\x0C");
}

TEST(TextDevice, PlacesTextsOnTheGridWithoutCoveringOneAnother)
{
    CCharacterGrid grid;
    grid.BeginPage(210, 297);
    // Right-aligned numbers end in the same column, whatever the font: a character takes one column.
    const double column = CCharacterGrid::kColumnWidth, line = CCharacterGrid::kLineHeight;
    // "12.50" takes five columns and starts at 20 - 5 = 15; "1,234.50" takes eight and starts at
    // 12. These are the blanks expected below.
    Draw(grid, u"12.50", 20 * column - grid.MeasureText({}, u"12.50").width, line);
    Draw(grid, u"1,234.50", 20 * column - grid.MeasureText({}, u"1,234.50").width, 2 * line);
    Draw(grid, u"Name", 0, 3 * line);
    // "Name" fills columns 0 to 3, so a text asked for at column 2 has to move: it starts at
    // column 5, after one blank.
    Draw(grid, u"Overlapping", 2 * column, 3 * line);
    const std::string text = RenderPage(Emulation::PlainASCII, grid.GetLines(), true);
    EXPECT_THAT(text, testing::StartsWith(std::string(15, ' ') + "12.50\r\n" + std::string(12, ' ') +
                                          "1,234.50\r\nName Overlapping\r\n"));
}

TEST(TextDevice, GivesAWideCharacterTwoColumnsInEveryEmulation)
{
    CCharacterGrid grid;
    grid.BeginPage(210, 297);
    Draw(grid, u"茶x", 0, CCharacterGrid::kLineHeight);
    // The wide character takes columns 0 and 1, x takes column 2, column 3 stays blank and y
    // stands at 4.
    Draw(grid, u"y", 4 * CCharacterGrid::kColumnWidth, CCharacterGrid::kLineHeight);
    EXPECT_EQ(RenderPage(Emulation::PlainUTF8, grid.GetLines(), true), "茶x y\r\n\x0C");
    // Where the code page lacks the character, its stand-in and a blank keep the columns.
    EXPECT_EQ(RenderPage(Emulation::PlainASCII, grid.GetLines(), true), "? x y\r\n\x0C");
    EXPECT_EQ(RenderPage(Emulation::EscP, grid.GetLines(), true), "? x y\r\n\x0C");
}

TEST(TextDevice, WritesPlainANSITextInTheCodePageItIsGiven)
{
    CCharacterGrid grid;
    grid.BeginPage(210, 297);
    Draw(grid, u"Кабель 茶 x", 0, CCharacterGrid::kLineHeight);
    const std::vector<CGridLine>& lines = grid.GetLines();
    EXPECT_EQ(RenderPage(Emulation::PlainANSI, lines, true), "?????? ?  x\r\n\x0C") << "the system's code page";
    // This code page has the six Cyrillic letters, one byte each, but not the wide character,
    // which becomes a question mark and a filling blank before the blank that was drawn.
    EXPECT_EQ(RenderPage(Emulation::PlainANSI, lines, true, 1251), "\xCA\xE0\xE1\xE5\xEB\xFC ?  x\r\n\x0C");
    // A wide character that the code page writes in two bytes takes its two columns without a blank.
    EXPECT_THAT(RenderPage(Emulation::PlainANSI, lines, true, 936), testing::EndsWith(" \xB2\xE8 x\r\n\x0C"));
    // Plain ASCII passes over the code page argument: 1251 could write the letters, yet they come
    // out as question marks.
    EXPECT_EQ(RenderPage(Emulation::PlainASCII, lines, true, 1251), "?????? ?  x\r\n\x0C") << "code page 437";
}
} // namespace
