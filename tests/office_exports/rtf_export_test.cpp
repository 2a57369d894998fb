/*
 * Exports small reports built from JSON as RTF and checks the document twice: by its exact
 * keywords, and by what LibreOffice makes of it. The JSON helpers build cells, lines, tables and
 * RTF texts; the fixture exports them to out/r.rtf and hands back the whole document or its body.
 * A conversion reads whatever the latest export left there, so it has to follow the export it is
 * meant for. Boxes are given in millimetres, "SCM" members in thousandths of a millimetre, and the
 * expected positions are mostly twips, 1440 to the inch.
 */
#include "api/report_objects.h"
#include "tests/support/export_test.h"

#include <regex>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
/// Whether every group that opens also closes, and none closes that was not open.
bool BracesBalance(std::string_view rtf)
{
    // A backslash takes the next character with it, so the escaped braces of a text do not count.
    // The early return catches "}{", whose counts are equal although its order is wrong.
    int depth = 0;
    for (std::size_t index = 0; index < rtf.size(); ++index)
    {
        if (rtf[index] == '\\')
            ++index;
        else if (rtf[index] == '{')
            ++depth;
        else if (rtf[index] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

int Count(std::string_view text, std::string_view part)
{
    int count = 0;
    // The search goes on behind each match, so matches do not overlap: "aa" is found once in
    // "aaa". The part must not be empty, as the search would then never move on.
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// A cell of a table line; `standard` and `own` are further members of its two property lists.
std::string CellJson(double left, double right, const std::string& text, const std::string& standard = {},
                     const std::string& own = {}, const std::string& root = R"("Type": 1)")
{
    // Top and bottom are the same for every cell built here; the tests vary the left and right
    // edges, and the line's own box sets the height of the row.
    const CBox box{left, 0, right, 6};
    // The extra members are spliced in behind existing ones, so a non-empty `standard` or `own`
    // has to begin with a comma. `root` opens the object and must not; passing it replaces the
    // default type.
    return "{" + root + R"(, "Standard Properties": {"Rect.SCM": )" + RectJson(box) + standard +
           R"(}, "Type Dependent Properties": {"Paragraph": {"Text": )" + Quoted(text) +
           R"(, "Font": "default", "Alignment": 0})" + own + "}}";
}

// Lines always reach from 20 to 110 mm across, whatever their cells cover. `root` goes in behind
// the box and therefore starts with a comma of its own.
std::string LineJson(double top, double bottom, const std::vector<std::string>& cells, const std::string& root = {})
{
    std::string joined;
    for (const std::string& cell : cells)
        joined += (joined.empty() ? "" : ",") + cell;
    return R"({"Rect.SCM": )" + RectJson({20, top, 110, bottom}) + root + R"(, "Cell": [)" + joined + "]}";
}

// The table's box is fixed at 40 to 80 mm from the top and does not follow its lines, so the tests
// place their lines within it.
std::string TableOfLines(const std::vector<std::string>& lines, const std::string& own = {})
{
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : ",") + line;
    return ObjectJson(ObjectType::Table, {20, 40, 110, 80}, R"("Line": [)" + joined + "]" + own);
}

// The source is quoted as a JSON string, so tests write plain RTF here without a second layer of
// escapes. The box turns up again in the expected frames: its top of 100 mm is \posy5669.
std::string RTFJson(const std::string& source, const std::string& own = {})
{
    return ObjectJson(ObjectType::RTF, {20, 100, 110, 120}, R"("Text": )" + Quoted(source) + own);
}

// Fixture whose tests share one output name, out/r.rtf: each export replaces the document of the
// one before, and checks on Read("out/r.rtf") see the last.
class RTFExport : public CExportTest
{
protected:
    // The object JSON names its picture simply as logo.png, so the file has to lie in the test's
    // folder before the first export. copy_file throws if the target is already there.
    RTFExport() : CExportTest("RTF") { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    /// The document of an export of these objects on one page, which has to succeed.
    std::string ExportObjects(const std::vector<std::string>& objects, const Options& options = {})
    {
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a string. A failed export is recorded and the function still goes
        // on to read the file.
        EXPECT_THAT(Export(ReportJson({PageJson(objects)}), "r.rtf", options), Succeeds());
        std::string rtf = Read("out/r.rtf");
        EXPECT_TRUE(BracesBalance(rtf));
        return rtf;
    }

    /// The body of the one page: what stands behind the page setup.
    std::string ExportBody(const std::vector<std::string>& objects, const Options& options = {})
    {
        const std::string rtf = ExportObjects(objects, options);
        const std::size_t start = rtf.find("\\viewscale100");
        // The keyword has 13 characters. Taking one character less than what remains drops the
        // brace that closes the document, which is why expected bodies end one brace earlier than
        // the file. Without the keyword the whole document comes back, so that a failing check
        // shows it.
        return start == std::string::npos ? rtf : rtf.substr(start + 13, rtf.size() - start - 14);
    }

    // The box is 24 mm square, the size from which the expected pixels and twips of the picture
    // tests follow.
    static std::string PictureJson(int type = ObjectType::Drawing, const std::string& own = {})
    {
        return ObjectJson(type, {20, 20, 44, 44}, own, R"("Engine": {"Picture": "logo.png"})");
    }

    /// Converts the document with LibreOffice into out/r.pdf, or out/r.fodt and so on.
    void ConvertToPDF(const std::string& kind = "pdf")
    {
        // The profile lies in the test's folder, so a LibreOffice of the user is left alone. The
        // result takes the document's stem, which is how r.rtf becomes r.pdf or r.fodt beside it.
        OutputOf({"soffice", "-env:UserInstallation=file://" + Path("office"), "--headless", "--convert-to", kind,
                  "--outdir", Path("out"), Path("out/r.rtf")});
    }
};

TEST_F(RTFExport, JoinsPagesWithBreaksThatKeepEachPageSetup)
{
    const std::string page = PageJson({TextJson("Portrait")});
    // The order of pages covers each way to join: the second page repeats the first one's setup
    // and needs only a page break, the landscape page opens a new section, and the last page must
    // open another to get back to portrait.
    const std::string report = ReportJson({page, page, PageJson({}), PageJson({TextJson("Landscape")}, true), page},
                                          R"("sProjectName": "Bücher {2026} 东", "sDescription": "a\\b")");
    ASSERT_THAT(Export(report, "r.rtf"), Succeeds());
    const std::string rtf = Read("out/r.rtf");
    EXPECT_THAT(rtf, StartsWith("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0\\fprq0\nArial;}}{\\colortbl;"
                                "\\red0\\green0\\blue0;}{\\info{\\title B\\u252?cher \\{2026\\} \\u19996?}"
                                "{\\subject a\\\\b}{\\author }{\\comment }{\\creatim \\yr"));
    EXPECT_THAT(rtf, HasSubstr("}\\paperw11906\\paperh16838\\margl1\\margr1\\margt1\\margb1\\headery0\\footery0"
                               "\\viewkind1\\viewscale100\n\r\\pard\\plain\\pard\\plain "));
    EXPECT_EQ(Count(rtf, "\n\r\\par\\pard\n\r\\page\\pard\\plain\n\r"), 1) << "the empty page adds nothing";
    // \sectd resets the section, so its paper size and margins have to be given anew; the
    // landscape page swaps the two measures.
    EXPECT_THAT(rtf, HasSubstr("\n\r\\sect\\sbkpage\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn1\\margrsxn1"
                               "\\margtsxn1\\margbsxn1"));
    EXPECT_THAT(rtf, HasSubstr("\n\r\\sect\\sbkpage\\sectd\\pgwsxn11906\\pghsxn16838"));
    EXPECT_THAT(rtf, EndsWith("\\par}}}}}"));
    EXPECT_TRUE(BracesBalance(rtf));
    EXPECT_THAT(List("tmp"), ElementsAre()) << "the page files are gone";
}

TEST_F(RTFExport, WritesTextsAsParagraphsInTheirFrames)
{
    const std::string fonts = R"("Font": "{(255,0,0),9.5,-13,0,0,0,700,1,1,1,0,0,0,0,0,Ar;ial {x}")";
    const std::string textBox = ExportBody({
        ObjectJson(ObjectType::Text, {20, 20, 120, 30},
                   R"("Paragraph": [{"Text": "a{b}\\c\u00b6äé€\uff21\u0009z", "Alignment": 6, )" + fonts +
                       R"(, "ParaSpacing.SCM": 1000, "LineSpacing.SCM": 1, "LineDistance.SCM": 5000},
                       {"Text": "See <!--begin:hyperlink=\"https://x.org/a\"b\"-->this<!--end:hyperlink-->.",
                        "Alignment": 4, "Font": "default"}], "bFill": true, "ColorBG": 65280)",
                   R"("Standard Properties": {"ColorFG": 16711680})"),
    });
    // The box grows by a tenth of its height, as word processors set text a little taller.
    EXPECT_EQ(textBox, "\n\r\\pard\\plain\\pard\\plain  {\\shp{\\*\\shpinst\\shpleft1133\\shptop1133\\shpright6803"
                       "\\shpbottom1756\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz1\n\r"
                       "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}\n\r"
                       "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dyTextTop}{\\sv 0}}{\\sp{\\sn dxTextRight}{\\sv 0}}"
                       "{\\sp{\\sn dyTextBottom}{\\sv 0}}\n\r{\\sp{\\sn fFitShapeToText}{\\sv 0}}"
                       "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 65280}}{\\sp{\\sn fLine}{\\sv 0}}"
                       "{\\shptxt \\pard\\plain \\widctlpar\\adjustright \\fs20\\cgrid {"
                       "\\qc\\sb0\\sa56\\sl-283\\slmult0 \\f0\\fs19\\cf1\\b\\i\\ul\\strike a\\{b\\}\\\\c\r\n\\par "
                       "\\'e4\\u233?\\u8364?\\u-223? z\\par\\pard\\plain"
                       "\\qr\\sb0\\sa0 \\f1\\fs20\\cf2 See {\\field{\\*\\fldinst { HYPERLINK \"https://x.org/a%22b\" }}"
                       "{\\fldrslt {this}}}.\\par\\pard\\plain\\par}}}}");
    // Fonts and colours are numbered in the order of their first use, with \cf1 as the first
    // colour. A semicolon ends an entry of the font table, so the one in the name is written as
    // \'3b.
    const std::string rtf = Read("out/r.rtf");
    EXPECT_THAT(rtf, HasSubstr("{\\fonttbl{\\f0\\fnil\\fcharset0\\fprq0\nAr\\'3bial \\{x;}"
                               "{\\f1\\fnil\\fcharset0\\fprq0\nArial;}}{\\colortbl;\\red255\\green0\\blue0;"
                               "\\red0\\green0\\blue0;}"));

    // The box from 20 to 30 mm is 1700 - 1133 = 567 twips high; a tenth more gives 623, and the
    // minus sign makes that height exact. The text box above reaches its bottom in the same way:
    // 1133 + 623 = 1756.
    const std::string framed = ExportBody({TextJson("x", {20, 20, 120, 30})}, {{"UsePosFrame", "1"}});
    const std::string frame = "\\pvpg\\phpg\\posx1133\\posy1133\\absw5670\\absh-623\\dfrmtxtx0\\dfrmtxty0 ";
    EXPECT_EQ(framed, "\n\r\\par\n\r\\pard\\plain\\pard\\plain " + frame + frame +
                          "\\sb0\\sa0 \\f0\\fs20\\cf1 x"
                          "\\par\\pard\\plain"
                          // The page's frames end with a paragraph of their own on the page.
                          "\n\r\\par\n\r\\pard\\plain\\par");
}

TEST_F(RTFExport, BreaksLinesAtTheLineEndsOfATextAndLeavesOutOtherControlCharacters)
{
    // A line end within a font name becomes a blank and the control character vanishes, so the
    // table holds "Ari al".
    const std::string font = R"("Font": "{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,Ari\r\nal\u0001}")";
    // A carriage return, a line feed and the pair of both each make a single \line. The other
    // control characters vanish without a gap, hence "fourfive", while the tab leaves a blank.
    const std::string text =
        ObjectJson(ObjectType::Text, {20, 20, 120, 30},
                   R"("Paragraph": {"Text": "one\rtwo\r\nthree\nfour\u0001\u001f\u000bfive\tsix", )" + font + "}");
    ASSERT_THAT(
        Export(ReportJson({PageJson({text})}, R"("sProjectName": "Tea\r\norder\u0007", "sDescription": "a\nb")"),
               "r.rtf"),
        Succeeds());
    // The title and subject are single-line fields: here a line end becomes a blank instead of
    // \line.
    EXPECT_THAT(Read("out/r.rtf"),
                AllOf(HasSubstr("{\\title Tea order}{\\subject a b}"), HasSubstr("\\fprq0\nAri al;}"),
                      HasSubstr("\\cf1 one\\line two\\line three\\line fourfive six\\par")));

    // Every line of the text stands apart in the word processor.
    ConvertToPDF("fodt");
    EXPECT_THAT(Read("out/r.fodt"),
                HasSubstr("one<text:line-break/>two<text:line-break/>three<text:line-break/>fourfive six"));
}

TEST_F(RTFExport, FramesATextOnTheSidesThatHaveAWidth)
{
    // Builds a text whose listed sides all have the same line: 0.2 mm wide, in a colour that keeps
    // red in its lowest byte.
    const auto framed = [](const std::vector<const char*>& sides)
    {
        std::string frame;
        for (const char* side : sides)
            frame += std::string(frame.empty() ? "" : ",") + "\"" + side +
                     R"(": {"Width.SCM": 200, "Type": 0, "Color": 4873238})";
        return ObjectJson(ObjectType::Text, {20, 20, 120, 30},
                          R"("Paragraph": {"Text": "Three quarters", "Font": "default"}, "Frame": {)" + frame + "}");
    };
    // A text box has one outline for all its sides.
    const std::string box = ExportBody({framed({"Bottom"})});
    // One framed side is enough to switch the whole outline on. Widths of shapes are in EMU, 36000
    // to the millimetre, so 0.2 mm gives 7200.
    EXPECT_THAT(box,
                HasSubstr("{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineStyle}{\\sv 0}}{\\sp{\\sn lineDashing}{\\sv 0}}"
                          "{\\sp{\\sn lineColor}{\\sv 4873238}}{\\sp{\\sn lineWidth}{\\sv 7200}}"));
    EXPECT_THAT(ExportBody({TextJson("x", {20, 20, 120, 30})}), HasSubstr("{\\sp{\\sn fLine}{\\sv 0}}"));

    // The word processor draws the frame around the text.
    ExportBody({framed({"Top", "Bottom", "Left", "Right"})});
    ConvertToPDF("fodt");
    const std::string document = Read("out/r.fodt");
    const std::string opening = "<draw:frame draw:style-name=\"";
    // Searching backwards from the text finds the last frame that opens before it, which is the
    // one that holds it.
    const std::size_t frame = document.rfind(opening, document.find("Three quarters"));
    ASSERT_NE(frame, std::string::npos);
    const std::size_t name = frame + opening.size();
    const std::string style = document.substr(name, document.find('"', name) - name);
    std::smatch border;
    // The frame names only its style; the border stands in the style's graphic properties. The
    // assertion ends the test before an unmatched group would be read.
    ASSERT_TRUE(std::regex_search(
        document, border,
        std::regex("style:name=\"" + style + R"re("[^>]*>\s*<style:graphic-properties [^>]*fo:border="([^"]*)")re")));
    // 4873238 is 4A5C16 in hexadecimal. With red in the lowest byte this reads as #165c4a.
    EXPECT_THAT(border[1].str(), HasSubstr("solid #165c4a"));

    // A positioned frame draws the framed sides alone; the first of them gives colour and width.
    EXPECT_THAT(ExportBody({framed({"Left", "Bottom"})}, {{"UsePosFrame", "1"}}),
                HasSubstr("\\absh-623\\brdrb\\brdrs\\brdrcf1\\brdrw11\\brdrl\\brdrs\\brdrcf1\\brdrw11\\dfrmtxtx0"));
}

