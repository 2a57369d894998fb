/*
 * Exports small reports made of JSON to HTML and checks the markup, the written file names and the
 * dialogs that come up. A page is laid out as one table whose column and row edges are the edges
 * of its objects, which is why many expected numbers are differences of coordinates. Where
 * searching the markup does not prove enough, a Python parser rebuilds the table, or a headless
 * Chromium gives back the page as it understood it.
 */
#include "api/report_objects.h"
#include "platform/text.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
/// A page of 80 by 100 mm, exported at 254 dots per inch: one millimetre is ten pixels.
std::string SmallPage(const std::vector<std::string>& objects)
{
    // Rect counts hundredths of a millimetre and the page info counts pixels, so 8000 and 800 are
    // the same 80 mm. The two must agree, because the positions expected below are millimetres
    // times ten.
    return R"({"Page": {"Standard Properties": {"Rect": [0, 0, 8000, 10000], "PageInfo": {"nPixelsPerInchX": 254,
        "nPixelsPerInchY": 254, "nPixelsX": 800, "nPixelsY": 1000, "nPixelsPhysicalX": 800, "nPixelsPhysicalY": 1000,
        "nPaperFormat": 0, "nOrientation": 1, "ProjectType": 2}}, "Object": [)" +
           [&]
    {
        std::string joined;
        for (const std::string& object : objects)
            joined += (joined.empty() ? "" : ",") + object;
        return joined;
    }() + "]}}";
}

// Without a root of its own the rectangle is called R, the name under which the overlap reports
// below list it.
std::string RectangleJson(const CBox& box, const std::string& own, const std::string& root = R"("Identifier": "R")")
{
    return ObjectJson(ObjectType::Rectangle, box, own, root);
}

class HTMLExport : public CExportTest
{
protected:
    HTMLExport() : CExportTest("HTML") { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    /// The page as Chromium has parsed it.
    std::string Dom(const std::string& file)
    {
        // Markup that the browser took for an element or an attribute appears as one here, while
        // text comes back escaped.
        return OutputOf(HeadlessChromium({"--dump-dom", "file://" + Path("out/" + file)}));
    }

    /// The names of the elements and of the attributes that a page holds, each sorted on a line.
    std::string ElementsAndAttributesOf(const std::string& html) const
    {
        return Python(R"(
import sys
from html.parser import HTMLParser

class Names(HTMLParser):
    def __init__(self):
        super().__init__()
        self.elements, self.attributes = set(), set()

    def handle_starttag(self, tag, attributes):
        self.elements.add(tag)
        self.attributes.update(name for name, _ in attributes)

names = Names()
names.feed(open(sys.argv[1], encoding="utf-8").read())
print(" ".join(sorted(names.elements)))
print(" ".join(sorted(names.attributes)))
)",
                      {Write("dom.htm", html)});
    }

    // The root text is appended behind the Engine entry and so has to start with a comma. No box
    // is given; the tests below find 1000 by 100 pixels at 254 dots per inch, which is 100 by 10
    // mm, and not the size in Rect.Pixel.
    static std::string PictureJson(int type, const std::string& root = {})
    {
        return ObjectJson(type, {}, R"("Picture": {"Rect.Pixel": [0, 0, 99, 49]})",
                          R"("Engine": {"Picture": "logo.png"})" + root);
    }
};

const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
    "<title>Ravora Report</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
    "<meta name=\"GENERATOR\" content=\"Ravora HTML export\">\r\n\r\n<style type=\"text/css\">\r\n"
    "  td.tdx { padding-left:2px; padding-right:2px; }\r\n</style>\r\n\r\n</head>\r\n\r\n"
    "<body bgcolor=\"#FFFFFF\" marginheight=\"0\" marginwidth=\"0\" topmargin=\"0\" leftmargin=\"0\">\r\n";

