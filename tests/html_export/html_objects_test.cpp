/*
 * Each test composes a report as JSON text, exports it to one HTML page and searches that page for
 * the exact markup it must or must not hold. Data runs from CellJson through LineJson into an
 * object, then into a page and a report, and ExportPage hands back the written file as a string.
 * Boxes are given in millimetres and line widths in thousandths of one, while the expected sizes
 * are pixels at 96 dpi, so a width of 60 becomes 227.
 */
#include "api/report_objects.h"
#include "platform/text.h"
#include "tests/support/export_test.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// The box is written three times, as the cell, its painted area and its paragraph, so that the
// three coincide. What standard holds is pasted behind the rectangle and must start with a comma
// unless it is empty; root opens the object and must have no comma at either end. A caller that
// passes its own root replaces the default and so has to state "Visible" itself. Only the text
// goes through Quoted; the other parts must be valid JSON as they stand.
std::string CellJson(const CBox& box, const std::string& text, const std::string& standard = {},
                     const std::string& root = R"("Visible": true)")
{
    return "{" + root + R"(, "Type": 1, "Standard Properties": {"Rect.SCM": )" + RectJson(box) + standard +
           R"(}, "Type Dependent Properties": {"PaintRect.SCM": )" + RectJson(box) + R"(, "Paragraph": {"Text": )" +
           Quoted(text) + R"(, "Font": "default", "Rect.SCM": )" + RectJson(box) + "}}}";
}

std::string LineJson(const CBox& box, const std::vector<std::string>& cells)
{
    std::string joined;
    // A comma goes before each cell but the first, which is known by joined still being empty. An
    // empty list gives an empty array.
    for (const std::string& cell : cells)
        joined += (joined.empty() ? "" : ",") + cell;
    return R"({"Rect.SCM": )" + RectJson(box) + R"(, "Cell": [)" + joined + "]}";
}

// The fragment starts with a comma because CellJson appends it to the rectangle. A colour keeps
// red in its low byte, so 255 is rgb(255,0,0). A width of 265 is 0.265 mm, or 0.265 / 25.4 * 96 =
// 1.0 pixel; "Width" is 0, so a line that shows proves that "Width.SCM" counts.
constexpr const char* kRedLeftAndTop =
    R"(, "Frame": {"Left": {"Width": 0, "Width.SCM": 265, "Color": 255}, "Top": {"Width": 0, "Width.SCM": 265, "Color": 255}})";
// Twice as thick, 2 pixels, so that the rule it makes can be told from one made by the thinner top
// side.
constexpr const char* kRedTop = R"(, "Frame": {"Top": {"Width": 0, "Width.SCM": 530, "Color": 255}})";

class HTMLObjects : public CExportTest
{
protected:
    HTMLObjects() : CExportTest("HTML") {}

    // Each call writes to the same r.htm, so a test that needs two exports works on the returned
    // strings and not on the file.
    std::string ExportPage(const std::vector<std::string>& objects, const Options& options = {})
    {
        EXPECT_THAT(Export(ReportJson({PageJson(objects)}), "r.htm", options), Succeeds());
        return Read("out/r.htm");
    }
};

