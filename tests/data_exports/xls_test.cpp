/*
 * Builds small reports as JSON text, exports them to XLSX and XLS, and reads the written books
 * back with other programs: openpyxl, xlrd, LibreOffice or the rvexport binary. Helpers at the top
 * make typed cells, lines and tables; the fixture exports into "out/" and turns a sheet into one
 * line of text that a test can compare. Most tests loop over a table of cases, each with its
 * options and the exact text expected from the reader, so a change of layout shows up as a changed
 * cell address. The last tests look at the exporter around the book: delivery codes, saved
 * options, the options dialog and progress.
 */
#include "api/report_objects.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
/// What openpyxl or xlrd sees in the first sheet: "cell=repr(value)" for every cell that holds something.
constexpr const char* kReadCells = R"(
import sys
name = sys.argv[1]
if name.endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(name).worksheets[0]
    cells = [(c.coordinate, c.value) for row in ws.iter_rows() for c in row if c.value is not None]
else:
    import xlrd
    s = xlrd.open_workbook(name).sheet_by_index(0)
    cells = [(xlrd.cellname(r, c), s.cell_value(r, c)) for r in range(s.nrows) for c in range(s.ncols)
             if s.cell(r, c).ctype not in (0, 6)]
print(' '.join('%s=%r' % cell for cell in cells))
)";

/// A table cell whose paragraph says what kind of value it shows, as the engine does.
std::string ValueCell(const std::string& text, const CBox& box, int valueType, const std::string& xls = {})
{
    // Quoted() escapes the text, but xls goes in raw and so must be a complete JSON object, such
    // as {"Format": "0.00"}. An empty xls leaves the whole "XLS" key out, which is a case of its
    // own for the numeric conversion. The paragraph gets the same rectangle as the object around
    // it.
    const std::string paragraph = R"("Paragraph": {"Text": )" + Quoted(text) +
                                  R"(, "Font": "default", "Alignment": 2, "RVType": )" + std::to_string(valueType) +
                                  (xls.empty() ? "" : R"(, "XLS": )" + xls) + R"(, "Rect.SCM": )" + RectJson(box) + "}";
    return ObjectJson(ObjectType::Text, box, paragraph, R"("Visible": true, "Width": 3000)");
}

// The two values of "RVType" used here. The type matters as much as the characters: "00731" marked
// as a text value stays text even where the conversion would read its "OrgValue", while "7" marked
// as a number value becomes 7.
constexpr int kTextValue = 0x10000000, kNumberValue = 0x8000000;

// Takes finished cell objects and joins them with commas. The line's own rectangle always runs
// from 20 to 80 across and is 6 high from top on, whatever boxes the cells bring along, so a
// caller has to choose the cells' boxes to suit the layout it expects.
std::string LineJson(int lineType, const std::vector<std::string>& cells, double top)
{
    std::string joined;
    for (const std::string& cell : cells)
        joined += (joined.empty() ? "" : ",") + cell;
    return R"({"InternalType": {"LineType": )" + std::to_string(lineType) + R"(}, "Rect.SCM": )" +
           RectJson({20, top, 80, top + 6}) + R"(, "Cell": [)" + joined + "]}";
}