TEST_F(HTMLExport, WritesAPageAsOneTableOnTheEdgesOfItsObjects)
{
    const std::string report = ReportJson({SmallPage({TextJson("Hi & bye", {1, 2, 11, 4})})});
    ASSERT_THAT(Export(report, "r.htm", {{"Resolution", "254"}}), Succeeds());
    // The text runs from 10 to 110 pixels across and from 20 to 40 down. With the page's own edges
    // this gives columns of 10, 100 and 690 and rows of 20, 20 and 960, which add up to 800 and
    // 1000. The first row sets the column widths; the first cell of each later row sets its
    // height.
    EXPECT_EQ(Read("out/r.htm"),
              kHead + "<table border=\"0\" width=\"800\" height=\"1000\" cellpadding=\"0\" cellspacing=\"0\">\r\n"
                      "<tr>\r\n<td width=\"10\"></td><td width=\"100\"></td><td width=\"690\"></td>\r\n</tr>\r\n"
                      "<tr>\r\n<td height=\"20\"></td>\r\n</tr>\r\n"
                      "<tr>\r\n<td height=\"20\"></td><td valign=\"top\"><table border=\"0\" cellpadding=\"0\" "
                      "cellspacing=\"0\" width=\"100%\">\r\n<tr><td class=\"tdx\" align=\"left\"><font face=\"Arial\" "
                      "color=\"#000000\" size=\"2\">Hi &amp; bye</font></td></tr>\r\n</table>\r\n</td>\r\n</tr>\r\n"
                      "<tr>\r\n<td height=\"960\"></td>\r\n</tr>\r\n\r\n</table></body>\r\n\r\n</html>\r\n");

    ASSERT_THAT(Export(report, "r.htm",
                       {{"Resolution", "254"}, {"Layouter.Percentaged", "1"}, {"Layouter.FixedPageHeight", "0"}}),
                Succeeds());
    const std::string html = Read("out/r.htm");
    // The same columns as shares of 800: 10 is 1.25 %, 100 is 12.5 % and 690 is 86.25 %. Without
    // the fixed page height, the last row that fills up the page loses its 960.
    EXPECT_THAT(html,
                HasSubstr("<table border=\"0\" width=\"100.000%\" cellpadding=\"0\" cellspacing=\"0\">\r\n<tr>\r\n"
                          "<td width=\"1.250%\"></td><td width=\"12.500%\"></td><td width=\"86.250%\"></td>"));
    EXPECT_THAT(html, Not(HasSubstr("height=\"960\"")));
}

TEST_F(HTMLExport, DissolvesBackgroundsAndLeavesOutOtherOverlaps)
{
    const std::string text = TextJson("T", {2, 2, 6, 4}, R"("Identifier": "T")");
    const std::string fill = RectangleJson({1, 1, 8, 5}, R"("bFill": true, "ColorBG": 255)");
    const std::string frame = RectangleJson({1, 1, 8, 5}, R"("bFrame": true, "bFill": true, "ColorBG": 65280)");
    const std::string other = TextJson("U", {3, 3, 7, 5}, R"("Identifier": "U")");
    struct CCase
    {
        std::vector<std::string> objects;
        int redCells, greenCells, texts;
        CString report;
    };
    // The text's edges at 2 and 6 mm across and at 2 and 4 mm down cut the background into three
    // by three cells, hence nine coloured ones, the text's own included. A plain fill dissolves in
    // either order, a framed box when it comes before the text. Listed after the text, the framed
    // box is left out and reported as giving way to T, as is the second of two texts.
    const CCase cases[] = {
        {{fill, text}, 9, 0, 1, u""},
        {{text, fill}, 9, 0, 1, u""},
        {{frame, text}, 0, 9, 1, u""},
        {{text, frame}, 0, 0, 1, u"R -> T\r\n"},
        {{text, other}, 0, 0, 1, u"U -> T\r\n"},
    };
    for (const CCase& test : cases)
    {
        // The simulated user's answers are queued in the order in which the dialogs open: the
        // destination first, then the overlap report if there is one.
        m_user.ExpectAndConfirm();
        if (!test.report.empty())
            m_user.Expect(
                [&](CDialog& dialog)
                {
                    EXPECT_EQ(dialog.Item(117).text, test.report);
                    EXPECT_THAT(ToUtf8(dialog.Item(114).text), HasSubstr("overlapped"));
                });
        ASSERT_THAT(
            Export(ReportJson({SmallPage(test.objects)}), "r.htm", {{"Resolution", "254"}, {"Export.Quiet", "0"}}),
            Succeeds());
        const CString html = FromUtf8(Read("out/r.htm"));
        EXPECT_EQ(CountOccurrences(html, u"bgcolor=\"#ff0000\"><table"), test.redCells);
        EXPECT_EQ(CountOccurrences(html, u"bgcolor=\"#00ff00\"><table"), test.greenCells);
        EXPECT_EQ(CountOccurrences(html, u"<font"), test.texts);
    }
}

