/*
 * Exports small JSON reports as Word, PowerPoint, RTF and Excel files and checks what arrives in
 * them. The tests build a report from JSON helpers, choose a format, export into the test's "out"
 * folder and read the result back, either straight from the package's XML with Python or through
 * LibreOffice, which shows whether another program understands the document. Others look at the
 * trace, the delivery codes, the options and their dialogs, or at what remains after a failure.
 * UseFormat comes before the export or option calls that depend on it, and loops that reuse "out"
 * empty it between formats where they list its files.
 */
#include "api/report_objects.h"
#include "tests/office_exports/office_readers.h"

#include <unistd.h>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
// Holds markup characters, a control character that XML cannot hold and a character that takes
// four bytes in UTF-8. The spaces after the escapes also end them, so they must stay.
const std::string kMarkup = "Tags <b> & \"quotes\" \x01 \xF0\x9F\x98\x80 end";

/// Three pages: every kind of object on the first, a landscape page last.
std::string ShowcaseReport()
{
    // The RTF source is plain text here; Quoted makes a JSON string of it further down, so its
    // backslashes are single.
    const std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Plain {\b bold} € 中 😀\par})";
    const std::string picture = R"("Engine": {"Picture": "logo.png"})";
    return ReportJson({
        PageJson({
            TextJson(kMarkup, {20, 10, 150, 18}),
            ObjectJson(ObjectType::Rectangle, {20, 20, 60, 30},
                       R"("bFill": true, "FillType": 1, "ColorBG": 255, "bFrame": true, "Width.SCM": 500)"),
            ObjectJson(ObjectType::Drawing, {70, 20, 90, 40}, "", picture),
            TableJson({{LineType::Header, {"Item", "Price"}}, {LineType::Body, {"Tea", "4.50"}}}, 50),
            ObjectJson(ObjectType::RTF, {20, 80, 150, 90}, R"("Text": )" + Quoted(rtf)),
        }),
        PageJson({TextJson("Second page")}),
        PageJson({TextJson("Third page")}, true),
    });
}

/// A body line of a table, 6 mm high, from `left` to `right` at `top`.
std::string BodyLineJson(double left, double right, double top, const std::vector<std::string>& cells)
{
    // Positions are in millimetres and go through RectJson. The cells must be complete JSON
    // objects, since they are joined as they are.
    std::string json =
        R"({"InternalType": {"LineType": 1}, "Rect.SCM": )" + RectJson({left, top, right, top + 6}) + R"(, "Cell": [)";
    // Compares addresses, not texts, so a later cell equal to the first still gets its comma.
    for (const std::string& cell : cells)
        json += (&cell == &cells.front() ? "" : ",") + cell;
    return json + "]}";
}

class OfficeExport : public COfficeExportTest
{
protected:
    // The reports name the picture without a folder, so a copy has to lie in the test's own folder
    // before an export runs.
    OfficeExport() { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    // Serves the checks that no RTF text spooled for the assembly remains in the temporary folder.
    static bool HasRtfFile(const Strings& names)
    {
        return std::ranges::any_of(names, [](const std::string& name) { return name.ends_with(".rtf"); });
    }
};

TEST_F(OfficeExport, WritesADocumentWithAPageForEachReportPage)
{
    UseFormat("DOCX");
    ASSERT_THAT(Export(ShowcaseReport(), "r.docx"), Succeeds());

    EXPECT_EQ(DocxTables(Path("out/r.docx")), "[[\"Item\", \"Price\"], [\"Tea\", \"4.50\"]]\n");
    const std::string text = PackageText(Path("out/r.docx"), "word/document.xml");
    // Two spaces stand before the emoji because the control character between them is left out,
    // while the markup characters come back as plain text.
    EXPECT_THAT(text, HasSubstr("Tags <b> & \"quotes\"  \xF0\x9F\x98\x80 end\n"));
    EXPECT_THAT(text, HasSubstr("Plain bold € 中 😀\n"));
    EXPECT_THAT(PackageParts(Path("out/r.docx")), HasSubstr("word/media/image1.jpeg"));
    // A section that is wider than high is landscape. Only the third page was made so, which shows
    // that the orientation belongs to the page and not to the whole document.
    EXPECT_EQ(Python(R"(
import sys, docx
print([(s.page_width > s.page_height) for s in docx.Document(sys.argv[1]).sections])
)",
                     {Path("out/r.docx")}),
              "[False, False, True]\n");

    // Pictures and RTF texts went into the document; nothing of them stays behind.
    EXPECT_THAT(List("out"), ElementsAre("r.docx"));
    EXPECT_FALSE(HasRtfFile(List("tmp")));

    // Opening the document in another program also proves the page breaks: three report pages must
    // give three rendered pages, with the words of the table and the RTF text still among them.
    const CRendering rendering = RenderWithLibreOffice(Path("out/r.docx"));
    EXPECT_EQ(rendering.pages, 3);
    EXPECT_THAT(rendering.text, AllOf(HasSubstr("Tags <b> &"), HasSubstr("Tea"), HasSubstr("4.50"),
                                      HasSubstr("Plain bold"), HasSubstr("Second page"), HasSubstr("Third page")));
}