/// An invoice's table: an article number that looks like a number, and an amount that is one.
std::string InvoiceTable()
{
    // The two lines touch, 40 to 46 and 46 to 52, so no gap row comes between them in the sheet.
    // The amount is shown as "12.345,67" but carries "12345.67" as its original value; the tests
    // expect the number 12345.67 and would notice if the shown separators were taken at face
    // value.
    const std::string header = LineJson(
        LineType::Header,
        {ValueCell("Item", {20, 40, 50, 46}, kTextValue), ValueCell("Amount", {50, 40, 80, 46}, kTextValue)}, 40);
    const std::string body = LineJson(
        LineType::Body,
        {ValueCell("00731", {20, 46, 50, 52}, kTextValue),
         ValueCell("12.345,67", {50, 46, 80, 52}, kNumberValue, R"({"Format": "#,##0.00", "OrgValue": "12345.67"})")},
        46);
    return ObjectJson(ObjectType::Table, {20, 40, 80, 52}, R"("Line": [)" + header + "," + body + "]");
}

// The searched text must occur. If it doesn't, find() returns npos and replace() throws
// std::out_of_range, so a test whose JSON is no longer spelled as expected fails at once instead
// of running on an unchanged report.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
}

class XLSExport : public CExportTest
{
protected:
    // Puts the logo beside the test's other files, because the picture tests name it simply as
    // "logo.png". copy_file() without options throws when the target exists already, so Path()
    // must lead to a directory that holds no logo yet.
    XLSExport() : CExportTest("XLS") { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    // The values come as Python's repr, which keeps texts and numbers apart: '00731' is a text,
    // 12345.67 a number. xlrd gives numbers as floats, so a whole number would print as 7 from
    // XLSX but 7.0 from XLS; cases that share one expectation between both formats therefore use
    // numbers with a fraction. The line ends with the newline of print().
    std::string Cells(const std::string& file) const { return Python(kReadCells, {Path("out/" + file)}); }
};

TEST_F(XLSExport, KeepsTextsAndNumbersForOtherProgramsInEveryForm)
{
    // The edges of the objects make the grid. Across, 0 to 20 is column A, 20 to 50 is B and 50 to
    // 80 is C; downwards, 0 to 20 is row 1, the title takes row 2, the gap from 30 to 40 is row 3
    // and the table has rows 4 and 5. Hence 'Invoice' in B2 and the amount in C5.
    const std::string report = ReportJson({PageJson({TextJson("Invoice", {20, 20, 80, 30}), InvoiceTable()})});
    struct Case
    {
        std::string file;
        Options options;
        std::string cells;
    };
    // In data-only mode the title and the margins fall away and the table starts at A1. The header
    // line is dropped as well unless XLS.IgnoreHeaderFooterLines is "0", which moves the body from
    // row 1 to row 2.
    const Case cases[] = {
        {"r.xlsx", {}, "B2='Invoice' B4='Item' C4='Amount' B5='00731' C5=12345.67\n"},
        {"r.xls", {}, "B2='Invoice' B4='Item' C4='Amount' B5='00731' C5=12345.67\n"},
        {"d.xlsx", {{"Export.OnlyTableData", "1"}}, "A1='00731' B1=12345.67\n"},
        {"d.xls",
         {{"Export.OnlyTableData", "1"}, {"XLS.IgnoreHeaderFooterLines", "0"}},
         "A1='Item' B1='Amount' A2='00731' B2=12345.67\n"},
    };
    for (const Case& test : cases)
    {
        ASSERT_THAT(Export(report, test.file, test.options), Succeeds());
        EXPECT_EQ(Cells(test.file), test.cells) << test.file;
    }
}

// The engine hands a crosstab over as an extension object; its cells are table data all the same.
TEST_F(XLSExport, KeepsTheCellsOfCrosstabsInTableData)
{
    const std::string table = TableJson({{LineType::Body, {"A-100", "12.5"}}}, 40);
    std::string crosstab = TableJson({{LineType::Body, {"North", "410.5"}}, {LineType::Body, {"South", "305.5"}}}, 60);
    // Changes the first type found, that of the object itself, and leaves the lines alone. The
    // crosstab thus differs from the plain table only in how it is announced, and its two lines
    // must follow the table's one as rows 2 and 3.
    ReplaceFirst(crosstab, R"("Type": 6)", R"("Type": 11, "Subtype": "RVCrosstab")");
    const std::string report = ReportJson({PageJson({table, crosstab})});
    for (const std::string file : {"r.xlsx", "r.xls"})
    {
        // The conversion is switched on to show that crosstab cells go through it too: "410.5"
        // arrives as a number, while 'A-100' next to it stays text.
        ASSERT_THAT(Export(report, file, {{"Export.OnlyTableData", "1"}, {"XLS.ConvertNumeric", "1"}}), Succeeds());
        EXPECT_EQ(Cells(file), "A1='A-100' B1=12.5 A2='North' B2=410.5 A3='South' B3=305.5\n") << file;
    }
}

// The filter follows the lines across every table of the export: with "2" only the first block of header lines and
// the first block of footer lines reach the sheet, and a dropped group line ends no block.
TEST_F(XLSExport, WritesTheHeaderAndFooterLinesThatTheOptionsKeepInDataOnlyMode)
{
    // One table per page with a line of each kind, so that two pages give two header blocks and
    // two footer blocks to choose from. Only the body text differs, which tells the pages apart in
    // the result.
    const auto page = [](const std::string& body)
    {
        return PageJson({TableJson({{LineType::Header, {"H"}},
                                    {LineType::Body, {body}},
                                    {LineType::GroupHeader, {"G"}},
                                    {LineType::Footer, {"F"}}})});
    };
    const std::string report = ReportJson({page("b1"), page("b2")});
    const struct
    {
        // Take "2" with group lines kept ("0"): page one gives H, b1, G and F; on page two H and F
        // are second blocks and go, which leaves b2 and G in rows 5 and 6. With "1" no header or
        // footer line survives, with "0" they all do.
        std::string headerFooter, groupLines, cells;
    } cases[] = {
        {"2", "1", "A1='H' A2='b1' A3='F' A4='b2'\n"},
        {"2", "0", "A1='H' A2='b1' A3='G' A4='F' A5='b2' A6='G'\n"},
        {"1", "1", "A1='b1' A2='b2'\n"},
        {"0", "1", "A1='H' A2='b1' A3='F' A4='H' A5='b2' A6='F'\n"},
    };
    for (const auto& [headerFooter, groupLines, cells] : cases)
    {
        ASSERT_THAT(Export(report, "d.xlsx",
                           {{"Export.OnlyTableData", "1"},
                            {"XLS.IgnoreHeaderFooterLines", headerFooter},
                            {"XLS.IgnoreGroupLines", groupLines}}),
                    Succeeds());
        EXPECT_EQ(Cells("d.xlsx"), cells) << headerFooter << " " << groupLines;
    }
}

// A program shows "###" for a number that is wider than its column: fitting the columns counts the number as its
// format shows it, with its decimals, separators and percent sign.
TEST_F(XLSExport, FitsDataOnlyColumnsToTheNumbersAsTheyShow)
{
    // The original values are mostly shorter than what the reader sees: 250 has three characters
    // but shows as 250.00 with six, and 1234567 has seven but shows as 1,234,567.00 with twelve.
    // The percentage differs in its value too, 0.125 against 12.5%. The check compares the width
    // of each column with the length of the shown text.
    const std::string line = LineJson(
        LineType::Body,
        {ValueCell("250.00", {20, 40, 50, 46}, kNumberValue, R"({"Format": "#,##0.00", "OrgValue": "250"})"),
         ValueCell("1,234,567.00", {50, 40, 80, 46}, kNumberValue, R"({"Format": "#,##0.00", "OrgValue": "1234567"})"),
         ValueCell("12.5%", {80, 40, 110, 46}, kNumberValue, R"({"Format": "0.0%", "OrgValue": "0.125"})")},
        40);
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::Table, {20, 40, 110, 46}, R"("Line": [)" + line + "]")})});
    ASSERT_THAT(Export(report, "d.xlsx", {{"Export.OnlyTableData", "1"}, {"XLS.AutoFit", "1"}}), Succeeds());
    EXPECT_EQ(Python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
shown = {'A': '250.00', 'B': '1,234,567.00', 'C': '12.5%'}
print(' '.join('%s=%s' % (c, ws.column_dimensions[c].width >= len(text)) for c, text in shown.items()))
)",
                     {Path("out/d.xlsx")}),
              "A=True B=True C=True\n");
}

TEST_F(XLSExport, ShowsTheTextOfALinkInItsCell)
{
    // The first link is complete, so its markers vanish and its text stays. The second has no end
    // marker; it is no link then, and its start marker must come through as ordinary text rather
    // than swallow what follows.
    const std::string text = "See <!--begin:hyperlink=\"https://example.org\"-->our terms<!--END:hyperlink--> "
                             "and <!--begin:hyperlink=\"x\"-->this";
    ASSERT_THAT(Export(ReportJson({PageJson({TextJson(text, {20, 20, 80, 30})})}), "r.xlsx"), Succeeds());
    EXPECT_EQ(Cells("r.xlsx"), "B2='See our terms and <!--begin:hyperlink=\"x\"-->this'\n");
}