TEST_F(RTFExport, WritesShapesAndRectangles)
{
    // Width and colours differ between fill and line so that a swap would show: 255 is red, 65280
    // green, and 0.5 mm is 18000 EMU.
    const std::string own = R"("bFill": true, "bFrame": true, "FillPattern": 4, "ColorBG": 255, "Width.SCM": 500)";
    const std::string standard = R"("Standard Properties": {"ColorFG": 65280})";
    const std::string line = R"("Start.SCM": [20000, 30000], "End.SCM": [120000, 30000], "Width.SCM": 400)";
    // The rectangle has no width at all, and the line will have no height; both must still come
    // out as shapes.
    const std::vector<std::string> objects = {
        ObjectJson(ObjectType::Rectangle, {20, 20, 20, 30}, own, standard),
        ObjectJson(ObjectType::Ellipse, {20, 20, 60, 40}, own, standard),
        ObjectJson(ObjectType::Line, {}, line, standard),
    };
    // The keywords between a shape's position and its type, the same for all three. The number
    // behind \shpz is the object's place on the page, counted from 1.
    const auto shape = [](int order)
    {
        return "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" + std::to_string(order) +
               "\n\r{\\sp{\\sn shapeType}{\\sv ";
    };
    const std::string boxes = ExportBody(objects);
    // Left and right edge both lie at 1133 twips, so the right one is moved to 1134 to keep the
    // shape from collapsing.
    EXPECT_THAT(boxes, HasSubstr("{\\shp{\\*\\shpinst\\shpleft1133\\shptop1133\\shpright1134\\shpbottom1700" +
                                 shape(1) + "202}}"));
    EXPECT_THAT(boxes, HasSubstr("{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn fLine}"
                                 "{\\sv 1}}{\\sp{\\sn lineStyle}{\\sv 0}}{\\sp{\\sn lineDashing}{\\sv 0}}"
                                 "{\\sp{\\sn lineColor}{\\sv 65280}}{\\sp{\\sn lineWidth}{\\sv 18000}}"));
    EXPECT_THAT(boxes,
                HasSubstr(" {\\shp{\\*\\shpinst\\shpleft1133\\shptop1133\\shpright3401\\shpbottom2267" + shape(2) +
                          "3}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 1}}"
                          "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn fLine}{\\sv 1}}"));
    // A line may be flat: top and bottom stay equal at 1700, with no twip added as for the
    // rectangle. It has an outline but is never filled.
    EXPECT_THAT(boxes,
                HasSubstr(" {\\shp{\\*\\shpinst\\shpleft1133\\shptop1700\\shpright6803\\shpbottom1700" + shape(3) +
                          "20}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 0}}"
                          "{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineStyle}{\\sv 0}}{\\sp{\\sn lineDashing}"
                          "{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 65280}}{\\sp{\\sn lineWidth}{\\sv 14400}}}}"));

    // A frame of zero width keeps a width of 1; its borders are at least 10 and at most 75 twips wide.
    EXPECT_THAT(ExportBody({objects[0]}, {{"UsePosFrame", "1"}}),
                HasSubstr("\\pvpg\\phpg\\posx1133\\posy1133\\absw1\\absh-567\\bgcross\\cfpat1\\cbpat2"
                          "\\brdrt\\brdrs\\brdrcf1\\brdrw28\\brdrb\\brdrs\\brdrcf1\\brdrw28\\brdrl\\brdrs\\brdrcf1"
                          "\\brdrw28\\brdrr\\brdrs\\brdrcf1\\brdrw28\\dfrmtxtx0\\dfrmtxty0 "));
    // 0.088 mm is just under 5 twips and is raised to 10; 500 mm would be more than 28000 twips
    // and is cut to 75.
    const std::pair<std::string, std::string> widths[] = {{"88", "\\brdrw10"}, {"500000", "\\brdrw75"}};
    for (const auto& [width, keyword] : widths)
        EXPECT_THAT(ExportBody({ObjectJson(ObjectType::Rectangle, {}, R"("bFrame": true, "Width.SCM": )" + width)},
                               {{"UsePosFrame", "1"}}),
                    HasSubstr(keyword));
}