TEST_F(OfficeExport, WritesAPresentationWithASlideForEachReportPage)
{
    UseFormat("PPTX");
    ASSERT_THAT(Export(ShowcaseReport(), "r.pptx"), Succeeds());

    const std::string text = PackageText(Path("out/r.pptx"), "ppt/slides/");
    // The words "Plain bold" are absent here, unlike in the Word document, because a presentation
    // takes an RTF text as a JPEG picture. The table's cells come one to a line, row by row.
    EXPECT_EQ(text, "Tags <b> & \"quotes\"  \xF0\x9F\x98\x80 end\nItem\nPrice\nTea\n4.50\nSecond page\nThird page\n");
    EXPECT_THAT(PackageParts(Path("out/r.pptx")), AllOf(HasSubstr("ppt/media/image1.jpeg"),
                                                        HasSubstr("ppt/slides/slide3.xml"), Not(HasSubstr("slide4"))));
    EXPECT_THAT(List("out"), ElementsAre("r.pptx"));

    const CRendering rendering = RenderWithLibreOffice(Path("out/r.pptx"));
    EXPECT_EQ(rendering.pages, 3);
    EXPECT_THAT(rendering.text, AllOf(HasSubstr("Tags <b> &"), HasSubstr("Tea"), HasSubstr("Third page")));
}

// A marked link leads where it leads in every other kind: over HTTP where its address lacks its own scheme.
TEST_F(OfficeExport, LeadsEachMarkedLinkWhereItsAddressSays)
{
    const std::string report = ReportJson({PageJson({
        TextJson(R"(Our <!--begin:hyperlink="www.example.org/tea"-->teas<!--end:hyperlink-->)", {20, 20, 190, 30}),
        TextJson(R"(A <!--begin:hyperlink="JavaScript://%0Alocation=1"-->trap<!--end:hyperlink-->)", {20, 40, 190, 50}),
        TextJson(R"(A <!--begin:hyperlink="file:///srv/list.pdf"-->list<!--end:hyperlink-->)", {20, 60, 190, 70}),
    })});
    // Sorted by character code, as the script prints them: "file" before "http", and the capital
    // "J" before "w".
    const std::string expected =
        "file:///srv/list.pdf\nhttp://JavaScript://%0Alocation=1\nhttp://www.example.org/tea\n";
    // Collects link targets from the relationship parts of the whole package, so the same script
    // reads Word files and slides. It gathers them in a set, so a target used twice prints once.
    const std::string kTargets = R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
targets = set()
for name in package.namelist():
    if name.endswith('.rels'):
        for relationship in etree.fromstring(package.read(name)):
            if relationship.get('Type').endswith('/hyperlink'):
                targets.add(relationship.get('Target'))
print('\n'.join(sorted(targets)))
)";
    for (const char* format : {"DOCX", "PPTX"})
    {
        SCOPED_TRACE(format);
        UseFormat(format);
        // The extension is the format's name in capitals, giving "r.DOCX" and "r.PPTX"; the path
        // read back must use the same spelling.
        const std::string file = std::string("r.") + format;
        ASSERT_THAT(Export(report, file), Succeeds());
        EXPECT_EQ(Python(kTargets, {Path("out/" + file)}), expected);
    }
    // The RTF document's hyperlink fields, as LibreOffice reads them into a document of its own (which makes a file
    // address relative to where that document stands, so only the web addresses are compared there).
    UseFormat("RTF");
    ASSERT_THAT(Export(report, "r.rtf"), Succeeds());
    EXPECT_THAT(Python(kTargets, {RewriteWithLibreOffice(Path("out/r.rtf"))}),
                AllOf(HasSubstr("http://JavaScript://%0Alocation=1\n"), HasSubstr("http://www.example.org/tea\n")));
}

TEST_F(OfficeExport, WritesEveryDocumentOfAPerPageExportAsAResult)
{
    UseFormat("DOCX");
    // Without a placeholder the first page keeps the given name and the later ones are named by
    // their page number in eight digits. With "%d" the number replaces the placeholder, from 1 on.
    const std::pair<std::string, Strings> cases[] = {
        {"report.docx", {"report.docx", "00000002.docx", "00000003.docx"}},
        {"report%d.docx", {"report1.docx", "report2.docx", "report3.docx"}},
    };
    for (const auto& [name, files] : cases)
    {
        // The results must come in page order, since the loop below expects the file at index 0 to
        // hold "Page 1", index 1 "Page 2" and so on.
        EXPECT_EQ(NamesOf(Export(NumberedPagesReport(3), name, {{"DOCX.AllPagesOneFile", "0"}})), files) << name;
        for (std::size_t page = 0; page < files.size(); ++page)
            EXPECT_EQ(PackageText(Path("out/" + files[page]), "word/document.xml"),
                      "Page " + std::to_string(page + 1) + "\n");
    }
}

TEST_F(OfficeExport, PutsACellAtThePageEdgeIntoTheGrid)
{
    UseFormat("DOCX");
    const std::string cell = R"("Visible": true)";
    // This rectangle is written in thousandths of a millimetre: 60000 is the same edge as the 60
    // mm of the right cell. The table's left edge at 0 is the case under test.
    const std::string line = R"({"InternalType": {"LineType": 1}, "Rect.SCM": [0, 20000, 60000, 26000], "Cell": [)" +
                             TextJson("Left", {0, 20, 30, 26}, cell) + "," + TextJson("Right", {30, 20, 60, 26}, cell) +
                             "]}";
    const std::string table = ObjectJson(ObjectType::Table, {0, 20, 60, 26}, R"("Line": [)" + line + "]");
    ASSERT_THAT(Export(ReportJson({PageJson({table})}), "r.docx"), Succeeds());
    EXPECT_EQ(DocxTables(Path("out/r.docx")), "[[\"Left\", \"Right\"]]\n");
}

TEST_F(OfficeExport, KeepsEveryCellOfATableInsideItsGrid)
{
    // The lines share the edges 20 and 110 mm; what differs between them is where their cells
    // begin and end.
    const auto line = [](double top, const std::vector<std::string>& cells)
    { return BodyLineJson(20, 110, top, cells); };
    const std::string shown = R"("Visible": true)";
    // B spans to the table's right edge over a covered text whose left edge lies on no boundary; a cell without
    // width stands at that edge.
    const std::string first = line(40, {TextJson("A", {20, 40, 50, 46}, shown),
                                        TextJson("B", {50, 40, 110, 46}, shown + R"(, "Span.Horizontal": 2)"),
                                        TextJson("covered", {90, 40, 110, 46}, R"("Visible": false)"),
                                        TextJson("none", {110, 40, 110, 46}, shown)});
    // This line sets the inner boundaries at 50 and 80 mm, so the grid has three columns: 20 to
    // 50, 50 to 80 and 80 to 110. B, from 50 to 110, therefore covers the last two.
    const std::string second = line(46, {TextJson("C", {20, 46, 50, 52}, shown), TextJson("D", {50, 46, 80, 52}, shown),
                                         TextJson("E", {80, 46, 110, 52}, shown)});
    const std::string report = ReportJson(
        {PageJson({ObjectJson(ObjectType::Table, {20, 40, 110, 52}, R"("Line": [)" + first + "," + second + "]")})});

    UseFormat("DOCX");
    ASSERT_THAT(Export(report, "r.docx"), Succeeds());
    // The reader gives a merged cell's text once for each grid column it covers, hence B twice.
    // Neither the covered text nor the cell without width may appear or add a column.
    EXPECT_EQ(DocxTables(Path("out/r.docx")), R"([["A", "B", "B"], ["C", "D", "E"]])"
                                              "\n");

    UseFormat("PPTX");
    ASSERT_THAT(Export(report, "r.pptx"), Succeeds());
    // Prints the number of grid columns, then for each cell its span, "merged" if a cell to its
    // left covers it, or 1. B shows as 2, followed by an empty merged cell, so both rows still
    // have three cells.
    EXPECT_EQ(Python(R"(
import sys, zipfile
from lxml import etree
root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('ppt/slides/slide1.xml'))
print(len(root.findall('.//{*}gridCol')))
for row in root.iter('{*}tr'):
    print(' '.join((cell.get('gridSpan') or cell.get('hMerge') and 'merged' or '1') + ':' + ''.join(cell.itertext())
                   for cell in row.iter('{*}tc')))
)",
                     {Path("out/r.pptx")}),
              "3\n1:A 2:B merged:\n1:C 1:D 1:E\n");
}