TEST_F(XLSExport, TurnsTextsIntoNumbersOnlyWhenTheyAreOnesWhole)
{
    struct Case
    {
        const char* conversion;
        // An xls text left empty makes a cell without any "XLS" object. The expected cell is in
        // repr form: quotes around the value mean that it stayed a text.
        std::string text, xls;
        int valueType;
        std::string cell;
    };
    // Under "1" the shown text is read, and its grouping has to be right: "1,234.5" gives 1234.5,
    // but "1,23,456" has a group of two digits and stays text. A date begins like a number and
    // stays text as well, under "1" and "3" alike, since the whole text must be one. "2" is looser
    // and takes 5 out of "E5", even without a format. "0" converts nothing here, not even a plain
    // "12" with a number format.
    const Case cases[] = {
        {"1", "1,234.5", R"({"Format": "0.00"})", kNumberValue, "B2=1234.5"},
        {"1", "2024-05-01", R"({"Format": "0.00"})", kNumberValue, "B2='2024-05-01'"},
        {"1", "1,23,456", R"({"Format": "0.00"})", kNumberValue, "B2='1,23,456'"},
        {"3", "abc", R"({"Format": "#,##0", "OrgValue": "abc"})", kNumberValue, "B2='abc'"},
        {"3", "2024-05-01", R"({"Format": "#,##0", "OrgValue": "2024-05-01"})", kNumberValue, "B2='2024-05-01'"},
        {"3", "7", R"({"Format": "#,##0", "OrgValue": "7"})", kNumberValue, "B2=7"},
        {"3", "00731", R"({"OrgValue": "00731"})", kTextValue, "B2='00731'"},
        {"2", "E5", "", kNumberValue, "B2=5"},
        {"0", "12", R"({"Format": "0.00"})", kNumberValue, "B2='12'"},
    };
    for (const Case& test : cases)
    {
        const std::string report =
            ReportJson({PageJson({ValueCell(test.text, {20, 20, 50, 30}, test.valueType, test.xls)})});
        ASSERT_THAT(Export(report, "r.xlsx", {{"XLS.ConvertNumeric", test.conversion}}), Succeeds());
        EXPECT_EQ(Cells("r.xlsx"), test.cell + "\n") << test.conversion << " " << test.text;
    }
}

// Read as numbers they are none that a cell can hold: openpyxl refuses a book with such a cell, and LibreOffice
// shows 0. Nor does a report write a number in the C library's hexadecimal notation.
TEST_F(XLSExport, KeepsNumberTextsThatAreNoFiniteDecimalNumbersAsTheirText)
{
    struct Case
    {
        const char* conversion;
        std::string text;
    };
    // "NaN" and "inf" are spellings that strtod() accepts. 1e309 and -1e400 lie beyond the largest
    // double, about 1.8e308, and would turn into infinities. 0x10 and 0x1p4 would both read as 16.
    const Case cases[] = {{"3", "NaN"},   {"3", "inf"},    {"3", "-inf"}, {"3", "1e309"},
                          {"1", "1e309"}, {"2", "-1e400"}, {"3", "0x10"}, {"3", "0x1p4"}};
    for (const Case& test : cases)
    {
        // The shown text and the original value are the same here, so the case holds whichever of
        // the two a conversion setting reads.
        const std::string xls = R"({"Format": "#,##0.00", "OrgValue": )" + Quoted(test.text) + "}";
        const std::string report = ReportJson({PageJson({ValueCell(test.text, {20, 20, 50, 30}, kNumberValue, xls)})});
        for (const char* file : {"r.xlsx", "r.xls"})
        {
            ASSERT_THAT(Export(report, file, {{"XLS.ConvertNumeric", test.conversion}}), Succeeds());
            EXPECT_EQ(Cells(file), "B2='" + test.text + "'\n") << test.conversion << " " << test.text << " " << file;
        }
    }
}

TEST_F(XLSExport, ReadsTheReportsOwnValueAsTheNumberItIsWhateverSeparatorsTheReportUses)
{
    struct Case
    {
        const char* format;
        std::string cell;
    };
    // One format groups the digits and one does not; the cell's value must not depend on that.
    const Case cases[] = {{"0.00", "B2=12345.67"}, {"#,##0.00", "B2=12345.67"}};
    for (const Case& test : cases)
    {
        // The original value is written with a decimal point even though the report is switched to
        // German separators below. Read by the report's own rules, that point would count as a
        // thousands separator and 12345.67 could not come out.
        const std::string xls = std::string(R"({"Format": ")") + test.format + R"(", "OrgValue": "12345.67"})";
        std::string report = ReportJson({PageJson({ValueCell("12.345,67", {20, 20, 50, 30}, kNumberValue, xls)})});
        // Numbers as a German report writes them.
        ReplaceFirst(report, R"("sDecimalSep": 46)", R"("sDecimalSep": 44)");
        // Both separators have to change together. With the decimal separator alone set to 44, the
        // code of the comma, the comma would stand for decimals and thousands at once.
        ReplaceFirst(report, R"("ThousandsSep": ",")", R"("ThousandsSep": ".")");
        ASSERT_THAT(Export(report, "r.xlsx", {{"XLS.ConvertNumeric", "3"}}), Succeeds());
        EXPECT_EQ(Cells("r.xlsx"), test.cell + "\n") << test.format;
    }
}

TEST_F(XLSExport, FailsAndSaysWhyWhenTheFormatCannotHoldTheContent)
{
    // 257 cells are one more than an XLS sheet has columns. They all share one box, so the count
    // comes from the number of cells in the line, not from their positions: data-only mode gives
    // each cell of a line its own column.
    std::vector<std::string> cells;
    for (int column = 0; column < 257; ++column)
        cells.push_back(ValueCell("x", {20, 40, 50, 46}, kTextValue));
    const std::string table =
        ObjectJson(ObjectType::Table, {20, 40, 80, 46}, R"("Line": [)" + LineJson(LineType::Body, cells, 40) + "]");
    // The limit must surface as a failed step with a readable reason and leave no file behind. The
    // same table then goes to XLSX, which has room for it, to show that the format is the obstacle
    // and not the report.
    const CExportOutcome outcome = Export(ReportJson({PageJson({table})}), "r.xls", {{"Export.OnlyTableData", "1"}});
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("only 256 columns"));
    EXPECT_FALSE(std::filesystem::exists(Path("out/r.xls")));
    EXPECT_THAT(Export(ReportJson({PageJson({table})}), "r.xlsx", {{"Export.OnlyTableData", "1"}}), Succeeds());
}

TEST_F(XLSExport, GivesEachPageASheetOfALegalAndUniqueName)
{
    // A name is cut to 31 UTF-16 units, never between the two halves of a character beyond the basic plane.
    const std::string smile = "\xF0\x9F\x98\x80";
    const struct
    {
        // Each %d is replaced by the page number, so "%d-%d" gives "1-1"; other percent signs, %s
        // included, stay literal. The characters / : [ and ] become underscores. A name that is
        // already taken gets " (2)", then " (3)".
        std::string pattern;
        // The number added to a repeated name counts toward the 31 units: " (2)" takes four and
        // leaves 27. Thirty letters a plus the two-unit smile make 32, so the cut drops the smile
        // whole and leaves 30. Twenty-six letters b, the smile and "xx" make 30 and fit; on the
        // second sheet the 27th unit would be half of the smile, so only the 26 letters remain
        // before the number.
        std::string sheets;
    } cases[] = {
        {"Page %d", "['Page 1', 'Page 2', 'Page 3']"},
        {"100% of %s, %d-%d", "['100% of %s, 1-1', '100% of %s, 2-2', '100% of %s, 3-3']"},
        {"Q1/Q2: [draft]", "['Q1_Q2_ _draft_', 'Q1_Q2_ _draft_ (2)', 'Q1_Q2_ _draft_ (3)']"},
        {std::string(30, 'a') + smile + " %d",
         "['" + std::string(30, 'a') + "', '" + std::string(27, 'a') + " (2)', '" + std::string(27, 'a') + " (3)']"},
        {std::string(26, 'b') + smile + "xx", "['" + std::string(26, 'b') + "\\U0001f600xx', '" + std::string(26, 'b') +
                                                  " (2)', '" + std::string(26, 'b') + " (3)']"},
    };
    // ascii() writes the smile as \U0001f600, so the comparison does not depend on the encoding in
    // which Python prints.
    constexpr const char* kSheetNames = R"(
import sys
name = sys.argv[1]
if name.endswith('.xlsx'):
    import openpyxl
    names = openpyxl.load_workbook(name).sheetnames
else:
    import xlrd
    names = xlrd.open_workbook(name).sheet_names()
print(ascii(names))
)";
    for (const auto& test : cases)
    {
        for (const std::string file : {"r.xlsx", "r.xls"})
        {
            // Without "XLS.AllPagesOneSheet" set to "0" the pages would share one sheet, and no
            // names would have to be told apart.
            ASSERT_THAT(Export(NumberedPagesReport(3), file,
                               {{"XLS.AllPagesOneSheet", "0"}, {"XLS.WorksheetName", test.pattern}}),
                        Succeeds());
            EXPECT_EQ(Python(kSheetNames, {Path("out/" + file)}), test.sheets + "\n") << file;
        }
    }
}

// The strings of an XLS book run on in CONTINUE records, and every reader decodes each record's piece on its own.
TEST_F(XLSExport, KeepsEveryCharacterOfALongTextBeyondTheBasicPlaneInXLS)
{
    // The leading "x" is there to shift the smiles. Each takes two UTF-16 units, and after one
    // single unit the pairs start at odd offsets, so a record piece with an even number of units
    // would end in the middle of a pair. The text has 6001 units, 12002 bytes, more than the 8224
    // bytes that one record can hold.
    std::string text = "x";
    for (int count = 0; count < 3000; ++count)
        text += "\xF0\x9F\x98\x80";
    ASSERT_THAT(Export(ReportJson({PageJson({TextJson(text, {20, 20, 180, 60})})}), "r.xls"), Succeeds());
    // Python compares the text itself and prints only the verdict, which keeps 3000 smiles out of
    // the output. Column 1 counts from zero and is B.
    EXPECT_EQ(Python("import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                     "print([v for v in s.col_values(1) if v] == ['x' + '\\U0001F600' * 3000])",
                     {Path("out/r.xls")}),
              "True\n");
}

// An XLS picture is anchored by the cells where it starts and ends, an XLSX one by its size: both end where the
// report's grid has the picture's right and bottom edges.
TEST_F(XLSExport, PlacesPicturesInXLSAsLargeAsInXLSX)
{
    const std::string picture = R"("Engine": {"Picture": "logo.png"})";
    // The boxes are 70 by 40 and 24 by 24 millimetres, the sizes expected at the end. The text and
    // the second picture add edges that fall beside or within the pictures' range, so the grid has
    // columns and rows of unequal size and the anchors have to be worked out over several of them.
    const std::string report = ReportJson({PageJson({
        TextJson("left", {5, 5, 20, 15}),
        ObjectJson(ObjectType::Drawing, {20, 40, 90, 80}, "", picture),
        ObjectJson(ObjectType::Drawing, {100, 20, 124, 44}, "", picture),
    })});
    // The two books need different base names, because LibreOffice converts both into one
    // directory under their base names and the second would otherwise overwrite the first.
    ASSERT_THAT(Export(report, "a.xls"), Succeeds());
    ASSERT_THAT(Export(report, "b.xlsx"), Succeeds());
    // A user profile inside the test's directory keeps this LibreOffice apart from the profile,
    // and from a running instance, of whoever starts the tests.
    OutputOf({"soffice", "-env:UserInstallation=file://" + Path("office"), "--headless", "--convert-to", "ods",
              "--outdir", Path("office"), Path("out/a.xls"), Path("out/b.xlsx")});
    // Millimetres that LibreOffice draws each picture in, and whether XLS and XLSX agree to 4 percent.
    EXPECT_EQ(Python(R"(
import re, sys, zipfile
def sizes(name):
    xml = zipfile.ZipFile(name).read('content.xml').decode()
    frames = re.findall(r'<draw:frame [^>]*svg:width="([0-9.]+)in" svg:height="([0-9.]+)in"', xml)
    return sorted((float(w) * 25.4, float(h) * 25.4) for w, h in frames)
xls, xlsx = sizes(sys.argv[1] + '/a.ods'), sizes(sys.argv[1] + '/b.ods')
print(' '.join('%.0fx%.0f' % size for size in xlsx),
      all(abs(a - b) <= 0.04 * b for s, t in zip(xls, xlsx) for a, b in zip(s, t)) and len(xls) == len(xlsx))
)",
                     {Path("office")}),
              "24x24 70x40 True\n");
}

// Sheets that all open selected are grouped: an edit of one would change them all.
TEST_F(XLSExport, OpensABookOfSheetsWithOnlyTheFirstSelected)
{
    for (const char* file : {"r.xls", "r.xlsx"})
    {
        // A sheet per page is needed here, since a book of one sheet has nothing to group.
        ASSERT_THAT(Export(NumberedPagesReport(3), file, {{"XLS.AllPagesOneSheet", "0"}}), Succeeds());
        EXPECT_EQ(Python(R"(
import sys
if sys.argv[1].endswith('x'):
    import openpyxl
    print([bool(ws.sheet_view.tabSelected) for ws in openpyxl.load_workbook(sys.argv[1]).worksheets])
else:
    import xlrd
    print([bool(s.sheet_selected) for s in xlrd.open_workbook(sys.argv[1], formatting_info=True).sheets()])
)",
                         {Path(std::string("out/") + file)}),
                  "[True, False, False]\n")
            << file;
    }
}