TEST_F(RTFExport, StacksShapesInPageOrderSoThatATextStaysAboveItsPanel)
{
    const std::string panel =
        ObjectJson(ObjectType::Rectangle, {20, 20, 120, 60}, R"("bFill": true, "FillPattern": 1, "ColorBG": 15463396)");
    const std::string line =
        ObjectJson(ObjectType::Line, {}, R"("Start.SCM": [20000, 70000], "End.SCM": [9000, 70000])");
    const std::string body = ExportBody({panel, TextJson("Ordered", {30, 30, 110, 40}), line});
    // The line end belongs to the pattern: without it \shpz1 would also match \shpz10.
    for (const char* order : {"\\shpz1\n\r", "\\shpz2\n\r", "\\shpz3\n\r"})
        EXPECT_EQ(Count(body, order), 1) << order;

    // The reader's stacking: the frame that holds the text lies above the panel's frame before it.
    ConvertToPDF("fodt");
    const std::string document = Read("out/r.fodt");
    const std::size_t text = document.find("Ordered");
    const std::regex frame(R"re(<draw:frame [^>]*draw:z-index="(\d+)")re");
    std::vector<int> orders;
    // Only the part before the text is searched, so the last match is the text's own frame and the
    // one before it the panel's. If the text is missing, find gives npos and min limits the range
    // to the whole document.
    for (auto match = std::sregex_iterator(document.begin(), document.begin() + std::min(text, document.size()), frame);
         match != std::sregex_iterator(); ++match)
        orders.push_back(std::stoi((*match)[1]));
    // With fewer than two frames the index size() - 2 would wrap around, so the test has to stop
    // here.
    ASSERT_GE(orders.size(), 2U);
    EXPECT_GT(orders.back(), orders[orders.size() - 2]);
}

