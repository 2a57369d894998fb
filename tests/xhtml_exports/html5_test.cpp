/*
 * Exports small JSON reports through the HTML5 exporter and reads back what lands in the "out"
 * folder: one main file with all the pages, and one page file for each page. The helpers at the
 * top build links, cells, lines and tables as JSON text, which ReportJson and PageJson wrap into a
 * report for Export. The tests then compare markup, file names, option values and error texts.
 * Page numbers count on from one export to the next, so tests that rely on a first number call
 * UseFormat before they export again.
 */
#include "api/exporter.h"
#include "api/report_objects.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Mixes what a writer could mistake for its own syntax: tags, both kinds of quotes, an ampersand,
// a format specifier, a class name, placeholder words and a character of four UTF-8 bytes. It has
// to come back unchanged wherever it is put.
const std::string kAwkward = "<b>\"x\" & 'y'</b> %s cl1 CSS_PLACEHOLDER %%TOTALPAGES%% \xF0\x9F\x98\x80";

/// A link entry with its values in the list that its index names.
std::string LinkJson(const std::string& id, const std::string& type, const std::string& values = {})
{
    // "Index" holds the name of the member with the values, here "v". Without values that member
    // is still there as an empty object.
    return R"({"ID": )" + Quoted(id) + R"(, "Index": "v", "Type": )" + Quoted(type) + R"(, "v": {)" + values + "}}";
}

std::string LinkValues(double top, double bottom, const std::string& more = {})
{
    // The rectangle has the table's full width, 20 to 80, so only top and bottom decide which line
    // a link belongs to.
    return R"("Rect.SCM": )" + RectJson({20, top, 80, bottom}) + (more.empty() ? "" : ", " + more);
}

/// A text cell; without text it has no paragraph. `root` and `standard` add members to the cell and to its
/// standard properties.
std::string CellJson(const std::optional<std::string>& text, const CBox& box, const std::string& root = {},
                     const std::string& standard = {})
{
    // An empty string still makes a paragraph; only nullopt leaves it out. The sort link test
    // needs that difference, because the link goes into the last paragraph if there is one.
    const std::string paragraph =
        text ? R"(, "Paragraph": {"Text": )" + Quoted(*text) +
                   R"(, "Font": "default", "Alignment": 0, "RVType": 268435456, "Rect.SCM": )" + RectJson(box) + "}"
             : "";
    return R"({"Type": 1, "Visible": true, "Width": 3000, )" + (root.empty() ? "" : root + ", ") +
           R"("Standard Properties": {"Rect.SCM": )" + RectJson(box) + (standard.empty() ? "" : ", " + standard) +
           R"(}, "Type Dependent Properties": {"PaintRect.SCM": )" + RectJson(box) + paragraph + "}}";
}

std::string LineJson(double top, const std::vector<std::string>& cells, const std::string& root = {})
{
    // A line is 6 high, like the boxes from CellBox, so a cell and a line with the same top cover
    // the same strip.
    std::string json =
        R"({"Rect.SCM": )" + RectJson({20, top, 80, top + 6}) + (root.empty() ? "" : ", " + root) + R"(, "Cell": [)";
    for (std::size_t i = 0; i < cells.size(); ++i)
        json += (i > 0 ? "," : "") + cells[i];
    return json + "]}";
}