// A row is at most 409.5 points tall: a taller gap becomes rows of 409.5 points and a last one 10 points shorter
// than what is left, and the text below the gap still takes the row that was sized for it.
TEST_F(XLSExport, CutsAGapTallerThanARowIntoRowsOfTheTallestHeight)
{
    struct Case
    {
        double gap; // mm, 3.4 points each
        // Lists the heights of the rows from the top and then the cell of the second text. The
        // first two are the top margin, 20 mm or 68 points, and the text "above", 10 mm or 34
        // points; the last is the text "below".
        std::string rows;
    };
    // A gap of 200 mm is 680 points: one row of 409.5 leaves 270.5, and ten less is 260.5. A gap
    // of 250 mm is 850 points: two full rows leave 31, so the last has 21. That one row more moves
    // the text below from B5 to B6.
    const Case cases[] = {
        {200, "68.0 34.0 409.5 260.5 34.0 below=B5"},
        {250, "68.0 34.0 409.5 409.5 21.0 34.0 below=B6"},
    };
    for (const Case& test : cases)
    {
        const std::string report = ReportJson({PageJson({
            TextJson("above", {20, 20, 80, 30}),
            TextJson("below", {20, 30 + test.gap, 80, 40 + test.gap}),
        })});
        for (const char* file : {"r.xlsx", "r.xls"})
        {
            ASSERT_THAT(Export(report, file), Succeeds());
            // xlrd gives row heights in twentieths of a point, hence the division by 20; openpyxl
            // gives points.
            EXPECT_EQ(Python(R"(
import sys
if sys.argv[1].endswith('x'):
    import openpyxl
    ws = openpyxl.load_workbook(sys.argv[1]).active
    heights = [ws.row_dimensions[r].height for r in range(1, ws.max_row + 1)]
    below = [c.coordinate for row in ws.iter_rows() for c in row if c.value == 'below']
else:
    import xlrd
    s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
    heights = [s.rowinfo_map[r].height / 20 for r in range(s.nrows)]
    below = [xlrd.cellname(r, c) for r in range(s.nrows) for c in range(s.ncols) if s.cell_value(r, c) == 'below']
print(' '.join('%.1f' % h for h in heights), 'below=' + ','.join(below))
)",
                             {Path(std::string("out/") + file)}),
                      test.rows + "\n")
                << file << " " << test.gap;
        }
    }
}