TEST_F(RTFExport, AsksForObjectsAsTheOptionsSay)
{
    // One question to the exporter: the options, the object type with any flags added to it, the
    // subtype that extensions carry, and the expected answer.
    struct CCase
    {
        Options options;
        int request;
        LPCWSTR subtype;
        int answer;
    };
    // Where a picture is asked for, the answer follows Picture.Format: 3 without one, 6 for WMF, 9
    // for png and 2 for gif. The crosstab extension obeys the option for tables. A table inside a
    // cell has an option of its own, so Verbosity.Table leaves the answer for it at 0x100. Pages
    // and the type 7 get 0.
    const CCase cases[] = {
        {{}, ObjectType::Text, u"", 0x200},
        {{}, 0x200 | ObjectType::Text, u"", 3},
        {{{"Verbosity.Text", "2"}, {"Picture.Format", "WMF"}}, ObjectType::Text, u"", 6},
        {{}, ObjectType::Rectangle, u"", 0x100},
        {{{"Verbosity.Rectangle", "2"}}, ObjectType::Rectangle, u"", 0},
        {{}, ObjectType::Line, u"", 0x100},
        {{{"Verbosity.Line", "1"}, {"Picture.Format", "png"}}, ObjectType::Line, u"", 9},
        {{{"Verbosity.Line", "1"}}, ObjectType::Ellipse, u"", 0x100},
        {{{"Verbosity.Ellipse", "1"}, {"Picture.Format", "gif"}}, ObjectType::Ellipse, u"", 2},
        {{}, ObjectType::Barcode, u"", 3},
        {{}, ObjectType::Table, u"", 0x100},
        {{{"Verbosity.NestedTable", "2"}}, Request::InCell | ObjectType::TableRequest, u"", 3},
        {{{"Verbosity.Table", "2"}}, Request::InCell | ObjectType::Table, u"", 0x100},
        {{{"Verbosity.RTF", "2"}}, ObjectType::RTF, u"", 3},
        {{{"Verbosity.Table", "0"}}, ObjectType::Extension, u"RVCrosstab", 0},
        {{}, ObjectType::Extension, u"RvHTMLObject", 3},
        {{}, ObjectType::Page, u"", 0},
        {{}, 7, u"", 0},
    };
    for (const CCase& test : cases)
    {
        // Cases with empty options expect the defaults, so no option of an earlier case may remain
        // when the next one starts.
        UseFormat("RTF");
        // The report has no pages; the export serves to hand the options to the exporter, which is
        // asked afterwards.
        ASSERT_THAT(Export(ReportJson({}), "r.rtf", test.options), Succeeds());
        EXPECT_EQ(GetVerbosity(test.request, test.subtype), test.answer) << test.request;
    }
}