TEST_F(HTMLObjects, TablesDrawFramesAsTheOptionSays)
{
    // The first line ends at 46 and the second begins at 50, which leaves a gap the export has to
    // fill. Both invisible cells lie on the same box right of C and differ in their vertical span.
    // The std::string around the link is needed because two character pointers cannot be added.
    const std::string lines =
        LineJson({20, 40, 80, 46}, {CellJson({20, 40, 50, 46}, "A", kRedLeftAndTop), CellJson({50, 40, 80, 46}, "B")}) +
        "," +
        LineJson(
            {20, 50, 80, 56},
            {CellJson({20, 50, 50, 56}, "C", kRedTop + std::string(R"(, "Link": {"URL": "file://\"/a b\" #x"})")),
             CellJson({50, 50, 80, 56}, "hidden", {}, R"("Visible": false, "Span.Horizontal": 0, "Span.Vertical": -1)"),
             CellJson({50, 50, 80, 56}, "under", {}, R"("Visible": false, "Span.Horizontal": 0, "Span.Vertical": 0)")});
    const std::string table = ObjectJson(ObjectType::Table, {20, 40, 80, 56}, R"("Line": [)" + lines + "]");

    struct CCase
    {
        const char* mode;
        std::vector<std::string> present, absent;
    };
    // The rule comes from the top side of cell C alone, yet it runs over the whole table: 60 mm
    // are 227 pixels. Its size of 2 is the 530 of kRedTop.
    const std::string rule = "<tr><td height=\"1\"><hr width=\"227\" size=\"2\" noshade color=\"#ff0000\"></td></tr>";
    // Mode 3 writes each side as a style of its cell. Modes 1 and 2 both use the table's own
    // border, 1 in black and 2 in the frame's colour with a rule for the top side. Mode 0 draws
    // nothing. The absent parts make sure that no mode mixes in the means of another.
    const CCase cases[] = {
        {"3",
         {"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n<tr><td><table border=\"0\"",
          " class=\"tdx\" width=\"108\" height=\"22\" style=\"border-left-width:1px; border-left-style:solid; "
          "border-left-color:rgb(255,0,0); border-top-width:1px; border-top-style:solid; "
          "border-top-color:rgb(255,0,0);\">"},
         {"<hr"}},
        {"1",
         {"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#000000\">"},
         {"<hr", "border-left"}},
        {"2",
         {"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#ff0000\">", rule},
         {"border-left"}},
        {"0",
         {"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n<tr>"},
         {"<hr", "border-left", "border=\"1\""}},
    };
    for (const CCase& test : cases)
    {
        const std::string html = ExportPage({table}, {{"Verbosity.Table.Frames", test.mode}});
        for (const std::string& part : test.present)
            EXPECT_THAT(html, HasSubstr(part)) << test.mode;
        for (const std::string& part : test.absent)
            EXPECT_THAT(html, Not(HasSubstr(part))) << test.mode;
        // The gap between the lines is 4 mm, 15.1 pixels, and becomes a row of its own whatever
        // the mode.
        EXPECT_THAT(html, HasSubstr("\r\n<tr><td height=\"15\">&nbsp;</td></tr>\r\n")) << test.mode;
        EXPECT_THAT(html, HasSubstr("<a href=\"file:///a b\">")) << test.mode;
        EXPECT_THAT(html, HasSubstr("</td><td></td></tr>")) << test.mode;
        EXPECT_THAT(html, Not(HasSubstr("hidden"))) << test.mode;
    }

    // With percentages a cell is measured against its table: 113 of 227 pixels are 49.780%.
    // Heights stay in pixels.
    const std::string percent = ExportPage({table}, {{"Verbosity.Table.Frames", "0"}, {"Layouter.Percentaged", "1"}});
    EXPECT_THAT(percent, HasSubstr("<table border=\"0\" width=\"100.000%\" height=\"1122\""));
    EXPECT_THAT(percent, HasSubstr(" class=\"tdx\" width=\"49.780%\" height=\"22\">"));
}

TEST_F(HTMLObjects, CrosstabsBecomeAColumnGroupOfTheirTable)
{
    // The header's rectangle ends at 60 mm, but its columns add up to 70 mm and so reach 90, where
    // the body's second cell ends too.
    const std::string header = R"({"Rect.SCM": [20000, 40000, 60000, 46000], "Column": [{"Width.SCM": 30000},
        {"Width.SCM": 40000}]})";
    const std::string body =
        LineJson({20, 46, 90, 52}, {CellJson({20, 46, 50, 52}, "a"), CellJson({50, 46, 90, 52}, "b")});
    const std::string crosstab = ObjectJson(ObjectType::Extension, {20, 40, 60, 52},
                                            R"("Crosstab.Begin": )" + header + R"(, "Line": )" + body +
                                                R"(, "Crosstab.End": {"Rect.SCM": [0, 0, 0, 0]})",
                                            R"("Subtype": "RVCrosstab", "Identifier": "X")");
    const std::string html = ExportPage({crosstab});
    // The columns of 30 and 40 mm become 113 and 151 pixels, which together are the 264 expected
    // further down.
    EXPECT_THAT(html, HasSubstr("\r\n<!-- crosstable header-->\r\n<tr><td><table border=\"0\" cellpadding=\"0\" "
                                "cellspacing=\"0\" style=\"border-collapse:collapse;\"><colgroup>\r\n"
                                "<col width=\"113\"><col width=\"151\"></colgroup>\r\n\r\n<tr><td"));
    EXPECT_THAT(html, HasSubstr("</tr>\r\n\r\n\r\n</table></td></tr>\r\n<!-- crosstable footer-->\r\n"));
    // The crosstab is wider than its frame: its table takes the columns' width.
    EXPECT_THAT(html, HasSubstr("<td width=\"264\"></td>"));
}