TEST_F(OfficeExport, BreaksLinesAtCarriageReturnsAndLineFeedsAlike)
{
    const std::string shown = R"("Visible": true)";
    // Both cells are as high as the line, 12 mm, which leaves room for two lines of text.
    const std::string line = R"({"InternalType": {"LineType": 1}, "Rect.SCM": )" + RectJson({20, 40, 80, 52}) +
                             R"(, "Cell": [)" + TextJson("one\rtwo", {20, 40, 50, 52}, shown) + "," +
                             TextJson("three\r\nfour", {50, 40, 80, 52}, shown) + "]}";
    const std::string report =
        ReportJson({PageJson({TextJson("five\rsix\n\rseven", {20, 10, 100, 30}),
                              ObjectJson(ObjectType::Table, {20, 40, 80, 52}, R"("Line": [)" + line + "]")})});
    // Each paragraph, its line breaks written as "|".
    const std::string paragraphs = R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
part = [name for name in package.namelist() if name in ('word/document.xml', 'ppt/slides/slide1.xml')][0]
for paragraph in etree.fromstring(package.read(part)).iter('{*}p'):
    text = ''.join('|' if node.tag.endswith('}br') else node.text or '' for node in paragraph.iter('{*}t', '{*}br')
                   if next(node.iterancestors('{*}p')) is paragraph)
    if text:
        print(text)
)";
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        const std::string file = Path("out/r." + format);
        ASSERT_THAT(Export(report, "r." + format), Succeeds()) << format;
        // A carriage return followed by a line feed is one break, as in "three|four", but the
        // reverse order is two, so "six" and "seven" have an empty line between them. The script
        // counts only text whose nearest paragraph is the one being printed; otherwise words in a
        // nested text box would show again in the paragraph around it.
        EXPECT_EQ(Python(paragraphs, {file}), "five|six||seven\none|two\nthree|four\n") << format;
    }
    // A carriage return inside a cell once made LibreOffice take the table apart into loose paragraphs.
    EXPECT_EQ(LibreOfficeTables(Path("out/r.DOCX")), "one|two\tthree|four\n");
}

TEST_F(OfficeExport, ShowsAReportsWordWhereverItStandsAndNothingInAnEmptyCell)
{
    // "dummy" is a word like any other, in a cell and in a text box; an empty cell shows nothing, whatever its font,
    // and so does a cell without paragraphs.
    const std::string shown = R"("Visible": true)";
    // Written out in full rather than with TextJson, because the face of the font has to differ
    // from cell to cell, also where the text is empty.
    const auto cell = [&](const std::string& text, const std::string& face, double left)
    {
        const CBox box{left, 40, left + 20, 46};
        return ObjectJson(ObjectType::Text, box,
                          R"("Paragraph": {"Text": )" + Quoted(text) +
                              R"(, "Font": "{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,)" + face +
                              R"(}", "Rect.SCM": )" + RectJson(box) + "}",
                          shown);
    };
    // Four cells of 20 mm: a word, an empty text in another font, a text object without a
    // paragraph, and a last word that shows that the cells between kept their places.
    const std::string line =
        BodyLineJson(20, 100, 40,
                     {cell("dummy", "Arial", 20), cell("", "Times New Roman", 40),
                      ObjectJson(ObjectType::Text, {60, 40, 80, 46}, "", shown), cell("x", "Arial", 80)});
    const std::string report =
        ReportJson({PageJson({TextJson("dummy", {20, 10, 100, 20}),
                              ObjectJson(ObjectType::Table, {20, 40, 100, 46}, R"("Line": [)" + line + "]")})});
    // Every paragraph, the empty ones too, in the order of the package.
    const std::string paragraphs = R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