TEST_F(RTFExport, WritesTableRowsWithTheirCellsSpansAndGaps)
{
    // Covers both ends of the border rule: 0.1 mm is under 6 twips and is raised to \brdrw10,
    // while 0.5 mm gives \brdrw28. The left side has only a spacing, so it yields the indent \li56
    // and no border.
    const std::string frame = R"(, "Frame": {"Top": {"Width.SCM": 100, "Color": 255}, "Left": {"Spacing.SCM": 1000},
                                 "Bottom": {"Width.SCM": 500, "Color": 65280}})";
    // Stands for a cell that lies under the one above it: invisible, with a negative span. It
    // still has to be written, since RTF expects \clvmrg in each row that the merged cell crosses.
    const std::string covered = R"("Type": 0, "Visible": false, "Span.Vertical": -1)";
    const std::string spacing = R"(, "Spacing.SCM": [2000, 0, 0, 0])";
    // Cell A spans three lines, and the first two of them lie apart, from 46 to 51 mm. The fourth
    // line has an empty box, and the last has no spacing, so its cells start at the table's edge.
    const std::string table = TableOfLines({
        LineJson(
            40, 46,
            {CellJson(22, 50, "A", frame, R"(, "PatternBG": 1, "ColorBG": 255)", R"("Type": 1, "Span.Vertical": 3)"),
             CellJson(50, 80, "B", R"(, "Alignment.Vertical": 6)", R"(, "Rotation.Degrees": 90)")},
            spacing),
        LineJson(51, 57, {CellJson(22, 50, "", {}, {}, covered), CellJson(50, 80, "C")},
                 spacing + R"(, "Striped": true, "Raster": 1, "StripeColor": 12345)"),
        LineJson(57, 63, {CellJson(22, 50, "", {}, {}, covered), CellJson(50, 80, "D")},
                 spacing + R"(, "Striped": true, "Raster": 3, "StripeColor": 12345, "Link.TOC.Source": 9)"),
        R"({"Rect.SCM": [0, 0, 0, 0]})",
        LineJson(63, 69, {CellJson(22, 50, "E"), CellJson(50, 80, "", {}, {}, R"("Type": 0)")}),
    });
    const std::string body = ExportBody({table});
    // A row starts with an empty cell for its left spacing of 2 mm.
    const std::string cellA = "\\clvertalt\\clcbpat2\\clcfpat2%s\\clbrdrt\\brdrs\\brdrw10\\brdrcf2\\clbrdrb\\brdrs"
                              "\\brdrw28\\brdrcf3\\cellx1700 \\plain";
    // Each \cellx is the sum of the widths so far: 2 mm of spacing give 113, the 28 mm of A add
    // 1587 to make 1700, and the 30 mm of B add 1701 to make 3401. %s marks where the first cell
    // of a merge says \clvmgf and its followers \clvmrg.
    EXPECT_THAT(body,
                HasSubstr("{}\\sb0\\sa0\\intbl \n\r\\cell\\pard\\plain{}\\li56\\sb0\\sa0\\intbl \\f0\\fs20\\cf1 A"
                          "\n\r\\cell\\pard\\plain{}\\sb0\\sa0\\intbl \\f0\\fs20\\cf1 B\n\r\\cell"
                          "\\trowd\\irow0\\irowband0\\trrh-340\\trkeep\\trql\\trgaph0\\clvertalt\\cellx113 \\plain" +
                          std::regex_replace(cellA, std::regex("%s"), "\\clvmgf") +
                          "\\clvertalc\\cltxbtlr\\cellx3401 \\plain\\row\\pard"));
    // The gap of 5 mm between the first two rows becomes a row of its own.
    EXPECT_THAT(body, HasSubstr("\\row\\pard{}\\sb0\\sa0\\intbl \n\r\\cell\\trowd\r\n\\irow1\\irowband1\\trrh-284"
                                "\\trkeep\\trql\\trgaph0\\clvertalt\\cellx10 \\plain\\row\\pard"));
    // The merged cell carries on in the next rows with the width, shading and borders of its first.
    EXPECT_EQ(Count(body, std::regex_replace(cellA, std::regex("%s"), "\\clvmrg")), 2);
    // The stripe's colour replaces the background of cell C. Raster 1 fills it evenly; raster 3 in
    // the next row adds the pattern \clbghoriz and uses two different colours.
    EXPECT_THAT(body, HasSubstr("\\clvertalt\\clcbpat4\\clcfpat4\\cellx3401 \\plain\\row\\pard"));
    EXPECT_THAT(body, HasSubstr("\\clvertalt\\clcbpat5\\clcfpat4\\clbghoriz\\cellx3401 \\plain\\row\\pard"));
    // The link is a member of the line, not of a cell, so the exporter has to wrap the cell's text
    // in the field. The target bid9 is the name that a "Link.TOC.Destination" of 9 gives to its
    // bookmark.
    EXPECT_THAT(body, HasSubstr("{}\\sb0\\sa0\\intbl {\\field{\\*\\fldinst { HYPERLINK  \\\\l \"bid9\" }}{\\fldrslt "
                                "{\\f0\\fs20\\cf1 D}}}\n\r\\cell"));
    // The empty row writes nothing but takes its number; a visible cell without content is left out.
    EXPECT_THAT(body, HasSubstr("\\f0\\fs20\\cf1 E\n\r\\cell\\trowd\\irow4\\irowband4\\trrh-340\\trkeep\\trql"
                                "\\trgaph0\\clvertalt\\cellx1587 \\plain\\row\\pard"));
    // The rows are those of A, the gap, C, D and E.
    EXPECT_EQ(Count(body, "\\row\\pard"), 5);
}

TEST_F(RTFExport, KeepsTheRowsThatLinkToBookmarksInsideTheirTable)
{
    // All four sides have a width, so a cell that loses its borders in the reader is noticed at
    // once.
    const std::string frame = R"(, "Frame": {"Top": {"Width.SCM": 300}, "Bottom": {"Width.SCM": 300},
                                 "Left": {"Width.SCM": 300}, "Right": {"Width.SCM": 300}})";
    // The second cell holds two paragraphs, since a field or a \pard between them could throw the
    // rest out of the table.
    const auto line = [&](double top, const std::string& name, const std::string& root = {})
    {
        return LineJson(top, top + 6, {CellJson(20, 50, name + "1", frame), CellJson(50, 80, name + "2¶more", frame)},
                        root);
    };
    for (const char* positioned : {"0", "1"})
    {
        // Only the middle row links. Plain rows before and after it show whether the table goes on
        // behind the field or breaks in two.
        ExportObjects({TableOfLines({line(40, "A"), line(46, "B", R"(, "Link.TOC.Source": 9)"), line(52, "C")})},
                      {{"UsePosFrame", positioned}});
        // In the flat ODF file a cell only names its style, so the script first collects the
        // styles with a border other than "none" and then looks each cell's style up among them.
        ConvertToPDF("fodt");
        // Each row as LibreOffice reads it: its cells' texts, "#" behind each cell that has borders.
        EXPECT_EQ(Python(R"(
import sys
from lxml import etree
root = etree.parse(sys.argv[1]).getroot()
style, table = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}', '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
framed = set()
for one in root.iter(style + 'style'):
    cell = one.find(style + 'table-cell-properties')
    if cell is not None and any(v != 'none' for k, v in cell.attrib.items() if '}border' in k):
        framed.add(one.get(style + 'name'))
for row in root.iter(table + 'table-row'):
    print(' '.join('/'.join(''.join(p.itertext()) for p in cell.iter('{*}p')) +
                   ('#' if cell.get(table + 'style-name') in framed else '') for cell in row.iter(table + 'table-cell')))
)",
                         {Path("out/r.fodt")}),
                  "A1# A2/more#\nB1# B2/more#\nC1# C2/more#\n")
            << positioned;
    }
}