TEST_F(HTMLObjects, TextsCarryTheirFontsFramesAndLinks)
{
    // The weight of 700 and the three ones after it turn into strong, em, u and strike, nested in
    // that order inside the font tag.
    const std::string bold = R"({(1,2,3),9,-12,0,0,0,700,1,1,1,0,0,0,0,0,Times})";
    // A weight of 600 is not yet bold: the expected font tag holds no strong.
    const std::string semibold = R"({(0,0,0),16.5,-22,0,0,0,600,0,0,0,0,0,0,0,0,Arial})";
    const auto paragraph = [](const std::string& text, const std::string& font)
    { return R"({"Text": )" + Quoted(text) + R"(, "Font": ")" + font + R"(", "Alignment": 6})"; };
    // The first text takes its link from the /LINK: part of its identifier, the second brings its
    // plain text along in "Engine", and the third carries a whole HTML document.
    const std::string texts[] = {
        ObjectJson(ObjectType::Text, {20, 20, 100, 30},
                   R"("Frame": {"Left": {"Width": 0, "Width.SCM": 530, "Color": 65280}, "Bottom": {"Width": 0,
                   "Width.SCM": 265, "Color": 255}}, "Paragraph": [)" +
                       paragraph("a", bold) + "," + paragraph("", semibold) + "]",
                   R"("Identifier": "T /LINK:https://example.org/?a=1&b=2")"),
        ObjectJson(ObjectType::RTF, {20, 40, 100, 50}, R"("Text": "{\\rtf1 x}")",
                   R"("Engine": {"PlainText": "Plain <text>"})"),
        ObjectJson(
            ObjectType::Extension, {20, 60, 100, 70},
            R"("bFill": true, "ColorBG": 16711680, "Text": "<html><!--CR--><!--LF--><BODY x=1><b>bold</b></BODY></html>")",
            R"("Subtype": "RvHTMLObject")"),
    };
    const std::string html = ExportPage({texts[0], texts[1], texts[2]}, {{"Verbosity.RTF", "2"}});
    // The left side of 530 gives 2 pixels and the bottom of 265 gives 1; 65280 is green, as the
    // second byte holds it. The ampersand of the address has to be escaped inside the attribute.
    EXPECT_THAT(html,
                HasSubstr("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                          "style=\"border-left-width:2px; border-left-style:solid; border-left-color:rgb(0,255,0); "
                          "border-bottom-width:1px; border-bottom-style:solid; border-bottom-color:rgb(255,0,0);\">\r\n"
                          "<tr><td class=\"tdx\" align=\"center\"><a href=\"https://example.org/?a=1&amp;b=2\">"
                          "<font face=\"Times\" color=\"#010203\" size=\"1\"><strong><em><u><strike>a</strike></u>"
                          "</em></strong></font></a></td></tr>\r\n"));
    // An empty paragraph still gets a blank that does not break, in its own font.
    EXPECT_THAT(html, HasSubstr("<font face=\"Arial\" color=\"#000000\" size=\"5\">&nbsp;</font>"));
    // In this mode the RTF source is left aside and the plain text is written, escaped like any
    // other text.
    EXPECT_THAT(html, HasSubstr("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>"
                                "<font face=\"Arial\" color=\"#000000\" size=\"2\">Plain &lt;text&gt;</font>"
                                "</td></tr></table>\r\n"));
    // An HTML object's text is not escaped, but only what lies between its body tags is taken
    // over. 16711680 has just its third byte set, which is blue.
    EXPECT_THAT(html, HasSubstr(" bgcolor=\"#0000ff\"><tr><td><b>bold</b></td></tr></table>"));

    // The option replaces the coloured sides with a plain black border, and the cell loses its
    // class with them.
    const std::string bordered = ExportPage({texts[0]}, {{"Verbosity.Text.Frames", "1"}});
    EXPECT_THAT(bordered, HasSubstr("<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                                    "bordercolor=\"#000000\">\r\n<tr><td align=\"center\">"));
}