part = [name for name in package.namelist() if name in ('word/document.xml', 'ppt/slides/slide1.xml')][0]
root = etree.fromstring(package.read(part))
print('|'.join(''.join(t.text or '' for t in cell.iter('{*}t')) for cell in root.iter('{*}tc')))
print(sum(1 for t in root.iter('{*}t') if t.text == 'dummy'))
)";
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        ASSERT_THAT(Export(report, "r." + format), Succeeds()) << format;
        // The two empty cells leave nothing between the bars. The word "dummy" counts twice, once
        // in the text box and once in the table.
        EXPECT_EQ(Python(paragraphs, {Path("out/r." + format)}), "dummy|||x\n2\n") << format;
    }
    EXPECT_EQ(LibreOfficeTables(Path("out/r.DOCX")), "dummy\t\t\tx\n");
}

TEST_F(OfficeExport, PlacesATableWhereverItStandsOnThePage)
{
    // Tables from the top of the page to its foot, each of one line: LibreOffice once drew those below about 149 mm
    // at the page's top.
    const double tops[] = {40, 148, 150, 200, 270};
    std::vector<std::string> objects{TextJson("Heading", {20, 20, 100, 28})};
    for (const double top : tops)
        objects.push_back(ObjectJson(ObjectType::Table, {30, top, 110, top + 6},
                                     R"("Line": [)" +
                                         BodyLineJson(30, 110, top,
                                                      {TextJson("Row" + std::to_string(static_cast<int>(top)),
                                                                {30, top, 70, top + 6}, R"("Visible": true)"),
                                                       TextJson("x", {70, top, 110, top + 6}, R"("Visible": true)")}) +
                                         "]"));
    UseFormat("DOCX");
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.docx"), Succeeds());
    // One line for each word: its left and top in millimetres, then the word. A table at 148 gives
    // "30 148 Row148" and "70 148 x", so a table drawn elsewhere shows by its numbers.
    std::string expected = "20 20 Heading\n";
    for (const double top : tops)
    {
        const std::string row = std::to_string(static_cast<int>(top));
        expected += "30 " + row + " Row" + row + "\n70 " + row + " x\n";
    }
    EXPECT_EQ(LibreOfficeWordPlaces(Path("out/r.docx")), expected);
}

TEST_F(OfficeExport, StartsTheGridsOfTablesAfreshWithEachExport)
{
    UseFormat("DOCX");
    // With this mode tables are not floating and may go on from one another, so their grids are
    // shared within an export.
    const Options sharedGrids{{"DOCX.FloatingTableMode", "0"}};
    const std::string wide = ReportJson({PageJson({TableJson({{LineType::Body, {"A", "B", "C"}}})})});
    const std::string narrow = ReportJson({PageJson({TableJson({{LineType::Body, {"X"}}})})});
    ASSERT_THAT(Export(wide, "r.docx", sharedGrids), Succeeds());
    // The same exporter writes the narrow table after the wide one. Column boundaries kept from
    // the first export would give this single cell a grid of more than one column.
    ASSERT_THAT(Export(narrow, "r.docx", sharedGrids), Succeeds());
    EXPECT_EQ(DocxTables(Path("out/r.docx")), "[[\"X\"]]\n");
}

TEST_F(OfficeExport, MergesTheLabelOfACrosstabOverTheRowsItSpans)
{
    // A cell is always 6 mm high here, even the label that spans three lines: the span property
    // carries the height, not the rectangle. The text after the comma goes in among the cell's own
    // properties.
    const auto cell = [](const std::string& text, double left, double top, const std::string& root = {}) {
        return TextJson(text, {left, top, left + 40, top + 6}, R"("Visible": true)" + root);
    };
    const auto line = [](double top, const std::vector<std::string>& cells)
    { return BodyLineJson(20, 100, top, cells); };
    // Only the first line holds the label. The two below start at 60 mm, so the exporter has to
    // fill in the covered cells at 20 mm itself.
    const std::string crosstab =
        ObjectJson(ObjectType::Extension, {20, 20, 100, 38},
                   R"("Crosstab.Begin": {}, "Line": [)" +
                       line(20, {cell("North", 20, 20, R"(, "Span.Vertical": 3)"), cell("1", 60, 20)}) + "," +
                       line(26, {cell("2", 60, 26)}) + "," + line(32, {cell("3", 60, 32)}) + "]",
                   R"("Subtype": "RVCrosstab", "ID": "5")");
    const std::string report = ReportJson({PageJson({crosstab})});

    UseFormat("DOCX");
    ASSERT_THAT(Export(report, "r.docx"), Succeeds());
    // The reader repeats a merged cell's text in the rows it covers, so "North" three times means
    // one cell over three rows.
    EXPECT_EQ(DocxTables(Path("out/r.docx")), "[[\"North\", \"1\"], [\"North\", \"2\"], [\"North\", \"3\"]]\n");

    UseFormat("PPTX");
    ASSERT_THAT(Export(report, "r.pptx"), Succeeds());
    // Prints the number of rows a cell spans, "merged" for a cell covered from above, or "-" for
    // an ordinary one. Covered cells must be present but empty.
    EXPECT_EQ(Python(R"(
import sys, zipfile
from lxml import etree
root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('ppt/slides/slide1.xml'))
for row in root.iter('{*}tr'):
    print(' '.join((cell.get('rowSpan') or cell.get('vMerge') and 'merged' or '-') + ':' +
                   ''.join(cell.itertext()) for cell in row.iter('{*}tc')))
)",
                     {Path("out/r.pptx")}),
              "3:North -:1\nmerged: -:2\nmerged: -:3\n");
}