TEST_F(RTFExport, NestsTablesAndPicturesInCells)
{
    // The inner table gives its line and its cell as single objects instead of lists. Its height
    // of 3 mm leads to \trrh-170.
    const std::string inner = R"("Type": 6, "Type Dependent Properties": {"Line": {"Rect.SCM": [50000, 40000, 80000,
        43000], "Cell": )" + CellJson(50, 80, "inner") +
                              "}}";
    const std::string picture = R"("Type": 5, "Engine": {"Picture": "logo.png"})";
    // This cell brings both a picture and a source text, so the same table serves for both
    // settings of Verbosity.RTF below.
    const std::string rtf =
        R"("Type": 10, "Engine": {"Picture": "logo.png"}, "Type Dependent Properties": {"Text": "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0 one\\par\\pard two\\par}"})";
    const std::string table =
        TableOfLines({LineJson(40, 46,
                               {"{" + inner + R"(, "Standard Properties": {"Rect.SCM": [20000, 0, 50000, 6000]}})",
                                "{" + picture + R"(, "Standard Properties": {"Rect.SCM": [50000, 0, 80000, 6000]}})",
                                "{" + rtf + R"(, "Standard Properties": {"Rect.SCM": [80000, 0, 110000, 6000]}})"})});
    const std::string body = ExportBody({table}, {{"Verbosity.RTF", "2"}});
    // A nested row is written the other way round from an outer one: first the cells, each closed
    // by \nestcell, then the row's properties in a group that ends with \nestrow. The
    // \nonesttables groups give readers without nested tables a plain paragraph end instead.
    EXPECT_THAT(body,
                HasSubstr("{}\\qc\\sb0\\sa0\\intbl {{}\\sb0\\sa0\\intbl\\itap2 \\f0\\fs20\\cf1 inner\n\r\\nestcell"
                          "{\\nonesttables\n\\par }{\\*\\nesttableprops\\trowd\\irow0\\irowband0\\trrh-170"
                          "\\trkeep\\trql\\trgaph0\\clvertalt\\cellx1701 \\plain\\nestrow}{\\nonesttables\n"
                          "\\par }\\pard}\n\r\\cell"));
    // An RTF text that comes as a picture stays in its cell.
    EXPECT_EQ(Count(body, "{}\\qc\\sb0\\sa0\\intbl {\\*\\shppict{\\pict\\picscaled\\jpegblip\n"), 1);
    // The picture cell is centred with \qc and the RTF cell is not, so the two patterns cannot
    // match the same place.
    EXPECT_EQ(Count(body, "{}\\sb0\\sa0\\intbl {\\*\\shppict{\\pict\\picscaled\\jpegblip\n"), 1);

    // Each paragraph of a merged text stays in the cell.
    UseFormat("RTF");
    // \pard also clears \intbl, so the merge has to set \intbl again behind each \pard of the
    // source; otherwise "two" would leave the table. The last \par is dropped, as \cell already
    // ends the paragraph.
    EXPECT_THAT(ExportBody({table}),
                HasSubstr("{}\\sb0\\sa0\\intbl \\f1 one\\par\\pard\\intbl two\\par\\plain\n\r\\cell"));
}

