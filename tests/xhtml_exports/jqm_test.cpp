/*
 * Exports tables through the JQM exporter, which writes lists for mobile pages: a table goes to
 * the main file, and a table nested in it to a numbered page that the row before it links to.
 * LinesJson turns CLine entries into one table object, and Pages() boils the written files down to
 * a line of text each, which the tests compare. Other tests cover the forms in which the exporter
 * asks for objects, the saved options, the conversion of pictures and a failed write. Page numbers
 * and headers start afresh with each export, and several tests rely on that.
 */
#include "api/report_objects.h"
#include "tests/support/export_test.h"

using testing::HasSubstr;

namespace
{
struct CLine
{
    // A nested table has its parent's id in front, joined by ">", as in "Orders>Items".
    std::string tableId;
    int lineType;
    std::string text;
    // More members for "InternalType". The text is pasted in behind the line type, so it has to
    // begin with a comma.
    std::string extra = {};
};

std::string LinesJson(const std::vector<CLine>& lines)
{
    std::string json;
    for (const CLine& line : lines)
    {
        // The line type goes in twice, once as text and once as a number: type 1 gives "Type":
        // "L1" and "LineType": 1.
        json += (json.empty() ? "" : ",") + std::string(R"({"TableID": )") + Quoted(line.tableId) + R"(, "Type": "L)" +
                std::to_string(line.lineType) + R"(", "InternalType": {"LineType": )" + std::to_string(line.lineType) +
                line.extra + R"(}, "Cell": [)" + TextJson(line.text) + "]}";
    }
    return ObjectJson(ObjectType::Table, {}, R"("Line": [)" + json + "]");
}

class JQMExport : public CExportTest
{
protected:
    JQMExport() : CExportTest("JQM") {}

    /// Every page file as "name: item | item ...", each item as its text and the page it links to.
    std::string Pages(const CExportOutcome& outcome)
    {
        // Keeps the order in which the export names its files, which puts the main page first in
        // the expected strings.
        Strings files;
        for (const std::string& name : NamesOf(outcome))
            files.push_back(Path("out/" + name));
        // Text counts only once a list item has begun, so headings and buttons before the list do
        // not show. A link of class vrnk-alink adds "->" and its target to the current item, and
        // each piece of text is stripped before it is appended.
        return Python(R"(
import html.parser, os, sys
class Items(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.items, self.title, self.where = [], '', None
    def handle_starttag(self, tag, attributes):
        if tag == 'li':
            self.items.append('')
        elif tag == 'a' and self.items and dict(attributes).get('class') == 'vrnk-alink':
            self.items[-1] += '->' + dict(attributes)['href'] + ' '
        self.where = tag
    def handle_endtag(self, tag):
        self.where = None
    def handle_data(self, data):
        if self.where == 'title':
            self.title += data
        elif self.items and data.strip():
            self.items[-1] += data.strip()
for path in sys.argv[1:]:
    page = Items()
    page.feed(open(path, encoding='utf-8').read())
    print(os.path.basename(path) + ' [' + page.title + ']: ' + ' | '.join(page.items))
)",
                      files);
    }
};

TEST_F(JQMExport, PutsNestedTablesOnLinkedPages)
{
    // The two Items lines follow row 1042, so that row gets the link and 1043 stays plain. Of the
    // two footers only the one with the final flag is written.
    const std::string report = ReportJson({PageJson({LinesJson({
        {"Orders", LineType::Header, "Order"},
        {"Orders", LineType::Body, "1042 <tea> & \xc2\xb6more"},
        {"Orders>Items", LineType::Body, "Sencha"},
        {"Orders>Items", LineType::Body, "Matcha"},
        {"Orders", LineType::Body, "1043"},
        {"Orders", LineType::Footer, "not the last footer"},
        {"Orders", LineType::Footer, "Total", R"(, "FinalFlag": true)"},
    })})});
    const CExportOutcome outcome = Export(report, "list.htm");
    ASSERT_THAT(outcome, Succeeds());
    // The pilcrow turns into a line break, which splits the cell's text in two. The parser strips
    // both pieces, so "&" and "more" touch here; the markup itself is checked below.
    EXPECT_EQ(Pages(outcome), "list.htm [Orders]: Order | ->2.html 1042 <tea> &more | 1043 | Total\n"
                              "2.html [Orders>Items]: Sencha | Matcha\n");
    EXPECT_THAT(Read("out/list.htm"), HasSubstr("<p>1042 &lt;tea&gt; &amp; <br>more</p>"));
}