TEST_F(OfficeExport, KeepsTheGapsBetweenTableLinesAsTheFormatLaysThemOut)
{
    // Takes the line type as a parameter, unlike BodyLineJson, since the gaps are treated
    // differently before a body and before a footer.
    const auto line = [](int type, double top, const std::string& text)
    {
        return R"({"InternalType": {"LineType": )" + std::to_string(type) + R"(}, "Rect.SCM": )" +
               RectJson({20, top, 60, top + 6}) + R"(, "Cell": [)" +
               TextJson(text, {20, top, 60, top + 6}, R"("Visible": true)") + "]}";
    };
    // Header, body 4 mm lower, footer 4 mm below the body.
    const std::string table =
        ObjectJson(ObjectType::Table, {20, 20, 60, 46},
                   R"("Line": [)" + line(LineType::Header, 20, "Head") + "," + line(LineType::Body, 30, "Body") + "," +
                       line(LineType::Footer, 40, "Foot") + "]");
    const std::string report = ReportJson({PageJson({table})});
    // A slide's row carries its height in EMU, 36000 to the millimetre; a Word row has it in
    // twips, about 56.7 to the millimetre, in an element of its own. Rounding to whole millimetres
    // hides the small differences of conversion.
    const std::string heights = R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
part = [name for name in package.namelist() if name in ('word/document.xml', 'ppt/slides/slide1.xml')][0]
root = etree.fromstring(package.read(part))
w = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
rows = [row.get('h') or row.find('.//' + w + 'trHeight').get(w + 'val') for row in root.iter('{*}tr')]
unit = 36000 if part.startswith('ppt') else 56.7
print(' '.join(str(round(int(h) / unit)) for h in rows))
)";
    // A document fills every gap with a row; a presentation only the one before the footer.
    const std::tuple<std::string, std::string, std::string> cases[] = {{"DOCX", "r.docx", "6 4 6 4 6\n"},
                                                                       {"PPTX", "r.pptx", "6 6 4 6\n"}};
    for (const auto& [format, file, rows] : cases)
    {
        UseFormat(format);
        ASSERT_THAT(Export(report, file), Succeeds()) << format;
        EXPECT_EQ(Python(heights, {Path("out/" + file)}), rows) << format;
    }
}

TEST_F(OfficeExport, GivesASlideTablesSpacerRowTheTopBorderOfTheLineAfter)
{
    // The extra text goes in beside the line's rectangle, so a frame given here belongs to the
    // whole line and not to its cell.
    const auto line = [](int type, double top, const std::string& cell, const std::string& extra = {})
    {
        return R"({"InternalType": {"LineType": )" + std::to_string(type) + R"(}, "Rect.SCM": )" +
               RectJson({20, top, 60, top + 6}) + extra + R"(, "Cell": [)" + cell + "]}";
    };
    // The text is put between quotes without escaping, so it must hold no quote or backslash. The
    // frame goes in among the standard properties, next to the rectangle.
    const auto cell = [](const std::string& text, double top, double bottom, const std::string& frame = {})
    {
        const std::string box = RectJson({20, top, 60, bottom});
        return R"({"Type": 1, "Visible": true, "Standard Properties": {"Rect.SCM": )" + box + frame +
               R"(}, "Type Dependent Properties": {"PaintRect.SCM": )" + box + R"(, "Paragraph": {"Text": ")" + text +
               R"(", "Font": "default", "Alignment": 0, "Rect.SCM": )" + box + "}}}";
    };
    // The body keeps 2 mm of outer spacing above its cell; the footer, 2 mm below it, has a red top border of 0.5 mm.
    const std::string table = ObjectJson(
        ObjectType::Table, {20, 20, 60, 42},
        R"("Line": [)" + line(LineType::Header, 20, cell("Head", 20, 26)) + "," +
            line(LineType::Body, 26, cell("Body", 28, 32), R"(, "Frame": {"Top": {"OuterSpacing.SCM": 2000}})") + "," +
            line(LineType::Footer, 36, cell("Foot", 36, 42, R"(, "Frame": {"Top": {"Width.SCM": 500, "Type": 1}})")) +
            "]");
    UseFormat("PPTX");
    ASSERT_THAT(Export(ReportJson({PageJson({table})}), "r.pptx"), Succeeds());
    // Each row: its height in mm, the bottom border of its first cell in EMU, its text.
    EXPECT_EQ(Python(R"(
import sys, zipfile
from lxml import etree
root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('ppt/slides/slide1.xml'))
for row in root.iter('{*}tr'):
    print(round(int(row.get('h')) / 36000), row.find('{*}tc/{*}tcPr/{*}lnB').get('w'), ''.join(row.itertext()) or '-')
)",
                     {Path("out/r.pptx")}),
              "6 0 Head\n2 19050 -\n4 0 Body\n4 0 -\n6 0 Foot\n");
}