TEST_F(HTMLExport, PutsEveryObjectOfAFullPageWhereItsRectangleSays)
{
    // Texts scattered over the page, one in each slot of an 8 by 10 pattern, partly on a coloured background and
    // over a framed box that has to give way.
    std::vector<std::string> objects{RectangleJson({40, 60, 55, 75}, R"("bFill": true, "ColorBG": 255)"),
                                     RectangleJson({10, 10, 50, 40}, R"("bFrame": true, "bFill": true)")};
    std::string expected;
    // A fixed seed gives the same layout in each run, so a failure can be repeated. The unsigned
    // product may wrap around, and the shift leaves 16 bits, which keeps the cast to int
    // non-negative.
    std::uint32_t random = 17;
    const auto next = [&random](int range)
    {
        random = random * 1103515245 + 12345;
        return static_cast<int>(random >> 16) % range;
    };
    for (int row = 0; row < 10; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            // Offsets of 5 to 44 and sizes of 1 to 50 keep a text within its slot of 100 pixels:
            // the largest right edge is 44 + 50 = 94. The texts therefore never overlap one
            // another, and none may be left out.
            const int left = column * 100 + 5 + next(40), top = row * 100 + 5 + next(40);
            const int right = left + 1 + next(50), bottom = top + 1 + next(50);
            const std::string name = "t" + std::to_string(row * 8 + column);
            // The number in the name counts along the rows from 0 to 79. The script prints what it
            // found in the same order, which makes the two listings comparable as strings.
            objects.push_back(TextJson(name, {left / 10.0, top / 10.0, right / 10.0, bottom / 10.0},
                                       R"("Identifier": )" + Quoted(name)));
            expected += name + " " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                        " " + std::to_string(bottom) + "\n";
        }
    }
    ASSERT_THAT(Export(ReportJson({SmallPage(objects)}), "r.htm", {{"Resolution", "254"}}), Succeeds());

    // The table as a browser builds it: each cell takes the next free place of its row, after the places that
    // cells above keep with their row spans; the column row gives the widths, each row's first cell its height.
    const std::string placed = Python(R"(
import sys
from html.parser import HTMLParser
class Table(HTMLParser):
    def __init__(self):
        super().__init__()
        self.depth, self.rows, self.cell = 0, [], None
    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == 'table':
            self.depth += 1
        if self.depth == 1 and tag == 'tr':
            self.rows.append([])
        if self.depth == 1 and tag == 'td':
            self.cell = {'width': int(attributes.get('width', 0)), 'height': int(attributes.get('height', 0)),
                         'rows': int(attributes.get('rowspan', 1)), 'columns': int(attributes.get('colspan', 1)),
                         'text': ''}
            self.rows[-1].append(self.cell)
    def handle_endtag(self, tag):
        self.depth -= tag == 'table'
    def handle_data(self, data):
        if self.cell is not None:
            self.cell['text'] += data.strip()
table = Table()
table.feed(open(sys.argv[1], encoding='utf-8').read())
xs, ys = [0], [0]
for column in table.rows[0]:
    xs.append(xs[-1] + column['width'])
for row in table.rows[1:]:
    ys.append(ys[-1] + row[0]['height'])
taken, found = set(), {}
for r, row in enumerate(table.rows[1:]):
    c = 0
    for cell in row:
        while (r, c) in taken:
            c += 1
        taken.update((r + i, c + j) for i in range(cell['rows']) for j in range(cell['columns']))
        if cell['text'].startswith('t'):
            found[cell['text']] = (xs[c], ys[r], xs[c + cell['columns']], ys[r + cell['rows']])
        c += cell['columns']
for number in range(len(found)):
    print('t%d' % number, *found['t%d' % number])
print(xs[-1], ys[-1])
)",
                                      {Path("out/r.htm")});
    // The script fails on a gap in the numbers, and a missing last text shortens its listing, so a
    // lost text is noticed. The final line proves that the column widths and the row heights add
    // up to the whole page.
    EXPECT_EQ(placed, expected + "800 1000\n");
}

TEST_F(HTMLExport, LaysThePageOutAtTheScreensResolutionWhenTheOptionGivesNone)
{
    const std::string report = ReportJson({SmallPage(
        {TextJson("t", {10, 10, 40, 20}), RectangleJson({50, 10, 90, 40}, R"("bFill": true, "ColorBG": 255)")})});
    ASSERT_THAT(Export(report, "r.htm", {{"Resolution", "96"}}), Succeeds());
    // This export is the measure: a resolution that is zero, negative, no number or empty has to
    // give the very same file.
    const std::string screen = Read("out/r.htm");
    // A grid without a resolution folded the page into a table one pixel wide.
    for (const std::string value : {"0", "-5", "abc", ""})
    {
        ASSERT_THAT(Export(report, "r.htm", {{"Resolution", value}}), Succeeds());
        EXPECT_EQ(Read("out/r.htm"), screen) << value;
    }
}