// Whether a page is nested follows from its table, not from its name: a main page named like a nested one, or
// whose name a nested page's name ends with (1.html and 11.html), keeps its own file and no back button.
TEST_F(JQMExport, KeepsTheMainPageApartFromNestedPagesWhateverItsName)
{
    // Each nested table comes right after its own row, so row a1 links to the page of T1, a2 to
    // that of T2, and so on.
    const auto report = [](int nestedTables)
    {
        std::vector<CLine> lines;
        for (int table = 1; table <= nestedTables; ++table)
        {
            lines.push_back({"A", LineType::Body, "a" + std::to_string(table)});
            lines.push_back({"A>T" + std::to_string(table), LineType::Body, "t" + std::to_string(table)});
        }
        return ReportJson({PageJson({LinesJson(lines)})});
    };
    // Nested pages count from 2 and step over the main page's name, whatever its case: with
    // "3.HTML" they are 2 and 4. Ten nested tables reach 11.html, whose name ends in "1.html";
    // that case has no expected text and checks only the number of files and the back buttons.
    const struct
    {
        std::string main;
        int nestedTables;
        std::string pages;
    } cases[] = {
        {"2.html", 2, "2.html [A]: ->3.html a1 | ->4.html a2\n3.html [A>T1]: t1\n4.html [A>T2]: t2\n"},
        {"3.HTML", 2, "3.HTML [A]: ->2.html a1 | ->4.html a2\n2.html [A>T1]: t1\n4.html [A>T2]: t2\n"},
        {"1.html", 10, ""},
    };
    for (const auto& [main, nestedTables, pages] : cases)
    {
        const CExportOutcome outcome = Export(report(nestedTables), main);
        ASSERT_THAT(outcome, Succeeds()) << main;
        ASSERT_EQ(NamesOf(outcome).size(), nestedTables + 1U) << main;
        if (!pages.empty())
        {
            EXPECT_EQ(Pages(outcome), pages) << main;
        }
        for (const std::string& name : NamesOf(outcome))
            EXPECT_EQ(Read("out/" + name).find("data-icon=\"back\"") != std::string::npos, name != main) << name;
    }
}

TEST_F(JQMExport, WritesAHeaderOncePerPageAndStartsEachExportAfresh)
{
    // Both pages continue the same table and repeat its header, as a report does when a table runs
    // over a page break. In the list the header may stand only once.
    const auto page = [](const std::string& text) {
        return PageJson({LinesJson({{"T", LineType::Header, "Head"}, {"T", LineType::Body, text}})});
    };
    const std::string report = ReportJson({page("a"), page("b")});
    // The second round uses the same exporter. A header remembered from the first would be missing
    // from it, and rows left over would show up twice.
    for (int round = 0; round < 2; ++round)
    {
        const CExportOutcome outcome = Export(report, "r.htm");
        ASSERT_THAT(outcome, Succeeds());
        EXPECT_EQ(Pages(outcome), "r.htm [T]: Head | a | b\n") << "export " << round + 1;
    }
}

TEST_F(JQMExport, AsksForTablesAndWhatTheirCellsHold)
{
    // The same kind of object can get another answer inside a cell, which Request::InCell marks:
    // text is not wanted on its own, but as text in a cell. For table requests and extensions the
    // subtype decides.
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Table, u"", Delivery::AsObject},
        {{}, ObjectType::Text, u"", Delivery::None},
        {{}, ObjectType::TableRequest, u"Table", Delivery::AsObject},
        {{}, ObjectType::TableRequest, u"Crosstab", Delivery::None},
        {{}, Request::InCell | ObjectType::Text, u"", Delivery::AsText},
        {{}, Request::InCell | ObjectType::RTF, u"", Delivery::AsObject},
        {{}, Request::InCell | ObjectType::Extension, u"RvHTMLObject", Delivery::AsObject},
        {{}, Request::InCell | ObjectType::Extension, u"RVCrosstab", Delivery::None},
        {{}, Request::InCell | ObjectType::Drawing, u"", Delivery::PNG},
        {{}, Request::InCell | ObjectType::Line, u"", Delivery::None},
    };
    ExpectDeliveryCodes("JQM", "r.htm", cases);
}