TEST_F(OfficeExport, SharesOnePictureAmongShapesOfOneID)
{
    // The shapes lie in the same place with the same picture; only the ID in their root properties
    // tells them apart.
    const auto shape = [](const std::string& root) {
        return ObjectJson(ObjectType::Rectangle, {20, 20, 40, 30}, "", R"("Engine": {"Picture": "logo.png"}, )" + root);
    };
    const std::string report = ReportJson(
        {PageJson({shape(R"("ID": "7")"), shape(R"("ID": "7")"), shape(R"("ID": "7")"), shape(R"("ID": "8")")})});
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        const std::string file = "r." + format;
        // Rectangles are normally delivered as objects; this option asks for them as pictures,
        // without which there would be no picture files to share.
        ASSERT_THAT(Export(report, file, {{"Verbosity.Rectangle", "2"}}), Succeeds());
        // Counts the picture files in the package and the places that refer to them. The IDs 7, 7,
        // 7 and 8 give two files but four references.
        EXPECT_EQ(Python(R"(
import sys, zipfile
package = zipfile.ZipFile(sys.argv[1])
pictures = [n for n in package.namelist() if '/media/' in n]
shown = sum(package.read(n).count(b'r:embed=') for n in package.namelist() if n.endswith('.xml'))
print(len(pictures), shown)
)",
                         {Path("out/" + file)}),
                  "2 4\n")
            << format;
        EXPECT_THAT(List("out"), ElementsAre(file)) << "the picture files are inside the document";
        std::filesystem::remove_all(Path("out"));
    }
}

TEST_F(OfficeExport, ClosesTheRtfTextAsTheAssemblyExpectsIt)
{
    UseFormat("DOCX");
    StartTracing();
    // The assembly is to receive a text that ends in "\fs0\par{}". The first text has that ending
    // already and only loses the spaces before "\par"; the second gets it added. There the soft
    // hyphen, character 173 with its fallback byte, also becomes the RTF control "\-".
    const std::pair<std::string, std::string> cases[] = {
        {R"({\rtf1 A\fs0  \par{}})", R"({\rtf1 A\fs0\par{}})"},
        {R"({\rtf1 B\u173\'ad\par})", R"({\rtf1 B\-\par\fs0\par{}})"},
    };
    for (const auto& [rtf, sent] : cases)
    {
        // Emptied for each text, so that a match can only come from the export that follows.
        m_sTrace.clear();
        const std::string report =
            ReportJson({PageJson({ObjectJson(ObjectType::RTF, {20, 20, 100, 30}, R"("Text": )" + Quoted(rtf))})});
        ASSERT_THAT(Export(report, "r.docx"), Succeeds());
        EXPECT_THAT(m_sTrace, HasSubstr("with content:'" + sent + "'")) << rtf;
    }
    EXPECT_FALSE(HasRtfFile(List("tmp")));
}

TEST_F(OfficeExport, PlacesPicturesInTableCells)
{
    const std::string picture =
        ObjectJson(ObjectType::Drawing, {50, 40, 80, 46}, "", R"("Visible": true, "Engine": {"Picture": "logo.png"})");
    const std::string line = R"({"InternalType": {"LineType": 1}, "Rect.SCM": )" + RectJson({20, 40, 80, 46}) +
                             R"(, "Cell": [)" + TextJson("Logo", {20, 40, 50, 46}, R"("Visible": true)") + "," +
                             picture + "]}";
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::Table, {20, 40, 80, 46}, R"("Line": [)" + line + "]")})});
    // Each entry joins the part and the search path with a colon, which the script splits at, so
    // neither may contain another. Word holds the picture inside the cell's content, while a slide
    // table holds it as the cell's fill.
    const std::pair<std::string, std::string> cases[] = {
        {"DOCX", "word/document.xml:.//{*}tc//{*}pic"},
        {"PPTX", "ppt/slides/slide1.xml:.//{*}tc/{*}tcPr/{*}blipFill"},
    };
    for (const auto& [format, place] : cases)
    {
        UseFormat(format);
        ASSERT_THAT(Export(report, "r." + format), Succeeds());
        EXPECT_EQ(Python(R"(
import sys, zipfile
from lxml import etree
part, path = sys.argv[2].split(':')
print(len(etree.fromstring(zipfile.ZipFile(sys.argv[1]).read(part)).findall(path)))
)",
                         {Path("out/r." + format), place}),
                  "1\n")
            << format;
    }
}

TEST_F(OfficeExport, FailsWhenTheFileCannotBeWritten)
{
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        const std::string file = "r." + format;
        // A folder that is not empty stands where the document should go, so the finished file
        // cannot take its place. This fails for the system's administrator too, unlike a mere lack
        // of permission.
        std::filesystem::create_directories(Path("out/" + file + "/taken"));
        const CExportOutcome outcome = Export(NumberedPagesReport(1), file);
        EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed)) << format;
        EXPECT_THAT(outcome.files, IsEmpty());
        // The only name left is that folder itself; it has to be removed before the next format
        // lists "out".
        EXPECT_THAT(List("out"), ElementsAre(file)) << "no spool or picture is left behind";
        std::filesystem::remove_all(Path("out"));
    }
}

TEST_F(OfficeExport, WritesNothingForTheEnginesPreview)
{
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        // The preview's file name alone makes the difference: the export runs and succeeds, but
        // its folder stays empty.
        const CExportOutcome outcome =
            Export(NumberedPagesReport(1), "page.XTMP", {{"Export.Path", Path("vornik") + "/"}});
        EXPECT_THAT(outcome, Succeeds()) << format;
        EXPECT_THAT(List("vornik"), IsEmpty());
    }
}