TEST_F(HTMLExport, PlacesObjectsWithInvertedOrOutlyingRectangles)
{
    // The first box has left and right, top and bottom exchanged, and is placed at 20 to 30 by 30
    // to 40 mm. The second reaches over the page's corner and is cut to 0 to 5 mm. The column
    // edges are thus 50, 200, 300 and 800 pixels. The third lies wholly outside, yet is still
    // listed as overlapping the second.
    const std::string report = ReportJson({SmallPage({
        ObjectJson(ObjectType::Drawing, {30, 40, 20, 30}, {},
                   R"("Identifier": "Inverted", "Engine": {"Picture": "logo.png"})"),
        TextJson("Outlying", {-5, -5, 5, 5}, R"("Identifier": "Outlying")"),
        RectangleJson({-10, -10, -2, -2}, R"("bFrame": true)"),
    })});
    m_user.ExpectAndConfirm();
    m_user.Expect([](CDialog& dialog) { EXPECT_EQ(dialog.Item(117).text, u"R -> Outlying\r\n"); });
    ASSERT_THAT(Export(report, "r.htm", {{"Resolution", "254"}, {"Export.Quiet", "0"}}), Succeeds());
    const std::string html = Read("out/r.htm");
    EXPECT_THAT(html, HasSubstr("<td width=\"150\"></td><td width=\"100\"></td><td width=\"500\"></td>"));
    // The engine paints an inverted box on a sheet of one pixel, and says so.
    EXPECT_THAT(html, HasSubstr("<td height=\"100\"></td><td></td><td></td><td valign=\"top\"><table border=\"0\" "
                                "cellpadding=\"0\" cellspacing=\"0\"><tr><td><img src=\"00000001.jpg\" "
                                "width=\"1\" height=\"1\""));
    // The text spans two rows, the first of them one pixel high: the outlying box is held at the
    // corner with one pixel, and its edge stays in the grid although the box itself gives way.
    EXPECT_THAT(html, HasSubstr("<td height=\"1\" rowspan=\"2\" colspan=\"2\" valign=\"top\">"));
    EXPECT_THAT(html, HasSubstr(">Outlying<"));
}

TEST_F(HTMLExport, ShowsWhatTheReportHoldsAsText)
{
    // Holds tags, both kinds of quotes and printf placeholders, so that a text that reached the
    // page unescaped or went through a format string would show a change.
    const std::string evil = R"(<script>alert("x")</script> ' " %s %d)";
    const std::string font = R"({(0,0,0),10,-13,0,0,0,700,0,0,0,0,0,0,0,0,Ar\"><script>})";
    const std::string paragraph = R"("Paragraph": {"Text": )" + Quoted(evil) + R"(, "Font": ")" + font +
                                  R"(", "Alignment": 0, "Rect.SCM": [20000, 20000, 120000, 30000]})";
    const auto identified = [](const std::string& identifier) { return R"("Identifier": )" + Quoted(identifier); };
    // The export turns this marker into a link. The target contains a quote, which must not end
    // the href attribute and start an onclick one.
    const std::string link = R"(<!--begin:hyperlink="x" onclick="y"-->link<!--end:hyperlink--> )";
    std::vector<std::string> objects{
        ObjectJson(ObjectType::Text, {20, 20, 120, 30}, paragraph,
                   identified(R"(a" onmouseover="x /LINK:http://e/"><script>z</script>)")),
        TextJson(link + evil, {20, 40, 120, 50}),
        ObjectJson(ObjectType::RTF, {20, 60, 120, 70}, R"("Text": "{\\rtf1 <script>x</script> \" %s}")"),
        ObjectJson(ObjectType::Drawing, {130, 20, 180, 30}, {},
                   R"("Engine": {"Picture": "logo.png"}, "Identifier": "\"><script>")"),
    };
    int row = 80;
    // These identifiers end up in name and value attributes, where a quote matters as well as a
    // tag. The boxes are 8 mm high at steps of 10 mm, so they do not overlap.
    for (const char* prefix : {"@EDIT:", "@MULTIEDIT:", "@LISTBOX:", "@COMBOBOX:", "@BUTTON:", "@RADIOBUTTON:"})
    {
        objects.push_back(ObjectJson(ObjectType::Text, {20.0, double(row), 120.0, double(row + 8)}, paragraph,
                                     identified(std::string(prefix) + R"(n"><script>x</script>,v"><script>)")));
        row += 10;
    }
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.htm",
                       {{"HTML.Title", evil}, {"HTML.Form.Header", "<form name=\"f\">"}}),
                Succeeds());

    const std::string dom = Dom("r.htm");
    EXPECT_EQ(ElementsAndAttributesOf(dom),
              "a body font form head html img input meta option select strong style table tbody td textarea title tr\n"
              "align alt bgcolor border cellpadding cellspacing class color cols content face height href http-equiv "
              "leftmargin marginheight marginwidth name rows size src style topmargin type valign value width\n");
    EXPECT_THAT(dom, HasSubstr("<title>&lt;script&gt;alert(\"x\")&lt;/script&gt; ' \" %s %d</title>"));
    EXPECT_THAT(dom, HasSubstr("&lt;script&gt;x&lt;/script&gt;"));
    EXPECT_THAT(dom, HasSubstr("value=\"v&quot;&gt;&lt;script&gt;\""));
    EXPECT_THAT(dom, HasSubstr("href=\"http://x&quot; onclick=&quot;y\""));
}