TEST_F(JQMExport, KeepsItsOptionsInTheStream)
{
    // The edge header option is set to "0" as well, so that its return to "1" after loading shows
    // it was not saved.
    Set({{"JQM.Title", "Orders"}, {"JQM.BaseTheme", "c"}, {"Picture.Format", "jpg"}, {"JQM.SetEdgeHeaderTag", "0"}});
    const Strings saved = SaveOptions();
    // One heading line and thirteen values.
    ASSERT_EQ(saved.size(), 14u);
    EXPECT_EQ(saved[0], "***vornik JQM-Export-Options V1.0***");
    // Starts over with default options, so the values read below can only come from the saved
    // lines.
    UseFormat("JQM");
    StartTracing();
    ASSERT_EQ(LoadOptions(saved), S_OK);
    EXPECT_THAT(m_sTrace, HasSubstr("CJQMExportOptions:Serialize(0)"));
    EXPECT_THAT(m_sTrace, testing::Not(HasSubstr("SetParameters")));
    EXPECT_EQ(Get("JQM.Title"), "Orders");
    EXPECT_EQ(Get("JQM.BaseTheme"), "c");
    EXPECT_EQ(Get("Picture.Format"), "jpg");
    // Only the thirteen values are kept.
    EXPECT_EQ(Get("JQM.SetEdgeHeaderTag"), "1");
}
} // namespace

namespace
{
// A picture on a coloured cell goes through the drawing module's conversion, which crops it to what it shows; one
// on black stays as the engine delivered it.
TEST_F(JQMExport, ConvertsThePicturesOfColouredCells)
{
    // A white picture of 100 x 80 pixels with a red square of 20 x 20 in it; the corner
    // coordinates are inclusive.
    Python("import sys; from PIL import Image, ImageDraw\n"
           "p = Image.new('RGB', (100, 80), 'white'); ImageDraw.Draw(p).rectangle((30, 20, 49, 39), fill='red')\n"
           "p.save(sys.argv[1])",
           {Path("square.png")});
    const auto line = [](const std::string& background)
    {
        // At 96 pixels to the inch this box is exactly the picture's size: 2540 / 96 mm are 100
        // pixels and 2032 / 96 mm are 80. So the picture is not scaled, and a smaller result comes
        // from cropping.
        const std::string cell = ObjectJson(ObjectType::Drawing, {20, 20, 20 + 2540.0 / 96, 20 + 2032.0 / 96},
                                            R"("ColorBG": )" + background, R"("Engine": {"Picture": "square.png"})");
        return R"({"TableID": "T", "Type": "L1", "InternalType": {"LineType": 1}, "Cell": [)" + cell + "]}";
    };
    // 16777215 is white and 0 is black, in the order of the two file names below.
    const std::string table =
        ObjectJson(ObjectType::Table, {}, R"("Line": [)" + line("16777215") + "," + line("0") + "]");
    const CExportOutcome outcome = Export(ReportJson({PageJson({table})}), "list.htm");
    ASSERT_THAT(outcome, Succeeds());
    // The first picture has shrunk to the red square and a narrow margin, while the second still
    // has about its full size.
    EXPECT_EQ(Python("import sys; from PIL import Image\n"
                     "print([Image.open(path).size for path in sys.argv[1:]], end='')",
                     {Path("out/00010000.png"), Path("out/00010001.png")}),
              "[(24, 24), (101, 81)]");
}
TEST_F(JQMExport, SaysWhichPageFileCouldNotBeWritten)
{
    const std::vector<CLine> lines = {{"A", LineType::Body, "a"}, {"A>T", LineType::Body, "t"}};
    const std::string report = ReportJson({PageJson({LinesJson(lines)})});
    // The nested page's name is taken by a folder: the main page is written, the nested one cannot be.
    const std::string nested = NamesOf(Export(report, "r.htm")).back();
    // The first export served only to learn the nested page's name. Its file has to go before a
    // folder can take that name, and the second export picks the same name because numbering
    // starts again.
    std::filesystem::remove(Path("out/" + nested));
    std::filesystem::create_directory(Path("out/" + nested));

    const CExportOutcome outcome = Export(report, "r.htm");
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("Is a directory: " + Path("out/" + nested)));
    EXPECT_THAT(List("out"), testing::Not(testing::Contains(testing::StartsWith("."))));
}
} // namespace