TEST_F(OfficeExport, AnswersEachKindOfObjectWithItsDeliveryCode)
{
    struct CCase
    {
        int request;
        LPCWSTR subtype;
        int docx, pptx;
    };
    // A request is an object type, with a flag added when the object stands in a table cell. The
    // two formats differ only for RTF texts, which Word takes as objects and a presentation as
    // JPEG pictures. A page as such is not asked for.
    const CCase cases[] = {
        {ObjectType::Text, u"", Delivery::AsText, Delivery::AsText},
        {ObjectType::Rectangle, u"", Delivery::AsObject, Delivery::AsObject},
        {ObjectType::Drawing, u"", Delivery::JPEG, Delivery::JPEG},
        {ObjectType::Table, u"", Delivery::AsObject, Delivery::AsObject},
        {ObjectType::Table | Request::InCell, u"", Delivery::JPEG, Delivery::JPEG},
        {ObjectType::RTF, u"", Delivery::AsObject, Delivery::JPEG},
        {ObjectType::Extension, Subtype::Crosstab.data(), Delivery::AsObject, Delivery::AsObject},
        {ObjectType::Extension, Subtype::Gauge.data(), Delivery::Transparent | Delivery::PNG,
         Delivery::Transparent | Delivery::PNG},
        {ObjectType::Page, u"", Delivery::None, Delivery::None},
    };
    for (const std::string format : {"DOCX", "PPTX"})
    {
        UseFormat(format);
        for (const CCase& c : cases)
            EXPECT_EQ(GetVerbosity(c.request, c.subtype), format == "DOCX" ? c.docx : c.pptx)
                << format << " " << c.request;
        // With JPEG switched off and pictures wanted in table cells, a text in a cell falls back
        // to a bitmap. The code is asked for after an export has run with these options.
        Set({{"Feature.JPEG.Encode", "False"}, {"Verbosity.Table.Cell", "2"}});
        ASSERT_THAT(Export(NumberedPagesReport(1), "r." + format), Succeeds());
        EXPECT_EQ(GetVerbosity(ObjectType::Text | Request::InCell), Delivery::Bitmap) << format;
    }
}

TEST_F(OfficeExport, WritesTheWordsOfAnRTFTextAskedForAsText)
{
    UseFormat("DOCX");
    // The engine's plain words differ from those in the RTF source, so the result shows which of
    // the two was used.
    const std::string rtf = ObjectJson(ObjectType::RTF, {20, 20, 100, 30}, R"("Text": "{\\rtf1\\ansi Formatted\\par}")",
                                       R"("Engine": {"PlainText": "Plain words"})");
    ASSERT_THAT(Export(ReportJson({PageJson({rtf})}), "r.docx", {{"Verbosity.RTF", "2"}}), Succeeds());
    EXPECT_EQ(PackageText(Path("out/r.docx"), "word/document.xml"), "Plain words\n");
}

TEST_F(OfficeExport, ReadsNoTextFromTheBinaryDataOfAnRTFText)
{
    UseFormat("DOCX");
    // The second claims more data than its text holds.
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::RTF, {20, 20, 100, 30}, R"("Text": "{\\rtf1 A\\bin3 xyzB\\par}")"),
                              ObjectJson(ObjectType::RTF, {20, 40, 100, 50}, R"("Text": "{\\rtf1 C\\bin99 xyz}")")})});
    ASSERT_THAT(Export(report, "r.docx"), Succeeds());
    EXPECT_EQ(PackageText(Path("out/r.docx"), "word/document.xml"), "AB\nC\n");
}

// An RTF text names its own code page; one that the system cannot read loses its characters visibly, not the
// document: the export goes on.
TEST_F(OfficeExport, ReadsAnRTFTextInItsOwnCodePage)
{
    UseFormat("DOCX");
    const auto rtf = [](const std::string& source, double top) {
        return ObjectJson(ObjectType::RTF, {20, top, 100, top + 10}, R"("Text": )" + Quoted(source));
    };
    // Code page 20866 is KOI8-R, in which the six bytes spell the Russian word expected below. In
    // the second text only the byte above ASCII is lost: "caf" survives and the last letter
    // becomes U+FFFD.
    const std::string page = PageJson({rtf(R"({\rtf1\ansi\ansicpg20866 \'f0\'d2\'c9\'d7\'c5\'d4\par})", 20),
                                       rtf(R"({\rtf1\ansi\ansicpg720 caf\'e9\par})", 40)});
    ASSERT_THAT(Export(ReportJson({page}), "r.docx"), Succeeds());
    EXPECT_EQ(PackageText(Path("out/r.docx"), "word/document.xml"), "Привет\ncaf\uFFFD\n");
}

// Word writes a table in an RTF text as paragraphs that "\cell" and "\row" end; the text box has no table, but
// its lines keep the cells apart.
TEST_F(OfficeExport, KeepsTheCellsOfATableInAnRTFTextApart)
{
    UseFormat("DOCX");
    // The backslashes are doubled because this text goes into the JSON as it is, without Quoted.
    // The second row's last cell is empty, to show that it still keeps its place.
    const std::string rtf = R"({\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl A1\\cell B1\\cell\\row)"
                            R"(\\trowd\\cellx1000\\cellx2000\\pard\\intbl A2\\cell\\cell\\row\\pard After\\par})";
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::RTF, {20, 20, 150, 60}, R"("Text": ")" + rtf + "\"")})});
    ASSERT_THAT(Export(report, "r.docx"), Succeeds());
    // Cells are parted by a tab and rows by a line break, with no tab after the last cell. "A2" is
    // followed by a tab because an empty cell comes after it.
    EXPECT_EQ(LibreOfficeText(Path("out/r.docx")), "A1\tB1\nA2\t\nAfter");
}