// Spreadsheet texts write a character that XML cannot hold as "_xHHHH_": a text that holds such a sequence of its
// own keeps it, in every reader.
TEST_F(XLSExport, KeepsCellTextsThatLookLikeEscapesAndControlCharacters)
{
    // "_x0041_" would be read as "A" and "_x000D_" as a carriage return if the underscore were not
    // escaped. "_x00_" has too few digits and "_X0041_" a capital X, so neither is an escape and
    // both must stay untouched. The last text has real control characters, which do need the
    // escape.
    const std::string texts[] = {"_x0041_", "CR_x000D_LF", "__x0041_ a_x00_b _X0041_", "bell\x07 and \x1f"};
    std::vector<std::string> objects;
    for (std::size_t index = 0; index < std::size(texts); ++index)
    {
        // The tops lie 10 apart and the texts are 6 high, so a gap row follows each text: they
        // stand in B2, B4, B6 and B8, and the workbook dump shows an empty row between them.
        const double top = 20 + 10.0 * static_cast<double>(index);
        objects.push_back(TextJson(texts[index], {20, top, 80, top + 6}));
    }
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.xlsx"), Succeeds());
    const std::string expected = R"(['_x0041_', 'CR_x000D_LF', '__x0041_ a_x00_b _X0041_', 'bell\x07 and \x1f'])";
    OutputOf({"soffice", "-env:UserInstallation=file://" + Path("office"), "--headless", "--convert-to", "csv",
              "--outdir", Path("office"), Path("out/r.xlsx")});
    EXPECT_EQ(
        Python("import csv, sys; print([c for row in csv.reader(open(sys.argv[1], newline='')) for c in row if c])",
               {Path("office/r.csv")}),
        expected + "\n");
    // This openpyxl takes back the escaped underscore, though not the control characters.
    EXPECT_THAT(Cells("r.xlsx"), testing::StartsWith("B2='_x0041_' B4='CR_x000D_LF' B6='__x0041_ a_x00_b _X0041_'"));
    const std::string read = OutputOf({BinaryPath("rvexport"), "workbook", Path("out/r.xlsx")});
    EXPECT_THAT(read, HasSubstr(R"(["_x0041_"], [""], ["CR_x000D_LF"], [""], ["__x0041_ a_x00_b _X0041_"], [""], )"
                                R"(["bell\u0007 and \u001f"])"));
}