TEST_F(RTFExport, MergesRTFTextsIntoTheDocumentsNumbering)
{
    struct CCase
    {
        std::string source, merged;
    };
    // The source's font numbers have a gap, 0 and 3, which shows that a number is looked up in its
    // table and not merely shifted.
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f3\\froman Times;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    // The first case maps \f3 to \f2 and swaps colours 1 and 2, but leaves \highlight0 and the
    // undefined \cf3 alone. An escaped backslash starts no keyword, so the path C:\f1\cf1 stays as
    // it is. Surplus closing braces go and open groups get closed, or the text would break the
    // document around it. \bin3 skips three bytes, and \bin99 must stop at the source's end. After
    // \viewkind4 is removed a blank is needed, as "\in2" would be another keyword.
    const CCase cases[] = {
        {head + "\\pard\\f3\\cf2 a\\cf1\\cfpat2 b\\cf3\\highlight0\\highlight1\\f0 c\\par}",
         "\\f2\\cf1 a\\cf2\\cfpat1 b\\cf3\\highlight0\\highlight2\\f1 c\\par"},
        {head + "\\pard\\plain C:\\\\f1\\\\cf1 {\\pntext\\pnf3 x}\\par}",
         "\\plain C:\\\\f1\\\\cf1 {\\pntext\\pnf2 x}\\par"},
        {head + "\\viewkind4\\uc1\\pard\\lang1031\\deflang1031\\pard\\plain one\\par \\pard two}", "one\\par two"},
        {"{\\rtf1\\ansi a}} {\\b b", "a {\\b b}"},
        {"{\\rtf1 {\\*\\fchars )]\\}x}x\\u1082?y \\'e4\\bin3 abc}", "x\\u1082?y \\'e4"},
        {"{\\rtf1 x{\\pict\\pngblip\\bin99 abc}}", "x{\\pict\\pngblip}"},
        {"plain text", "plain text"},
        {head + "\\b\\pard x\\i\\viewkind4n2}", "\\b x\\i n2"},
        {"{\\rtf1 {\\rtf1 inner}}", ""},
    };
    for (const auto& [source, merged] : cases)
    {
        // Blue is the first colour the document uses, so that the source's red and blue swap their numbers.
        const std::string body = ExportBody({TextJson("x", {}, R"("Type Dependent Properties": {"Paragraph":
            {"Text": "x", "Font": "{(0,0,255),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"}})"),
                                             RTFJson(source)});
        // The pattern reaches from the start of the shape's text to its closing braces, so
        // anything left over from the source's header or added behind the text makes it fail.
        EXPECT_THAT(
            body, HasSubstr("{\\shptxt \\pard\\plain \\widctlpar\\adjustright \\fs20\\cgrid {" + merged + "\\par}}}}"))
            << source;
    }
    // Here the plain text brings black as the first colour, and red and blue follow. The two Arial
    // entries stay apart because their families differ, \fnil and \fswiss.
    ExportBody({TextJson("x"), RTFJson(cases[0].source)});
    EXPECT_THAT(Read("out/r.rtf"), HasSubstr("{\\fonttbl{\\f0\\fnil\\fcharset0\\fprq0\nArial;}{\\f1\\fswiss Arial;}"
                                             "{\\f2\\froman Times;}}{\\colortbl;\\red0\\green0\\blue0;"
                                             "\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));

    // Two texts with one font add one entry; every paragraph of a framed text stays in the frame.
    const std::string rtf = ExportObjects({RTFJson(head + "\\pard\\f3 one\\par\\pard\\f3 two\\par{}\\pard three}",
                                                   R"(, "Link.IDX.Destination": 7, "Link.TOC.Destination": 3)"),
                                           RTFJson(head + "\\pard\\f3 four}")},
                                          {{"UsePosFrame", "1"}});
    // No other text is on the page, so the document's table holds only the fonts of the two
    // sources, numbered from 0.
    EXPECT_THAT(rtf, HasSubstr("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}"));
    // The box is 6803 - 5669 = 1134 twips high and grows by a hundredth to 1145, less than the
    // tenth that a plain text gets.
    const std::string frame = "\\pvpg\\phpg\\posx1133\\posy5669\\absw5103\\absh-1145\\dfrmtxtx0\\dfrmtxty0 ";
    // \pard ends a positioned frame, so the frame's keywords must come again behind each one. Both
    // link members are set; the bookmark that follows the text takes the IDX number.
    EXPECT_THAT(rtf, HasSubstr(frame + "\\f1 one\\par\\pard" + frame + "\\f1 two\\par\\pard" + frame +
                               "three{\\*\\bkmkstart bid7}{\\*\\bkmkend bid7}"));
}

TEST_F(RTFExport, WritesPicturesInTheFormThatTheOptionsAsk)
{
    // The picture of a 24 mm square drawing, as the engine serves it in each form.
    struct CCase
    {
        std::string label;
        Options options;
        std::string start;
        std::string picture;
    };
    // 24 mm at 96 dpi are 90.7 pixels, hence 91. In twips they are 1361, the goal size of the
    // metafile. At 192 dpi the bitmap has twice the goal, 2722, and a scale of 50 percent brings
    // it back to the same size on paper.
    const CCase cases[] = {
        {"default", {}, "{\\*\\shppict{\\pict\\picscaled\\jpegblip\n", "JPEG 91x91"},
        {"png", {{"Picture.Format", "png"}}, "{\\*\\shppict{\\pict\\picscaled\\pngblip\n", "PNG 91x91"},
        {"wmf",
         {{"Picture.Format", "WMF"}},
         "{\\pict\\wmetafile8\\picw2400\\pich2400\\picwgoal1361\\pichgoal1361\\picbmp\\picbpp24 0100090000",
         ""},
        {"gif at 192 dpi",
         {{"Picture.Format", "gif"}, {"Resolution", "192"}},
         "{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes548\\picw181\\pich181\\picwgoal2722"
         "\\pichgoal2722\\picscalex50\\picscaley50 28000000B6000000B6000000",
         ""},
    };
    for (const auto& [label, options, start, picture] : cases)
    {
        const std::string body =
            ExportBody({PictureJson(ObjectType::Drawing, R"("Link.TOC.Destination": 4)")}, options);
        const std::size_t at = body.find(start);
        // Stops before the digits are cut out, as their position is counted from this match.
        ASSERT_NE(at, std::string::npos) << label << ": " << body;
        EXPECT_THAT(body, HasSubstr("}{\\*\\bkmkstart bid4}{\\*\\bkmkend bid4}\\par}}}}")) << label;
        // Cases without an expected picture are checked by their header alone, which already holds
        // the measures.
        if (picture.empty())
            continue;
        // The hex digits up to the group's end are the picture's bytes, unchanged.
        const std::size_t digits = at + start.size();
        // Hex digits contain no brace, so the next one ends the picture. bytes.fromhex passes over
        // line breaks between the digits.
        Write("picture.hex", body.substr(digits, body.find('}', digits) - digits));
        EXPECT_EQ(Python(R"(
import io, sys
from PIL import Image
picture = Image.open(io.BytesIO(bytes.fromhex(open(sys.argv[1]).read())))
print(picture.format, "%dx%d" % picture.size, end="")
)",
                         {Path("picture.hex")}),
                  picture)
            << label;
    }
    EXPECT_THAT(List("out"), ElementsAre("r.rtf")) << "pictures are copied only while tracing";
}

TEST_F(RTFExport, ReportsADocumentThatCannotBeWritten)
{
    // A folder with the document's name makes opening it fail whatever rights the test runs with;
    // a write-protected file would still open for root.
    std::filesystem::create_directories(Path("out/r.rtf"));
    const CExportOutcome outcome = Export(NumberedPagesReport(1), "r.rtf");
    EXPECT_THAT(outcome, FailsWith(ExportError::CannotOpen));
    EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("out/r.rtf, it is read-only or opened by someone else."));
}

TEST_F(RTFExport, PutsTheDocumentIntoTheExportPath)
{
    std::filesystem::create_directories(Path("out/sub"));
    // The names are relative to "out", so the prefix "sub/" proves that the option moved the
    // document out of its usual folder.
    EXPECT_THAT(NamesOf(Export(NumberedPagesReport(1), "r.rtf", {{"Export.Path", Path("out/sub")}})),
                ElementsAre("sub/r.rtf"));
}

TEST_F(RTFExport, FailsRatherThanLoseAPage)
{
    // The first limit stops the page file, the second the document that joins the pages.
    Write("report.json", ReportJson({PageJson({TextJson(std::string(3000, 'x'))})}));
    for (const std::size_t limit : {1500, 3500})
    {
        UseFormat("RTF");
        // The limit holds as long as this object lives, so it has to be a named variable; a
        // temporary would lift it again before the export.
        const CFileSizeLimit full(limit);
        EXPECT_THAT(ExportFile(Path("report.json"), "r.rtf"), FailsWith(ExportError::StepFailed)) << limit;
    }
    // The page files have to go after a failed export too, not only after one that succeeds.
    EXPECT_THAT(List("tmp"), ElementsAre());
}