TEST_F(HTMLExport, TurnsIdentifiersWithFormPrefixesIntoFormControls)
{
    const auto text = [](const std::string& identifier, const std::vector<std::string>& paragraphs, const CBox& box)
    {
        std::string own;
        for (const std::string& paragraph : paragraphs)
            own +=
                (own.empty() ? "" : ",") + std::string(R"({"Text": )") + Quoted(paragraph) + R"(, "Font": "default"})";
        return ObjectJson(ObjectType::Text, box, R"("Paragraph": [)" + own + "]",
                          R"("Identifier": )" + Quoted(identifier));
    };
    // The prefix gives the kind of control, then come its name and, after the first comma, its
    // value: size,b,c is the name size with the value b,c. A box 16 mm wide is 160 pixels and
    // gives 20 columns; a height of 45 pixels gives three rows and one of 20 pixels gives one. The
    // paragraph Yes checks a checkbox, while yes does not.
    const std::pair<std::string, std::string> cases[] = {
        {text("@EDIT:city", {"Berlin"}, {1, 1, 17, 3}),
         "<input type=\"text\" name=\"city\" size=\"20\" value=\"Berlin\">"},
        {text("@MULTIEDIT:note", {"a", "b"}, {1, 4, 17, 8.5}),
         "<textarea name=\"note\" rows=\"3\" cols=\"20\">a\r\nb</textarea>"},
        {text("@MULTIEDIT:low", {}, {1, 9, 17, 11}), "<textarea name=\"low\" rows=\"1\" cols=\"20\"></textarea>"},
        {text("@LISTBOX:x", {"a<b", "c"}, {20, 1, 30, 5}),
         "<select name=\"x\" size=\"2\"><option value=\"a&lt;b\">a&lt;b</option><option "
         "value=\"c\">c</option></select>"},
        {text("@COMBOBOX:y", {"c"}, {20, 6, 30, 8}),
         "<select name=\"y\" size=\"1\"><option value=\"c\">c</option></select>"},
        {text("@CHECKBOX:agree,yes", {"Yes"}, {20, 9, 30, 11}),
         "<input type=\"checkbox\" checked name=\"agree\" value=\"yes\">"},
        {text("@CHECKBOX:other,yes", {"yes"}, {20, 12, 30, 14}),
         "<input type=\"checkbox\"  name=\"other\" value=\"yes\">"},
        {text("@SUBMIT:go", {"Send"}, {40, 1, 50, 3}), "<input type=\"submit\" name=\"go\" value=\"Send\">"},
        {RectangleJson({40, 4, 50, 6}, R"("bFrame": true)", R"("Identifier": "@RADIOBUTTON:size,b,c")"),
         "<input type=\"radio\"  name=\"size\" value=\"b,c\">"},
        // The radio button's picture, which it does not show, took the first name.
        {PictureJson(ObjectType::Drawing, R"(, "Identifier": "@IMAGE:send")"),
         "<input type=\"image\" name=\"send\" img src=\"00000002.jpg\" width=\"1000\" height=\"100\" "
         "alt=\"@IMAGE:send\">"},
    };
    std::vector<std::string> objects;
    for (const auto& [object, markup] : cases)
        objects.push_back(object);
    // Has no comma and no value, and so yields no control.
    objects.push_back(RectangleJson({40, 7, 50, 9}, R"("bFrame": true)", R"("Identifier": "@RADIOBUTTON:size")"));
    ASSERT_THAT(Export(ReportJson({SmallPage(objects)}), "r.htm",
                       {{"Resolution", "254"}, {"HTML.Form.Header", "<form name=\"order\" action=\"about:blank\">"}}),
                Succeeds());
    const std::string html = Read("out/r.htm");
    for (const auto& [object, markup] : cases)
        EXPECT_THAT(html, HasSubstr(markup));
    EXPECT_THAT(html, HasSubstr("</table></form></body>"));
    EXPECT_THAT(html, Not(HasSubstr("@RADIOBUTTON:size")));

    // The browser sees one form with every control in it.
    const std::string dom = Dom("r.htm");
    EXPECT_THAT(dom, HasSubstr("<form name=\"order\" action=\"about:blank\">"));
    // Edit, two checkboxes, submit, radio and image make six. The text in front of the form is cut
    // off first, so a control that the browser placed there would be missing from the count.
    EXPECT_EQ(CountOccurrences(FromUtf8(dom.substr(dom.find("<form"))), u"<input"), 6);

    // With an empty form header the same identifier gives no control and no form.
    ASSERT_THAT(Export(ReportJson({SmallPage({objects.front()})}), "r.htm", {{"HTML.Form.Header", ""}}), Succeeds());
    EXPECT_THAT(Read("out/r.htm"), Not(HasSubstr("<input")));
    EXPECT_THAT(Read("out/r.htm"), Not(HasSubstr("</form>")));
}