// A package takes the target's place when it is complete, and the folder allows that even for a file that its owner
// has made read-only: such a file stays as it is, and the export fails. The system's administrator may write any
// file, so the test runs the export as nobody then, from a copy of the build that nobody may run.
TEST_F(OfficeExport, KeepsAFileThatItsOwnerMadeReadOnly)
{
    namespace fs = std::filesystem;
    const std::string report = Write("report.json", NumberedPagesReport(1));
    const std::string programs = CopyBuildWithout("build", {});
    fs::create_directories(Path("out"));
    // The other user must be able to enter the test's folder, run the copied build and write to
    // the output and temporary folders. Without this the export would fail for the wrong reason.
    for (const std::string folder : {"", "build", "out", "tmp"})
        fs::permissions(Path(folder), fs::perms::all);
    const std::pair<std::string, std::string> cases[] = {{"DOCX", "r.docx"}, {"PPTX", "r.pptx"}, {"XLS", "r.xlsx"}};
    const auto exportAs = [&](const std::string& format, const std::string& file)
    {
        Strings command{programs + "/rvexport", "export", report, "--format", format, "--output", Path("out/" + file)};
        // 65534 is the customary number of the user "nobody". The supplementary groups are cleared
        // as well, so that no right of the administrator's groups remains.
        if (geteuid() == 0)
            command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        return RunCommand(command).status;
    };
    for (const auto& [format, file] : cases)
    {
        // A new file in the same folder must succeed first; this shows that the later failure
        // comes from the read-only file and not from the folder, the user or the copied build.
        EXPECT_EQ(exportAs(format, "new-" + file), 0) << format << " writes where it may";
        Write("out/" + file, "the user's own");
        fs::permissions(Path("out/" + file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(exportAs(format, file), 1) << format;
        // Compared as a truth value, so a failure does not print a whole binary package.
        EXPECT_TRUE(Read("out/" + file) == "the user's own") << format << " replaced the file";
    }
}

TEST_F(OfficeExport, TracesDeliveryCodesAndTheOptionsStreamUnderItsClassName)
{
    // The two prefixes differ in form: one colon for Word, two for PowerPoint. They are matched
    // exactly as the trace writes them.
    const std::pair<std::string, std::string> cases[] = {{"DOCX", "CExpOpenXml:"}, {"PPTX", "CExportTypePowerPoint::"}};
    for (const auto& [format, prefix] : cases)
    {
        UseFormat(format);
        StartTracing();
        m_sTrace.clear();
        // The text type appears in the trace as eight hexadecimal digits, followed by an empty
        // subtype.
        GetVerbosity(ObjectType::Text);
        SaveOptions();
        EXPECT_THAT(m_sTrace,
                    AllOf(HasSubstr(prefix + "OnGetVerbosity(0x00000001, )"), HasSubstr(prefix + "GetParameters()")))
            << format;
    }
}

TEST_F(OfficeExport, OptionsDialogsEditTheirOwnOptions)
{
    UseFormat("DOCX");
    // The answers have to be in place before the dialog opens, as OptionsDialog returns only when
    // it is closed. OK comes last, after the changes it confirms.
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(158).value, 1);
            for (const CDialogMessage& message : {CDialogMessage{158, 0}, {104, 16}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // The value 16 sent to item 104 comes back as a quality of 80, so the dialog's value is not
    // the percentage itself.
    EXPECT_EQ(Get("DOCX.FloatingTableMode") + " " + Get("Picture.JPEGQuality"), "0 80");

    UseFormat("PPTX");
    m_user.Expect(
        [](CDialog& dialog)
        {
            // The list has seven entries, and index 3 is chosen. The export below proves that the
            // choice reaches the file, where it appears as a wipe transition on the slide.
            EXPECT_EQ(dialog.Item(2980).items.size(), 7U);
            for (const CDialogMessage& message : {CDialogMessage{2980, 3}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    ASSERT_THAT(Export(NumberedPagesReport(1), "r.pptx"), Succeeds());
    EXPECT_EQ(
        Python("import sys, zipfile\nprint(b'<p:wipe/>' in zipfile.ZipFile(sys.argv[1]).read('ppt/slides/slide1.xml'))",
               {Path("out/r.pptx")}),
        "True\n");
}

TEST_F(OfficeExport, LoadsOnlyTheOptionsOfItsOwnStreams)
{
    UseFormat("DOCX");
    // This option has no place in the stream loaded next, so its 7 must survive the loading.
    Set({{"DOCX.IgnoreCellPadding", "7"}});
    const Strings version1{"***vornik DOCX-Export-Options V1.0***", "150", "1", "80", "90", "0", "110", "120", "0"};
    ASSERT_EQ(LoadOptions(version1), S_OK);
    // The four values are joined without separators: 150, 90, 0 and the untouched 7.
    EXPECT_EQ(Get("Resolution") + Get("DOCX.FontScalingPercentage") + Get("DOCX.FloatingTableMode") +
                  Get("DOCX.IgnoreCellPadding"),
              "1509007");
    // A stream headed by another format's name is accepted with S_OK but changes nothing, so the
    // resolution stays at 150 instead of becoming 1.
    ASSERT_EQ(LoadOptions({"***vornik XML-Export-Options V1.0***", "1", "2"}), S_OK);
    EXPECT_EQ(Get("Resolution"), "150");

    UseFormat("PPTX");
    // A saved stream begins with the heading of its own format, followed by that format's values
    // as text.
    EXPECT_EQ(SaveOptions(), (Strings{"***vornik POWERPOINT-Export-Options V1.0***", "300", "24", "75", "99"}));
}
} // namespace