// XML cannot hold U+FFFE and U+FFFF; the escapes of SpreadsheetML can, and XLS holds them as they are.
TEST_F(XLSExport, KeepsCharactersThatXmlCannotHoldInCells)
{
    // The bytes are the UTF-8 forms of U+FFFE and U+FFFF. One stands between letters, the other is
    // a whole text by itself.
    const std::string texts[] = {"one\xEF\xBF\xBEtwo", "\xEF\xBF\xBF"};
    const std::string report =
        ReportJson({PageJson({TextJson(texts[0], {20, 20, 80, 26}), TextJson(texts[1], {20, 30, 80, 36})})});
    for (const char* file : {"r.xlsx", "r.xls"})
    {
        ASSERT_THAT(Export(report, file), Succeeds());
        // The dump writes both characters as plain UTF-8, so the same expectation serves both
        // formats. Its rows begin with the first text, without the empty margin row and column of
        // the sheet.
        EXPECT_THAT(OutputOf({BinaryPath("rvexport"), "workbook", Path(std::string("out/") + file)}),
                    HasSubstr(R"("rows": [[")" + texts[0] + R"("], [""], [")" + texts[1] + R"("]])"))
            << file;
    }
}

TEST_F(XLSExport, PutsPagesBelowOneAnotherWithABreakBetweenAndStartsAfreshEachTime)
{
    // openpyxl gives a break the number of the row after which it falls. A page here fills two
    // rows, the margin and the text, so the breaks 2, 4 and 6 close the three pages.
    constexpr const char* kBreaks = R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title, [b.id for b in ws.row_breaks.brk], [c.coordinate for row in ws.iter_rows() for c in row if c.value])
)";
    // The second run must give exactly the same result as the first. A row position kept from the
    // earlier export would push the texts down, and a remembered sheet name would turn "Page 1"
    // into "Page 1 (2)".
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_THAT(Export(NumberedPagesReport(3), "r.xlsx"), Succeeds());
        EXPECT_EQ(Python(kBreaks, {Path("out/r.xlsx")}), "Page 1 [2, 4, 6] ['B2', 'B4', 'B6']\n");
    }
    // Leaving out the breaks must not move anything: the texts stay in the same cells.
    ASSERT_THAT(Export(NumberedPagesReport(3), "r.xlsx", {{"XLS.SuppressPageBreaks", "1"}}), Succeeds());
    EXPECT_EQ(Python(kBreaks, {Path("out/r.xlsx")}), "Page 1 [] ['B2', 'B4', 'B6']\n");
}

// A text that starts inside a range merged before would lie hidden under it: the range gives way to it.
TEST_F(XLSExport, NeverMergesRangesThatOverlapNorHidesATextUnderOne)
{
    // The second text lies inside the first, the third crosses it, the fourth stands apart.
    const std::string report = ReportJson({PageJson({
        TextJson("outer", {20, 20, 100, 60}),
        TextJson("inner", {40, 30, 60, 40}),
        TextJson("across", {10, 50, 60, 80}),
        TextJson("apart", {110, 70, 160, 90}),
    })});
    for (const char* file : {"r.xlsx", "r.xls"})
    {
        ASSERT_THAT(Export(report, file), Succeeds());
        // The script brings both readers to ranges that count from 1 and include their ends; xlrd
        // counts from 0 and excludes the upper end, so only its lower bounds get one added. No
        // cell may belong to two ranges, and a text inside a range must stand in its top left
        // cell. The inner text takes a single grid cell, as no other edge falls within its box, so
        // the three ranges belong to the other texts.
        EXPECT_EQ(Python(R"(
import sys, openpyxl, xlrd
if sys.argv[1].endswith('x'):
    sheet = openpyxl.load_workbook(sys.argv[1]).active
    ranges = [r.bounds for r in sheet.merged_cells.ranges]
    texts = {(c.row, c.column): c.value for row in sheet.iter_rows() for c in row if c.value}
else:
    sheet = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
    ranges = [(c0 + 1, r0 + 1, c1, r1) for r0, r1, c0, c1 in sheet.merged_cells]
    texts = {(r + 1, c + 1): sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols) if sheet.cell_value(r, c)}
cells = [(r, c) for c0, r0, c1, r1 in ranges for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]
hidden = [t for (r, c), t in texts.items() for c0, r0, c1, r1 in ranges if r0 <= r <= r1 and c0 <= c <= c1 and (r, c) != (r0, c0)]
print(len(ranges), len(cells) == len(set(cells)), sorted(texts.values()), hidden)
)",
                         {Path(std::string("out/") + file)}),
                  "3 True ['across', 'apart', 'inner', 'outer'] []\n")
            << file;
    }
}

TEST_F(XLSExport, FillsStripedLinesAndPlacesPictures)
{
    // 15132390 is 0xE6E6E6, which openpyxl shows as FFE6E6E6 with the opaque alpha in front. Its
    // three colour bytes are equal, so this case says nothing about their order.
    const std::string striped =
        R"({"InternalType": {"LineType": 1}, "Striped": true, "StripeColor": 15132390, "Rect.SCM": )" +
        RectJson({20, 40, 50, 46}) + R"(, "Cell": [)" + ValueCell("x", {20, 40, 50, 46}, kTextValue) + "]}";
    const std::string picture = R"("Engine": {"Picture": "logo.png"})";
    // A picture that is to be placed by a picture rectangle without a width.
    const std::string flat = ObjectJson(
        ObjectType::Rectangle, {60, 60, 90, 80},
        R"("Picture": {"Rect.SCM": [60000, 60000, 60000, 80000], "OrgSizeSCM": [0, 0, 30000, 20000]})", picture);
    const std::string report = ReportJson({PageJson({
        ObjectJson(ObjectType::Table, {20, 40, 50, 46}, R"("Line": [)" + striped + "]"),
        ObjectJson(ObjectType::Drawing, {20, 60, 50, 80}, "", picture),
        flat,
    })});
    // The image count of 2 covers the drawing and the picture of the rectangle, so the rectangle
    // without a usable picture width must neither fail the export nor lose its picture.
    ASSERT_THAT(Export(report, "r.xlsx", {{"Verbosity.Rectangle", "2"}}), Succeeds());
    EXPECT_EQ(Python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).active
cell = [c for row in ws.iter_rows() for c in row if c.value == 'x'][0]
print(cell.fill.fgColor.rgb, len(ws._images))
)",
                     {Path("out/r.xlsx")}),
              "FFE6E6E6 2\n");
    EXPECT_THAT(NamesOf(Export(report, "r.xls")), ElementsAre("r.xls"));
}