TEST_F(HTMLExport, NamesAFileForEachPageOrSeparatesThePagesOfOne)
{
    // A %d in the name takes the page number. Without one the first page keeps the name and the
    // following pages get eight-digit numbers, from 2 on.
    const std::pair<std::string, Strings> cases[] = {
        {"page%d.htm", {"page1.htm", "page2.htm", "page3.htm"}},
        {"report.htm", {"report.htm", "00000002.htm", "00000003.htm"}},
    };
    for (const auto& [name, files] : cases)
    {
        EXPECT_EQ(NamesOf(Export(NumberedPagesReport(3), name, {{"Export.AllInOneFile", "0"}})), files);
        EXPECT_THAT(Read("out/" + files[2]), HasSubstr(">Page 3<"));
        EXPECT_THAT(Read("out/" + files[2]), HasSubstr("</html>"));
    }
    EXPECT_THAT(NamesOf(Export(NumberedPagesReport(3), "all.htm", {{"Export.AllInOneFile", "1"}})),
                ElementsAre("all.htm"));
    const CString all = FromUtf8(Read("out/all.htm"));
    EXPECT_EQ(CountOccurrences(all, u"\r\n<hr>\r\n"), 2);
    EXPECT_LT(all.find(u"Page 2"), all.find(u"Page 3"));

    // The folder is removed first, so that the listing shows what an export of no pages leaves
    // behind.
    std::filesystem::remove_all(Path("out"));
    EXPECT_THAT(NamesOf(Export(ReportJson({}), "none.htm")), ElementsAre());
    EXPECT_THAT(List("out"), ElementsAre());
}

TEST_F(HTMLExport, AsksForObjectsAsTheOptionsSay)
{
    // A request is an object type with flags joined in by OR: a plain text is asked for as text,
    // but a request that already carries AsText gets JPEG. For a text in a table cell the option 2
    // asks for a picture and 0 for nothing, while an HTML object still comes as an object under 2.
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Text, u"", Delivery::AsText},
        {{}, ObjectType::Text | Delivery::AsText, u"", Delivery::JPEG},
        {{}, ObjectType::RTF, u"", Delivery::AsObject},
        {{}, ObjectType::Table, u"", Delivery::AsObject},
        {{}, ObjectType::Extension, u"RVCrosstab", Delivery::AsObject},
        {{}, ObjectType::Extension, u"RvHTMLObject", Delivery::AsObject},
        {{}, ObjectType::Rectangle, u"", Delivery::AsObject | Delivery::JPEG},
        {{}, ObjectType::Ellipse, u"", Delivery::JPEG},
        {{}, ObjectType::Extension, u"RVChart", Delivery::JPEG},
        {{}, ObjectType::Extension, u"RVGauge", Delivery::Transparent | Delivery::PNG},
        {{}, ObjectType::Page, u"", Delivery::None},
        {{{"Feature.JPEG.Encode", "False"}}, ObjectType::Barcode, u"", Delivery::Bitmap},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Text, u"", Delivery::JPEG},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Extension, u"RvHTMLObject", Delivery::AsObject},
        {{{"Verbosity.Table.Cell", "0"}}, Request::InCell | ObjectType::Text, u"", Delivery::None},
        {{{"Verbosity.RTF", "2"}}, ObjectType::RTF, u"", Delivery::AsText},
        {{{"Verbosity.RVXObject.HTMLObj", "1"}}, ObjectType::Extension, u"RvHTMLObject", Delivery::JPEG},
    };
    ExpectDeliveryCodes("HTML", "r.htm", cases);
}