TEST_F(HTMLObjects, AFrameThinnerThanAPixelStillShows)
{
    // 0.2 mm is three quarters of a pixel at 96 dpi; an absent side stays absent.
    const std::string hairline = R"(, "Frame": {"Bottom": {"Width": 20, "Width.SCM": 200, "Color": 255}})";
    const std::string text = ObjectJson(ObjectType::Text, {20, 20, 100, 30},
                                        R"("Paragraph": {"Text": "framed", "Font": "default"})" + hairline);
    const std::string table =
        ObjectJson(ObjectType::Table, {20, 40, 80, 46},
                   R"("Line": [)" + LineJson({20, 40, 80, 46}, {CellJson({20, 40, 80, 46}, "cell", hairline)}) + "]");
    const std::string html = ExportPage({text, table}, {{"Verbosity.Table.Frames", "3"}});
    // One match belongs to the text and one to the table's cell, so both ways of writing a frame
    // must round 0.756 up to 1.
    EXPECT_EQ(CountOccurrences(FromUtf8(html), u"border-bottom-width:1px; border-bottom-style:solid; "
                                               u"border-bottom-color:rgb(255,0,0);"),
              2);
    EXPECT_THAT(html, Not(HasSubstr("width:0px")));
    EXPECT_THAT(html, Not(HasSubstr("border-top")));
}

TEST_F(HTMLObjects, ParagraphsSetOneBelowTheOtherKeepTheirHeights)
{
    const std::string stacked = ParagraphsJson(
        {20, 54, 100, 72}, {{"one", {20, 54, 100, 60}}, {"two", {20, 60, 100, 66}}, {"three", {20, 66, 100, 72}}});
    // Paragraphs that share a rectangle follow one another as lines do.
    const std::string shared =
        ParagraphsJson({20, 80, 100, 90}, {{"four", {20, 80, 100, 90}}, {"five", {20, 80, 100, 90}}});
    const std::string html = ExportPage({stacked, shared});
    // Each paragraph is 6 mm high, 22.68 pixels. Heights of 22 and 23 add up to the 45 whole
    // pixels of two paragraphs, where 22 twice would drift.
    EXPECT_THAT(html, HasSubstr("<td class=\"tdx\" align=\"left\" valign=\"top\" height=\"22\"><font"));
    EXPECT_THAT(html, HasSubstr("<td class=\"tdx\" align=\"left\" valign=\"top\" height=\"23\"><font"));
    // Both heights come from the stack of three; the two paragraphs that share a rectangle get
    // none.
    EXPECT_EQ(CountOccurrences(FromUtf8(html), u"valign=\"top\" height="), 2);
}

TEST_F(HTMLObjects, PlacesAFramedRectangleInsideItsLine)
{
    // With 0.2 mm taken off each side, 30 by 10 mm shrink to 29.6 by 9.6 mm, which are 112 by 36
    // pixels.
    const std::string rectangle =
        ObjectJson(ObjectType::Rectangle, {20, 20, 50, 30}, R"("bFrame": true, "Width.SCM": 500)");
    const std::string frameless = ObjectJson(ObjectType::Rectangle, {20, 40, 50, 50}, R"("bFill": true, "bFrame": false,
        "ColorBG": 255)");
    // The export is called directly because ExportPage has no way to pass on a property of the
    // report such as its unit.
    EXPECT_THAT(Export(ReportJson({PageJson({rectangle, frameless})}, R"("nUnit": 0)"), "r.htm"), Succeeds());
    const std::string html = Read("out/r.htm");
    // A tenth of a millimetre is the job's unit: the sides move in by two of them.
    EXPECT_THAT(html, HasSubstr("<td width=\"112\"></td>"));
    // It came as a picture, which takes the place of its own frame and fill.
    EXPECT_THAT(html,
                HasSubstr("<td height=\"36\"></td><td></td><td valign=\"top\"><table border=\"0\" cellpadding=\"0\" "
                          "cellspacing=\"0\"><tr><td><img src=\"00000001.jpg\""));
    EXPECT_THAT(html, Not(HasSubstr("border=\"1\"")));
    // The filled frameless one only colours its cells, which the framed one's edges split in two.
    EXPECT_EQ(CountOccurrences(FromUtf8(html), u"bgcolor=\"#ff0000\"><table"), 2);
}
} // namespace