TEST_F(XLSExport, CutsScaledFontSizesToWholePointsAndGivesRTFTextsTenPoints)
{
    const auto text = [](const std::string& value, const std::string& size, double top)
    {
        // Only the size varies in this font description; the other numbers stay the same for every
        // text, and the expected sizes follow that one field. The value goes into the JSON
        // unescaped, so it must hold no quotes or backslashes.
        const std::string font = "{(0,0,0)," + size + ",-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial}";
        const CBox box{20, top, 80, top + 6};
        return ObjectJson(ObjectType::Text, box,
                          R"("Paragraph": {"Text": ")" + value + R"(", "Font": ")" + font + R"(", "Rect.SCM": )" +
                              RectJson(box) + "}");
    };
    // The ten-point text comes first: a font made for it must not serve the texts of 9.75 points.
    const std::string report = ReportJson({PageJson({
        text("ten", "10", 20),
        text("eleven", "11", 30),
        text("fractional", "9.75", 40),
        text("one", "1", 60),
        ObjectJson(ObjectType::RTF, {20, 50, 80, 56}, R"("Text": "{\\rtf1 rtf}")", R"("Engine": {"PlainText": "rtf"})"),
    })});
    struct Case
    {
        // The sizes are sorted by the cells' texts, not by position, which is why "ten" comes
        // last. At 89 percent 11 points are 9.79 and give 9, and 9.75 are about 8.68 and give 8.
        // At 100 percent 9.75 is still cut to 9, and at 50 percent it is 4.875 and gives 4.
        std::string file, scaling, sizes;
    };
    // 10 points at 89 percent are 8.9, cut to 8; a text of one point and the RTF texts' plain text keep their size.
    const Case cases[] = {
        {"r.xlsx", "89", "eleven=9.0 fractional=8.0 one=1.0 rtf=10.0 ten=8.0\n"},
        {"r.xls", "89", "eleven=9.0 fractional=8.0 one=1.0 rtf=10.0 ten=8.0\n"},
        {"r.xlsx", "100", "eleven=11.0 fractional=9.0 one=1.0 rtf=10.0 ten=10.0\n"},
        {"r.xls", "50", "eleven=5.0 fractional=4.0 one=1.0 rtf=10.0 ten=5.0\n"},
    };
    for (const Case& test : cases)
    {
        ASSERT_THAT(Export(report, test.file, {{"XLS.FontScalingPercentage", test.scaling}}), Succeeds());
        EXPECT_EQ(Python(R"(
import sys
name = sys.argv[1]
if name.endswith('.xlsx'):
    import openpyxl
    cells = [(c.value, c.font.sz) for row in openpyxl.load_workbook(name).active.iter_rows() for c in row if c.value]
else:
    import xlrd
    book = xlrd.open_workbook(name, formatting_info=True)
    s = book.sheet_by_index(0)
    cells = [(s.cell_value(r, c), book.font_list[book.xf_list[s.cell_xf_index(r, c)].font_index].height / 20)
             for r in range(s.nrows) for c in range(s.ncols) if s.cell_value(r, c)]
print(' '.join('%s=%.1f' % cell for cell in sorted(cells)))
)",
                         {Path("out/" + test.file)}),
                  test.sizes)
            << test.file << " " << test.scaling;
    }
}

TEST_F(XLSExport, WritesTheBookThatTheFileFormatOrElseTheNameAsksFor)
{
    struct Case
    {
        const char *format, *file, *written;
        bool xls;
    };
    // Format "2" makes an XLS whatever the name says, and the written file gets the matching
    // extension. "1" turns "d.txt" into an XLSX but leaves a name in .xls an XLS book. "0" goes by
    // the name, where .zip stands for XLS.
    const Case cases[] = {
        {"2", "a.xlsx", "a.xls", true},  {"2", "b.txt", "b.xls", true},    {"1", "c.xls", "c.xls", true},
        {"1", "d.txt", "d.xlsx", false}, {"0", "e.xlsx", "e.xlsx", false}, {"0", "f.zip", "f.xls", true},
    };
    for (const Case& test : cases)
    {
        const CExportOutcome outcome = Export(NumberedPagesReport(1), test.file, {{"XLS.FileFormat", test.format}});
        ASSERT_THAT(outcome, Succeeds()) << test.file;
        EXPECT_THAT(NamesOf(outcome), ElementsAre(test.written)) << test.file;
        EXPECT_THAT(Get("Export.File"), testing::EndsWith(test.file)) << "the caller's name stays as it was";
        // A compound file for XLS, a ZIP package for XLSX.
        EXPECT_EQ(Read(std::string("out/") + test.written).substr(0, 2), test.xls ? "\xD0\xCF" : "PK") << test.file;
    }
    // Neither the file format nor the name says which book: the error says how to ask for one.
    for (const char* file : {"g.txt", "report"})
    {
        // The same kind of name works above once a format is set, so the failure comes from having
        // neither. A name without any extension is treated alike.
        const CExportOutcome outcome = Export(NumberedPagesReport(1), file);
        EXPECT_THAT(outcome, FailsWith(ExportError::CannotOpen)) << file;
        EXPECT_THAT(ToUtf8(outcome.errorText),
                    HasSubstr(std::string("The name ") + file + " asks for no kind of workbook"));
    }
}