TEST_F(HTMLExport, WritesPicturesOnceAndNamesThemInTheImage)
{
    // The ID marks the shape as the same one on both pages, so one picture file serves two images.
    const std::string shape = PictureJson(ObjectType::Ellipse, R"(, "ID": "dot")");
    const std::string page = PageJson({shape});
    EXPECT_THAT(NamesOf(Export(ReportJson({page, page}), "r.htm")), ElementsAre("r.htm", "00000001.jpg"));
    const std::string html = Read("out/r.htm");
    const std::string size = std::to_string(std::filesystem::file_size(Path("out/00000001.jpg")));
    // One of the two images names the file's size in its alternative text, the other does not. The
    // width of 378 pixels is 100 mm at 96 dots per inch.
    EXPECT_THAT(html, HasSubstr("<img src=\"00000001.jpg\" width=\"378\" height=\"38\" alt=\"00000001.jpg (" + size +
                                " Byte)\">"));
    EXPECT_THAT(html, HasSubstr("<img src=\"00000001.jpg\" width=\"378\" height=\"38\" alt=\"00000001.jpg\">"));

    const std::string linked = PictureJson(ObjectType::Drawing, R"(, "Identifier": "Logo /LINK:x.org")");
    EXPECT_THAT(NamesOf(Export(ReportJson({PageJson({linked})}), "r.htm", {{"Feature.JPEG.Encode", "False"}})),
                ElementsAre("r.htm", "00000001.bmp"));
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("<a href=\"x.org\"><img src=\"00000001.bmp\""));

    std::filesystem::remove_all(Path("out"));
    // A folder that bears the picture's name keeps the file from being written. JPEG is switched
    // on again for this, as the name has to end in .jpg. The export still delivers its page,
    // without the picture among the written files.
    std::filesystem::create_directories(Path("out/00000001.jpg"));
    EXPECT_THAT(NamesOf(Export(ReportJson({PageJson({linked})}), "r.htm", {{"Feature.JPEG.Encode", "True"}})),
                ElementsAre("r.htm"));
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("/out/00000001.jpg"));
}

// A shape repeated on every page shares one picture file, but only once that file is written: the first page may
// leave the shape out because it overlaps a text, or colour its cells instead.
TEST_F(HTMLExport, RefersOnlyToPictureFilesThatItWrote)
{
    // The box lies within the area of the text below, and its ID is the same in both variants, so
    // they count as one repeated shape.
    const auto box = [](const std::string& fill) {
        return ObjectJson(ObjectType::Rectangle, {30, 22, 90, 28}, fill, R"("ID": "box")");
    };
    const std::string framed = box(R"("bFrame": true, "bFill": true)"), filled = box(R"("bFill": true)");
    const std::string text = TextJson("over the box", {20, 20, 100, 30});
    const struct
    {
        // Neither first page writes a picture: in one the framed box follows the text and gives
        // way, in the other the plain fill colours cells. The later pages hold the framed box
        // alone, so the file has to be written there.
        std::string firstPage, secondPage;
    } cases[] = {{PageJson({text, framed}), PageJson({framed})}, {PageJson({filled}), PageJson({framed})}};
    for (const auto& [firstPage, secondPage] : cases)
    {
        std::filesystem::remove_all(Path("out"));
        const CExportOutcome outcome = Export(ReportJson({firstPage, secondPage, secondPage}), "r.htm");
        ASSERT_THAT(outcome, Succeeds());
        const Strings names = NamesOf(outcome);
        ASSERT_EQ(names.size(), 2U) << "the page and the shape's one picture";
        const std::string html = Read("out/r.htm");
        const auto count = [&html](const std::string& part)
        {
            std::size_t found = 0;
            for (std::size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1))
                ++found;
            return found;
        };
        EXPECT_EQ(count("<img src=\"" + names[1] + "\""), 2U) << "the two later pages show the written file";
        EXPECT_EQ(count("<img "), 2U);
    }
}

TEST_F(HTMLExport, ConvertsRTFTextsAndReportsOnesThatCannotBeRead)
{
    const auto rtf = [](const std::string& source) {
        return ObjectJson(ObjectType::RTF, {20, 20, 120, 40}, R"("Text": )" + Quoted(source));
    };
    // RTF gives such characters as signed 16-bit numbers: -10179 is 0xD83D and -8704 is 0xDE00,
    // the two surrogates of 😀. The question mark after each is meant for readers without Unicode
    // and is skipped.
    ASSERT_THAT(Export(ReportJson({PageJson({rtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\b Bold \u-10179?\u-8704? )"
                                                 R"(<!--begin:hyperlink="a.b"-->link<!--end:hyperlink-->})")})}),
                       "r.htm"),
                Succeeds());
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("Bold 😀 <a href=\"http://a.b\">link</a></span>"));

    // A text that the reader rejects is left out; the export goes on, finishes its file and then reports it.
    for (const std::string format : {"HTML", "XHTML", "MHTML", "HTML5"})
    {
        UseFormat(format);
        // The RTF source closes one brace more than it opens. The text one shares its page and two
        // is on the next, so together they show that the export went on.
        const std::string rejected = PageJson({rtf(R"({\rtf1 a}})"), TextJson("one", {20, 60, 120, 70})});
        const CExportOutcome broken = Export(ReportJson({rejected, PageJson({TextJson("two")})}), format + "/r.htm");
        EXPECT_TRUE(broken.Finished()) << format;
        EXPECT_EQ(broken.lastError, ExportError::StepFailed) << format;
        EXPECT_EQ(ToUtf8(broken.errorText), "RTF-Parsing error 1 occurred.") << format;
        const std::string html = Read("out/" + format + "/r.htm");
        EXPECT_THAT(html,
                    AllOf(HasSubstr("one"), HasSubstr("two"), testing::ContainsRegex("</body>[[:space:]]*</html>")))
            << format;
    }
}