/// `body` holds the members of the table's type-dependent list after its rectangle.
std::string TableJson(const std::string& body, int type = ObjectType::Table, const std::string& root = {})
{
    // The table starts at 40, where the tests put their first line, and its left edge at 20 is the
    // base for the shifted position that the link test expects.
    const std::string rect = RectJson({20, 40, 80, 70});
    return R"({"Type": )" + std::to_string(type) + (root.empty() ? "" : ", " + root) +
           R"(, "Standard Properties": {"Rect.SCM": )" + rect +
           R"(}, "Type Dependent Properties": {"PaintRect.SCM": )" + rect + ", " + body + "}}";
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

CBox CellBox(double top, int column)
{
    // Column 1 at top 46, for example, gives {50, 46, 80, 52}.
    return {20.0 + 30 * column, top, 50.0 + 30 * column, top + 6};
}

class HTML5Export : public CExportTest
{
protected:
    HTML5Export() : CExportTest("HTML5") {}

    static Strings PageFiles(const Strings& names)
    {
        Strings pages;
        // Files in subfolders and names that end in ".html" are left out. The order of the names
        // is kept, so ElementsAre also checks the order in which the export reports its files.
        std::ranges::copy_if(names, std::back_inserter(pages),
                             [](const std::string& name)
                             { return name.ends_with(".htm") && name.find('/') == std::string::npos; });
        return pages;
    }
};

TEST_F(HTML5Export, PutsTheViewersLinksIntoThePageFileAndTheMainFile)
{
    // Three lines start at 40, 46 and 52. R1 and R1b both claim the first one, D2 is a drilldown
    // beside the second, and the third has no table link, which settles what each line gets in its
    // left margin.
    const std::string table = TableJson(
        R"("Link": [)" + LinkJson("R1", "EXPANDABLE_REGION", LinkValues(40, 46, R"("ExtraData": 1)")) + "," +
        LinkJson("D2", "DRILLDOWN", LinkValues(46, 52)) + "," +
        LinkJson("R1b", "EXPANDABLE_REGION", LinkValues(40, 46)) + R"(], "Line": [)" +
        LineJson(40, {CellJson("two", CellBox(40, 0),
                               R"("Link": [)" + LinkJson("A", "DRILLDOWN", R"("Actions": "x")") + "," +
                                   LinkJson("B", "DRILLDOWN", R"("Actions": "y")") + "]"),
                      CellJson("url", CellBox(40, 1), R"("Link": )" + LinkJson("S", "DRILLDOWN"),
                               R"("Link": {"URL": "https://example.com/?a=1&b=2"})")}) +
        "," +
        LineJson(46, {CellJson("sorted", CellBox(46, 0),
                               R"("Link": )" + LinkJson("col", "COLUMNSORTORDER", R"("CurrentSortOrder": 1)")),
                      CellJson(std::nullopt, CellBox(46, 1),
                               R"("Link": )" + LinkJson("col2", "COLUMNSORTORDER", R"("CurrentSortOrder": 2)"))}) +
        "," +
        LineJson(52, {CellJson("jump", CellBox(52, 0), R"("Link": )" + LinkJson("E", "EXPANDABLE_REGION"))},
                 R"("Link.TOC.Source": 12, "Link.TOC.Page": 3)") +
        "]");
    const CExportOutcome outcome = Export(ReportJson({PageJson({table})}), "r.htm");
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(PageFiles(NamesOf(outcome)), ElementsAre("r.htm", "r1.htm"));
    EXPECT_THAT(m_listProgress, testing::Contains("file 1 r1.htm"));

    // The page stands in both files with the same markup, so the loop holds each of them to the
    // same expectations.
    const std::string page = Read("out/r1.htm");
    const std::string main = Read("out/r.htm");
    for (const std::string* file : {&page, &main})
    {
        const std::string& markup = *file;
        // The first line takes the first region link that names it; the others get an empty cell of its width.
        EXPECT_THAT(markup, HasSubstr("<tr><td style=\"width:3mm;\"><a class=\"ravora-expandableregion-expanded\" "
                                      "onclick=\"rvTriggerPrint('R1:0', false);return false;\" href = \"\"></a></td>"));
        // These are the lines at 46 and 52: a drilldown in the table's list does not count as a
        // region link, so D2 leaves its line's margin cell empty. The cell is 3 mm wide, which is
        // why the table's left edge moves from 20 to 17.
        EXPECT_EQ(Count(markup, "<tr><td style=\"width:3mm;\"></td>"), 2);
        EXPECT_THAT(markup, Not(HasSubstr("R1b")));
        // The table makes room for the links on its left.
        EXPECT_THAT(markup, HasSubstr("#tbl1{position:absolute;left:17.0mm;top:40.0mm;"));

        // Two drilldowns on one cell become a single dropdown link, whose data-id joins them as
        // {{A}|{x}};{{B}|{y}};. A cell with one drilldown, like S further down, carries the bare
        // id and another class.
        EXPECT_THAT(markup, testing::ContainsRegex(
                                "<a href=\"\" class=\"ravora-drilldown-dropdown\" onclick=\"rvDrillDown\\(this\\); "
                                "return false; \" data-id=\"\\{\\{A\\}\\|\\{x\\}\\};\\{\\{B\\}\\|\\{y\\}\\};\">"
                                "<p class=\"cl[0-9]+\">two</p></a></td>"));
        // The drilldown wraps the address, which wraps the content.
        EXPECT_THAT(markup, testing::ContainsRegex(
                                "<a href=\"\" class=\"ravora-drilldown-single\" onclick=\"rvDrillDown\\(this\\); "
                                "return false; \" data-id=\"S\"><a href=\"https://example.com/\\?a=1&amp;b=2\" "
                                "target=\"_blank\"><p class=\"cl[0-9]+\">url</p></a></a></td>"));
        // The sort link ends the last paragraph, or follows content that has none.
        EXPECT_THAT(markup, HasSubstr(">sorted<a href=\"\" class=\"ravora-sort-asc\" "
                                      "onclick=\"rvTriggerPrint('col:-1'); return false; \"></a></p></td>"));
        // The current order picks both the class and the number behind the id: order 1 gives
        // ravora-sort-asc and "col:-1", order 2 gives ravora-sort-unsorted and "col2:0".
        EXPECT_THAT(markup, HasSubstr("&nbsp;</div><a href=\"\" class=\"ravora-sort-unsorted\" "
                                      "onclick=\"rvTriggerPrint('col2:0'); return false; \"></a></td>"));
        // Without a blank after the colon this is a rule of the style sheet. The link inside a
        // crosstab cell has "float: left;" with a blank in its style attribute, so the check for
        // that spelling below does not trip over this rule.
        EXPECT_THAT(markup, HasSubstr("float:left;}"));
        // The line's contents link gives both arguments: page 3 becomes 'r3', a page name without
        // extension, and source 12 becomes the anchor '#12'.
        EXPECT_THAT(markup, testing::ContainsRegex("<p class=\"cl[0-9]+\"><a href=\"\" onclick=\"rvJumpTo\\('r3', "
                                                   "'#12'\\); return false;\">jump</a></p>"));
        // Outside a crosstab a cell has no region link of its own.
        EXPECT_THAT(markup, Not(HasSubstr("float: left;")));
        EXPECT_THAT(markup, HasSubstr("<div id=\"page1\" class=\"vrnkScrollableArea\">"));
    }
    // The page file is a fragment for the viewer, with the report's key.
    EXPECT_THAT(page, Not(HasSubstr("<body")));
    EXPECT_THAT(page, HasSubstr("<input type=\"hidden\" id=\"RVProjectKey\" value=\"\" />"));
    EXPECT_THAT(main, HasSubstr("</body>\n</html>"));
}

TEST_F(HTML5Export, KeepsAwkwardReportDataAsItIs)
{
    // The same string serves as region id, cell text, drilldown id, sort id and drilldown action,
    // and below as project key and title. Each place has its own quoting, and a mistake in one of
    // them changes the matching line of the script's output.
    const std::string table = TableJson(
        R"("Link": )" + LinkJson(kAwkward, "EXPANDABLE_REGION", LinkValues(40, 46)) + R"(, "Line": )" +
        LineJson(40, {CellJson(kAwkward, CellBox(40, 0), R"("Link": )" + LinkJson(kAwkward, "DRILLDOWN")),
                      CellJson("s", CellBox(40, 1), R"("Link": )" + LinkJson(kAwkward, "COLUMNSORTORDER")),
                      CellJson("t", CellBox(40, 2),
                               R"("Link": [)" + LinkJson("A", "DRILLDOWN", R"("Actions": )" + Quoted(kAwkward)) + "," +
                                   LinkJson("B", "DRILLDOWN", R"("Actions": "y")") + "]")}));
    ASSERT_THAT(
        Export(ReportJson({PageJson({table})}), "r.htm", {{"RV.ProjectKey", kAwkward}, {"XHTML.Title", kAwkward}}),
        Succeeds());
    // What the viewer reads: the key, the strings of the scripts' calls, the drilldowns' ids and the text.
    const std::string script = R"(
import html.parser, json, re, sys
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines, self.skip = [], 0
    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        self.skip += tag in ('style', 'script', 'title')
        if tag == 'input':
            self.lines.append('key=' + attributes['value'])
        for call in re.findall(r"rvTriggerPrint\('((?:[^'\\]|\\.)*)'", attributes.get('onclick') or ''):
            self.lines.append('js=' + json.loads('"' + call + '"'))
        if 'data-id' in attributes:
            self.lines.append('data-id=' + attributes['data-id'])
    def handle_endtag(self, tag):
        self.skip -= tag in ('style', 'script', 'title')
    def handle_data(self, data):
        if not self.skip and data.strip():
            self.lines.append('text=' + data.strip())
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8').read())
print('\n'.join(page.lines))
)";
    // The lines follow the document: the region link comes before the first cell, a drilldown's id
    // before its text, and a sort link after its text because it ends the paragraph. A sort link
    // without a current order sends ":1".
    const std::string seen = "js=" + kAwkward + ":0\ndata-id=" + kAwkward + "\ntext=" + kAwkward +
                             "\ntext=s\njs=" + kAwkward + ":1\ndata-id={{A}|{" + kAwkward + "}};{{B}|{y}};\ntext=t\n";
    EXPECT_EQ(Python(script, {Path("out/r1.htm")}), "key=" + kAwkward + "\n" + seen);
    // The main file has no key line. Its title holds the same string, but the parser skips what
    // stands in title, style and script elements.
    EXPECT_EQ(Python(script, {Path("out/r.htm")}), seen);
    // The main file stays well-formed.
    EXPECT_EQ(RunCommand({"xmllint", "--noout", "--nonet", "--loaddtd", "out/r.htm"}).err, "");
}

TEST_F(HTML5Export, NamesThePageFilesAfterTheReportTypeAndCountsOnAcrossExports)
{
    // Both reports and page texts stay the same from call to call; only the report type changes,
    // so differences in the file names come from the type alone.
    const auto pages = [](int reportType)
    {
        return ReportJson({PageJson({TextJson("one")}), PageJson({TextJson("two")})},
                          R"("Engine": {"ReportType": )" + std::to_string(reportType) + "}");
    };
    CExportOutcome outcome = Export(pages(4), "r.htm", {{"Export.AllInOneFile", "0"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(PageFiles(NamesOf(outcome)), ElementsAre("r.htm", "c1.htm", "c2.htm"));
    // The caller's "0" does not last: the main file has to hold every page, and the option reads
    // "1" after the export.
    EXPECT_EQ(Get("Export.AllInOneFile"), "1");
    EXPECT_THAT(m_listProgress, testing::IsSupersetOf({"file 1 c1.htm", "file 2 c2.htm"}));
    // The page div has the same id in both files.
    EXPECT_THAT(Read("out/c2.htm"), HasSubstr("<div id=\"page2\""));
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("<div id=\"page2\""));

    // Types 1 to 3 share their letter; every letter counts on over the exporter's life.
    EXPECT_THAT(PageFiles(NamesOf(Export(pages(2), "r.htm"))), ElementsAre("r.htm", "r1.htm", "r2.htm"));
    // Type 3 goes on at r3 because type 2 has used r1 and r2, and type 4 then goes on at c3 after
    // the first export's c1 and c2. The exports have to stay in this order, on one exporter.
    EXPECT_THAT(PageFiles(NamesOf(Export(pages(3), "r.htm"))), ElementsAre("r.htm", "r3.htm", "r4.htm"));
    EXPECT_THAT(PageFiles(NamesOf(Export(pages(4), "r.htm"))), ElementsAre("r.htm", "c3.htm", "c4.htm"));
    // Any other type gives every page the same file.
    EXPECT_THAT(PageFiles(NamesOf(Export(pages(9), "r.htm"))), ElementsAre("r.htm", ".htm", ".htm"));
    // Both pages go to this one name, and the later page has to be found there.
    EXPECT_THAT(Read("out/.htm"), HasSubstr(">two</p>"));
}

TEST_F(HTML5Export, TellsTheEngineItServesAViewerAndPrefixesPictures)
{
    for (const int option : {RVXEXPORT_OPTION_INVISIBLE_TO_USER, kOptionInteractiveViewer})
    {
        // Starts at 0 so that a GetOption call which succeeds without setting the value fails the
        // check below.
        std::intptr_t value = 0;
        EXPECT_EQ(m_pExporter->GetOption(option, &value), S_OK);
        EXPECT_EQ(value, 1) << option;
    }
    const std::string report = ReportJson(
        {PageJson({ObjectJson(ObjectType::Drawing, {20, 20, 60, 60}, R"("SourceURL": "https://a.test/a.png")"),
                   ObjectJson(ObjectType::Drawing, {20, 70, 60, 110}, R"("SourceURL": "b.png")")})});
    // With the original addresses in use, the prefix goes only before the relative one: "b.png"
    // becomes "img/b.png", while the https address stays as it is.
    ASSERT_THAT(Export(report, "r.htm", {{"HTML5.PicturePrefix", "img/"}, {"XHTML.UseOriginalURLsForImages", "1"}}),
                Succeeds());
    for (const std::string file : {"out/r.htm", "out/r1.htm"})
    {
        EXPECT_THAT(Read(file), HasSubstr("src=\"https://a.test/a.png\"")) << file;
        EXPECT_THAT(Read(file), HasSubstr("src=\"img/b.png\"")) << file;
    }
}

TEST_F(HTML5Export, GivesCrosstabCellsTheLinksOfTheirRegions)
{
    // The extension type and its subtype turn the table skeleton into a crosstab. Its three
    // columns of 30000 match the 30 mm columns of CellBox.
    const std::string crosstab = TableJson(
        R"("Crosstab.Begin": {"Column": [{"Width.SCM": 30000}, {"Width.SCM": 30000}, {"Width.SCM": 30000}]}, "Line": )" +
            LineJson(40, {CellJson("head", CellBox(40, 0), R"("Link": )" + LinkJson("X1", "EXPANDABLE_REGION")),
                          CellJson("noid", CellBox(40, 1), R"("Link": )" + LinkJson("", "EXPANDABLE_REGION")),
                          CellJson("drill", CellBox(40, 2), R"("Link": )" + LinkJson("D", "DRILLDOWN"))}) +
            R"(, "Crosstab.End": {})",
        ObjectType::Extension, R"("Subtype": "RVCrosstab")");
    ASSERT_THAT(Export(ReportJson({PageJson({crosstab})}), "r.htm"), Succeeds());
    const std::string page = Read("out/r1.htm");
    // The link stands inside the cell, before its paragraph, and passes the bare id 'X1'. The link
    // beside a plain table's line passes 'R1:0' and false instead.
    EXPECT_THAT(page, testing::ContainsRegex("<a style=\"float: left;\" href=\"\" "
                                             "class=\"ravora-expandableregion-collapsed\" onclick=\"rvTriggerPrint\\("
                                             "'X1'\\); return false; \"></a><p class=\"cl[0-9]+\">head</p>"));
    // A region without an id has no link, and a drilldown is no region.
    EXPECT_EQ(Count(page, "float: left;"), 1);
    EXPECT_THAT(page, HasSubstr("data-id=\"D\"><p class="));
}

TEST_F(HTML5Export, FailsWhenAPageFileCannotBeWritten)
{
    // A folder that has the second page's name blocks that file, so the export fails after the
    // first page and before the third.
    std::filesystem::create_directories(Path("out/r2.htm"));
    EXPECT_THAT(Export(NumberedPagesReport(3), "r.htm"), FailsWith(ExportError::StepFailed));
    // The pages take their places only together: the first page's file is not left without the others.
    EXPECT_THAT(List("out"), testing::Not(testing::Contains("r1.htm")));
    EXPECT_THAT(List("out"), testing::Not(testing::Contains(testing::StartsWith("."))));
    EXPECT_FALSE(std::filesystem::exists(Path("out/codebase"))) << "the toolbar's files outlived the failed export";

    // A toolbar folder that was there before may hold the user's own files: it stays.
    Write("out/codebase/mine.js", "the user's own script");
    // Page numbers start again at 1 with this call. If they counted on from the failed export, the
    // new names could miss the r2.htm folder and the second export would succeed.
    UseFormat("HTML5");
    EXPECT_THAT(Export(NumberedPagesReport(3), "r.htm"), FailsWith(ExportError::StepFailed));
    EXPECT_EQ(Read("out/codebase/mine.js"), "the user's own script");
}

TEST_F(HTML5Export, FailsRatherThanWriteAPageFileOverTheMainFile)
{
    struct CCase
    {
        int reportType;
        std::string main;
        bool collides;
    };
    // The viewer asks for the pages by their names: r1, r2, ... for report types 1 to 3, c1, ... for type 4, with
    // the main file's extension.
    const CCase cases[] = {{1, "r1.htm", true},  {2, "r3.htm", true},  {4, "c2.html", true},
                           {4, "r1.htm", false}, {1, "r4.htm", false}, {5, "r1.htm", false}};
    // Each report has three pages. So r3.htm meets the third page of type 2, and c2.html the
    // second page of type 4 with its longer extension. On the other side r1.htm has the wrong
    // letter for type 4, r4.htm lies past the last page, and type 5 has no letter at all.
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.main);
        UseFormat("HTML5");
        // The main file exists beforehand, so a failed export can be seen to leave it alone and a
        // successful one to replace it.
        Write("out/" + test.main, "the user's own file");
        const std::string report =
            ReportJson({PageJson({TextJson("one")}), PageJson({TextJson("two")}), PageJson({TextJson("three")})},
                       R"("Engine": {"ReportType": )" + std::to_string(test.reportType) + "}");
        const CExportOutcome outcome = Export(report, test.main);
        if (test.collides)
        {
            EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
            EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr(test.main));
            // Neither a page file nor the export's own unfinished document takes the place of the user's file.
            EXPECT_EQ(Read("out/" + test.main), "the user's own file");
        }
        else
        {
            ASSERT_THAT(outcome, Succeeds());
            EXPECT_EQ(RunCommand({"xmllint", "--noout", "--nonet", "--loaddtd", "out/" + test.main}).err, "");
            EXPECT_EQ(Count(Read("out/" + test.main), "vrnkScrollableArea"), 3);
        }
        // Clears the folder so that no file of one case can be met by the next.
        std::filesystem::remove_all(Path("out"));
    }
}

TEST_F(HTML5Export, HoldsEveryPageInTheMainFileWhateverTheOptionsDialogSays)
{
    constexpr int kOptionsButton = 101, kAllPagesInOneFileBox = 109;
    // The inner expectation comes first because the options button opens the second dialog during
    // Dispatch, and its answer has to be ready by then. That dialog clears the box and is
    // confirmed, then the outer one is confirmed with IDOK.
    m_user.Expect(
        [&](CDialog& dialog)
        {
            m_user.ExpectAndConfirm({{kAllPagesInOneFileBox, 0}});
            EXPECT_TRUE(dialog.Dispatch({kOptionsButton}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    // Both options are needed to get there: the export must not be quiet for the dialog to appear,
    // and the dialog must offer its options button.
    const CExportOutcome outcome =
        Export(NumberedPagesReport(3), "r.htm", {{"Export.Quiet", "0"}, {"Export.OptionsButtonAvailable", "1"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(PageFiles(NamesOf(outcome)), ElementsAre("r.htm", "r1.htm", "r2.htm", "r3.htm"));
    const std::string main = Read("out/r.htm");
    EXPECT_EQ(Count(main, "vrnkScrollableArea"), 3);
    EXPECT_THAT(main, HasSubstr(">Page 3</p>"));
    EXPECT_EQ(Get("Export.AllInOneFile"), "1");
}

TEST_F(HTML5Export, PlacesCellContentAsTheCellSays)
{
    // The report names the picture without a folder, so it has to lie in the test's own directory.
    std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png"));
    const CBox box = CellBox(40, 0);
    // The vertical alignment of 0 is what the test is about: the HTML5 page follows it and puts
    // the chart at the top of its cell.
    const std::string chart = R"({"Type": 11, "Subtype": "RVChart", "Visible": true, "Engine": {"Picture": "logo.png"},
        "Standard Properties": {"Rect.SCM": )" +
                              RectJson(box) + R"(, "Alignment.Vertical": 0},
        "Type Dependent Properties": {"PaintRect.SCM": )" +
                              RectJson(box) + "}}";
    // The line height of 6000 comes out as 6.0mm; the width of 30.0mm is that of the cell's box,
    // from 20 to 50.
    const std::string report = ReportJson(
        {PageJson({TableJson(R"("Line": )" + LineJson(40, {chart}, R"("IdenticalLineHeight.SCM": 6000)"))})});
    ASSERT_THAT(Export(report, "r.htm"), Succeeds());
    const std::string html5 = Read("out/r1.htm");
    EXPECT_THAT(html5, HasSubstr("box-sizing: border-box;vertical-align:top;height:6.0mm;width:30.0mm;"));
    // The XHTML page centres a chart.
    UseFormat("XHTML");
    // Exports the same report again, so the difference in vertical-align comes from the format
    // alone.
    ASSERT_THAT(Export(report, "x.htm"), Succeeds());
    EXPECT_THAT(Read("out/x.htm"),
                HasSubstr("box-sizing: border-box;vertical-align:middle;height:6.0mm;width:30.0mm;"));
}
} // namespace