TEST_F(RTFExport, SavesAndLoadsItsOptions)
{
    Set({{"Resolution", "300"}, {"Picture.BitsPerPixel", "8"}, {"UsePosFrame", "1"}, {"Picture.Format", "wmf"}});
    // The order of the lines is the format: a signature, then the resolution, the bits per pixel,
    // the positioned frames and the picture format.
    EXPECT_THAT(SaveOptions(), ElementsAre("***vornik RTF-Export-Options V2.0***", "300", "8", "1", "wmf"));
    EXPECT_EQ(LoadOptions({"***vornik RTF-Export-Options V1.0***", "120", "4"}), S_OK);
    // V1.0 brings two values, and the others keep what they had: 120, 4, then the earlier 1 and
    // wmf, joined to "12041wmf".
    EXPECT_EQ(Get("Resolution") + Get("Picture.BitsPerPixel") + Get("UsePosFrame") + Get("Picture.Format"), "12041wmf");
    EXPECT_EQ(LoadOptions({"***vornik RTF-Export-Options V1.1***", "72", "1", "0"}), S_OK);
    // V1.1 adds the positioned frames as a third value but no format, so wmf still stands: 72, 1,
    // 0 and wmf.
    EXPECT_EQ(Get("Resolution") + Get("Picture.BitsPerPixel") + Get("UsePosFrame") + Get("Picture.Format"), "7210wmf");
}

TEST_F(RTFExport, OptionsDialogOffersPNGOnlyInFullColour)
{
    Set({{"Resolution", "300"}, {"Picture.Format", "wmf"}, {"Picture.BitsPerPixel", "8"}});
    // The reaction is set before OptionsDialog is called, because that call returns only after the
    // dialog has been closed.
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(105).text, u"300 dpi (print)");
            EXPECT_EQ(dialog.Item(116).text, u"Picture (JPEG)");
            EXPECT_EQ(dialog.Item(103).text, u"256 colours (8 bits)");
            EXPECT_EQ(dialog.Item(103).items.size(), 4U);
            // Choosing the second entry selects PNG, which locks the choice of colours; the 8 bits
            // set before then give way to 32 in the result.
            EXPECT_TRUE(dialog.Dispatch({116, 1}));
            EXPECT_FALSE(dialog.Item(103).enabled);
            EXPECT_TRUE(dialog.Dispatch({133, 1}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // The values joined are "PNG", "32" and "1", the last from dispatching 1 to item 133.
    EXPECT_EQ(Get("Picture.Format") + Get("Picture.BitsPerPixel") + Get("UsePosFrame"), "PNG321");

    // A cancelled dialog also answers with a failure code, so E_FAIL here does not mean that the
    // dialog could not open.
    m_user.Expect([](CDialog& dialog) { EXPECT_TRUE(dialog.Dispatch({IDCANCEL})); });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);
}

TEST_F(RTFExport, PlacesPicturesAndTablesWhereThePageHasThemInEitherMode)
{
    // The barcode sits near the foot of the page, where anything that the text flow pushes down
    // would show as a wrong height.
    const std::string bottom =
        ObjectJson(ObjectType::Barcode, {120, 250, 160, 265}, "", R"("Engine": {"Picture": "logo.png"})");
    // The table begins at 40 mm, right below a text that ends at 36 mm, so extra paragraphs
    // between them would move it.
    const std::string table = TableOfLines({LineJson(40, 46, {CellJson(20, 50, "A"), CellJson(50, 80, "B")})});
    // An RTF text that holds a table of its own, as Word writes one.
    const std::string tableText = ObjectJson(
        ObjectType::RTF, {20, 150, 150, 170},
        R"("Text": "{\\rtf1\\pard Above\\par\\trowd\\cellx1500\\cellx3000\\pard\\intbl C\\cell D\\cell\\row\\pard Below\\par}")");
    // Where LibreOffice puts each picture and each table: millimetres from the page's top left corner.
    const std::string places = R"(
import sys
from lxml import etree
def mm(length):
    return round(float(length[:-2]) * (25.4 if length.endswith('in') else 10))
places = []
for frame in etree.parse(sys.argv[1]).getroot().iter('{*}frame'):
    x = next((v for k, v in frame.attrib.items() if k.endswith('}x')), None)
    y = next((v for k, v in frame.attrib.items() if k.endswith('}y')), None)
    kinds = {node.tag.split('}')[1] for node in frame.iter()} & {'image', 'table'}
    if x and y and kinds:
        places.append('%s %d %d' % (kinds.pop(), mm(x), mm(y)))
print('\n'.join(sorted(places)))
)";
    // Both modes must give the same places, although one uses shapes and the other positioned
    // frames.
    for (const char* positioned : {"0", "1"})
    {
        // The text "Between" is in neither list of the answer: its frame holds no image and no
        // table, and the script passes over such frames.
        ExportObjects({PictureJson(), TextJson("Between", {60, 30, 120, 36}), table, tableText, bottom},
                      {{"UsePosFrame", positioned}});
        ConvertToPDF("fodt");
        // The lines are sorted as text and not by number, which is why "image 120 250" comes
        // before "image 20 20". Lengths are read as inches if they end in "in" and otherwise as
        // centimetres.
        EXPECT_EQ(Python(places, {Path("out/r.fodt")}), "image 120 250\nimage 20 20\ntable 20 150\ntable 20 40\n")
            << positioned;
    }
}

TEST_F(RTFExport, OpensInAWordProcessorWithEveryTextAndPicture)
{
    for (const char* positioned : {"0", "1"})
    {
        ASSERT_THAT(ExportSample("r.rtf", {{"UsePosFrame", positioned}, {"Picture.Format", "wmf"}}), Succeeds());
        EXPECT_TRUE(BracesBalance(Read("out/r.rtf")));
        ConvertToPDF();
        const std::string text = OutputOf({"pdftotext", "out/r.pdf", "-"});
        for (const char* expected : {"龙井茶", "Иван-чай", "μέλι", "Grüner Tee", "cool and dry", "Harvest by month"})
            EXPECT_THAT(text, HasSubstr(expected)) << positioned;
        EXPECT_GE(Count(OutputOf({"pdfimages", "-list", "out/r.pdf"}), "image"), 3) << positioned;
        // A portrait page, then a landscape one.
        EXPECT_THAT(OutputOf({"pdfinfo", "-f", "1", "-l", "9", "out/r.pdf"}),
                    AllOf(HasSubstr("Pages:           2"), HasSubstr("Page    1 size:  595.304 x 841.89"),
                          HasSubstr("Page    2 size:  841.89 x 595.304")))
            << positioned;
    }
}
} // namespace