TEST_F(HTMLExport, LoadsAndSavesItsOptions)
{
    // Version 1.0 has five values after its heading; saving writes version 1.1 with a sixth. An
    // empty list is accepted and leaves the resolution as it was.
    EXPECT_EQ(LoadOptions({"***vornik HTML-Export-Options V1.0***", "150", "1", "50", "1", "0"}), S_OK);
    EXPECT_THAT(SaveOptions(), ElementsAre("***vornik HTML-Export-Options V1.1***", "150", "1", "50", "1", "0", "1"));
    EXPECT_EQ(LoadOptions({}), S_OK);
    EXPECT_EQ(Get("Resolution"), "150");
    // A list that ends too early fails, but what was read before the end is already taken over:
    // 961 is the new resolution 96 followed by the 1 of the other option.
    EXPECT_EQ(LoadOptions({"***vornik HTML-Export-Options V1.1***", "96"}), E_FAIL);
    EXPECT_EQ(Get("Resolution") + Get("Export.AllInOneFile"), "961");
}

TEST_F(HTMLExport, OptionsDialogEditsTheSavedValues)
{
    Set({{"Picture.JPEGQuality", "77"}, {"Resolution", "150"}, {"Layouter.Percentaged", "1"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            // The control counts in steps of five per cent: 77 stands at 15, while the label still
            // says 77%. Confirming saves 15 times 5, so 75 is expected below although no message
            // went to item 104.
            EXPECT_EQ(dialog.Item(104).value, 15);
            EXPECT_EQ(dialog.Item(107).text, u"77%");
            EXPECT_EQ(dialog.Item(105).text, u"150 dpi");
            EXPECT_EQ(dialog.Item(105).items.back(), u"600 dpi");
            EXPECT_EQ(dialog.Item(106).value, 1);
            for (const CDialogMessage& message : {CDialogMessage{139, 0}, {109, 0}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_THAT(SaveOptions(), ElementsAre("***vornik HTML-Export-Options V1.1***", "150", "24", "75", "1", "0", "0"));

    Set({{"Feature.JPEG.Encode", "False"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            // With JPEG encoding off, the quality control does not take the message.
            EXPECT_FALSE(dialog.Dispatch({104, 3}));
            dialog.Dispatch({IDCANCEL});
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);
}

TEST_F(HTMLExport, CancellingTheDestinationExportsNothing)
{
    // With Export.Quiet at 0 the first dialog asks for the destination. Cancelling it ends the
    // export with -99 and leaves no file in the folder.
    m_user.Expect([](CDialog& dialog) { dialog.Dispatch({IDCANCEL}); });
    const CExportOutcome outcome = Export(NumberedPagesReport(1), "r.htm", {{"Export.Quiet", "0"}});
    EXPECT_EQ(outcome.lastError, -99);
    EXPECT_THAT(List("out"), ElementsAre());
}

TEST_F(HTMLExport, DumpsTheGridOfEachPageWhileTracing)
{
    StartTracing();
    const std::string report = ReportJson({SmallPage({TextJson("T", {2, 2, 6, 4}, R"("Identifier": "T")")})});
    ASSERT_THAT(Export(report, "r.htm", {{"Resolution", "254"}}), Succeeds());
    const std::string dump = Read("out/0000001g.log");
    ASSERT_EQ(dump.substr(0, 2), "\xFF\xFE");
    std::string text;
    // Starts behind the two bytes of the mark and takes the low byte of each little-endian unit,
    // which is enough for a dump in plain ASCII.
    for (std::size_t at = 2; at + 1 < dump.size(); at += 2)
        text += dump[at];
    // The columns end at 20, 60 and 800 pixels. Four lines stand for three rows of the page,
    // because the row that sets the column widths comes first; the text is in the row from 20 to
    // 40. The last line gives the object's number, identifier and rectangle in pixels.
    EXPECT_EQ(text, "[     ][     ][     ]\r\n[     ][     ][     ]\r\n[     ][ 000 ][     ]\r\n"
                    "[     ][     ][     ]\r\n000: 'T' {20,20,60,40}\r\n");
}
} // namespace