// Both writers put a workbook in the target's place only when it is complete: a failure leaves the file that stood
// there before as it was.
TEST_F(XLSExport, KeepsTheFileItCouldNotReplace)
{
    const std::vector<CTableRow> rows(200, {LineType::Body, {"a long enough cell", "and another one"}});
    // The report is on disk before the size limit begins, so the limit can strike only what the
    // export itself writes.
    const std::string report = Write("report.json", ReportJson({PageJson({TableJson(rows)})}));
    for (const std::string file : {"r.xlsx", "r.xls"})
    {
        Write("out/" + file, "the user's own");
        {
            // Lives in a block of its own, so the limit is lifted again before the file is read
            // back and before the next round writes its "user's own" file.
            const CFileSizeLimit fullDisk(4096);
            EXPECT_THAT(ExportFile(report, file), FailsWith(ExportError::StepFailed)) << file;
        }
        EXPECT_EQ(Read("out/" + file), "the user's own") << file;
    }
}

TEST_F(XLSExport, WritesNoWorkbookForATemporaryTarget)
{
    StartTracing();
    for (const char* file : {"r.tmp", "r.xtmp"})
    {
        // Cleared for each name, since the message left by the first export would otherwise
        // satisfy the check of the second.
        m_sTrace.clear();
        EXPECT_THAT(Export(NumberedPagesReport(1), file), Succeeds());
        EXPECT_FALSE(std::filesystem::exists(Path(std::string("out/") + file))) << file;
        EXPECT_THAT(m_sTrace, HasSubstr("->0x00000000 (Export not started!)")) << file;
    }
}

TEST_F(XLSExport, AsksForObjectsAsTheOptionsSay)
{
    // A case gives the options, the requested object, its extension name and the code expected in
    // answer. A crosstab gets the code of a rectangle, unlike another extension such as the gauge.
    // A text inside a table cell follows "Verbosity.Table.Cell" and a free one "Verbosity.Text";
    // "2" gives 3 for both, the code that a drawing has by default.
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Text, u"", 0x200},
        {{}, ObjectType::Rectangle, u"", 0x100},
        {{}, ObjectType::Drawing, u"", 3},
        {{}, ObjectType::Extension, u"RVGauge", 0x2009},
        {{}, ObjectType::Extension, u"RVCrosstab", 0x100},
        {{}, ObjectType::Page, u"", 0},
        {{{"Feature.JPEG.Encode", "False"}}, ObjectType::Barcode, u"", 2},
        {{{"Verbosity.Text", "2"}}, ObjectType::Text, u"", 3},
        {{{"Verbosity.Table.Cell", "0"}}, Request::InCell | ObjectType::Text, u"", 0},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Text, u"", 3},
    };
    ExpectDeliveryCodes("XLS", "r.xlsx", cases);
}

TEST_F(XLSExport, LoadsEveryVersionOfItsSavedOptions)
{
    // Saved options are strings told apart by position, with a first one that names the version.
    // The check below runs three values together: resolution 150, header and footer setting 2, one
    // sheet 1.
    EXPECT_EQ(LoadOptions({"***vornik XLS-Export-Options V1.0***", "150", "1", "50", "70", "80", "1", "2", "0"}), S_OK);
    EXPECT_EQ(Get("Resolution") + Get("XLS.IgnoreHeaderFooterLines") + Get("XLS.AllPagesOneSheet"), "15021");
    Set({{"XLS.FileFormat", "2"}, {"XLS.GridScalingPercentageWidth", "90"}});
    const Strings saved = SaveOptions();
    // Saving writes the newest form even after an old one was loaded: 13 strings, where V1.0 had
    // nine with its marker. A new option changes this count.
    ASSERT_EQ(saved.size(), 13U);
    EXPECT_EQ(saved[0], "***vornik XLS-Export-Options V3.0***");
    UseFormat("XLS");
    EXPECT_EQ(LoadOptions(saved), S_OK);
    EXPECT_EQ(Get("XLS.FileFormat") + Get("XLS.GridScalingPercentageWidth") + Get("Picture.JPEGQuality"), "29050");
}
TEST_F(XLSExport, OptionsDialogEditsTheOptions)
{
    Set({{"XLS.IgnoreHeaderFooterLines", "0"}, {"Export.OnlyTableData", "0"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            // The list's position is not the option's value: the option is "0", yet the list
            // stands at 2, and choosing position 1 below stores "2". The item is disabled here,
            // where Export.OnlyTableData is "0".
            EXPECT_EQ(dialog.Item(2663).value, 2);
            EXPECT_FALSE(dialog.Item(2663).enabled);
            EXPECT_EQ(dialog.Item(2707).items.size(), 3U);
            // Message 119 switches on the data-only mode and comes before 2663, whose item starts
            // out disabled. IDOK closes the sequence and makes the choices count; the options then
            // read 1, 2, 2 and 0.
            for (const CDialogMessage& message : {CDialogMessage{119, 1}, {2663, 1}, {2707, 2}, {120, 0}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message)) << message.id;
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("Export.OnlyTableData") + Get("XLS.IgnoreHeaderFooterLines") + Get("XLS.FileFormat") +
                  Get("XLS.AllPagesOneSheet"),
              "1220");

    // Without IDOK the dialog counts as cancelled: the call returns E_FAIL, and the changed list
    // leaves the option at the "2" stored before.
    m_user.Expect([](CDialog& dialog) { dialog.Dispatch({2663, 0}); });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);
    EXPECT_EQ(Get("XLS.IgnoreHeaderFooterLines"), "2");
}
TEST_F(XLSExport, StopsWritingTheOneSheetWhenAsked)
{
    ASSERT_THAT(Export(NumberedPagesReport(2), "r.xlsx"), Succeeds());
    EXPECT_EQ(m_listProgress.front(), "open 30");
    EXPECT_THAT(m_listProgress, testing::Contains("step 80"));

    // From here on the progress callback answers with a failure, in both exports that follow. With
    // one sheet for all pages that ends the export as a failed step, and no partial file may stay
    // behind.
    m_nProgressAnswer = E_FAIL;
    EXPECT_THAT(Export(NumberedPagesReport(2), "stopped.xlsx"), FailsWith(ExportError::StepFailed));
    EXPECT_FALSE(std::filesystem::exists(Path("out/stopped.xlsx")));
    // With a sheet per page a stop ends only that page's writing.
    EXPECT_THAT(Export(NumberedPagesReport(2), "pages.xlsx", {{"XLS.AllPagesOneSheet", "0"}}), Succeeds());
}
} // namespace
