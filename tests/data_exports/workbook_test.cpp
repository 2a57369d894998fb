#include "api/workbook_functions.h"
#include "engine/host/export_module.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

using testing::HasSubstr;

namespace
{
/// Writes the same small table with openpyxl and with xlwt.
constexpr const char* kWriteBooks = R"(
import datetime, openpyxl, xlwt, sys
rows = [['Name', 'Amount', 'Date', 'Paid', 'Twice'],
        ['Grüner Tee', 12345.67, datetime.date(2021, 1, 1), True, None],
        ['00731', 3, datetime.date(2024, 5, 1), False, None]]
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'My Sheet'
for row in rows:
    sheet.append(row)
sheet['C2'].number_format = 'dd.mm.yyyy'
sheet['E2'] = '=B2*2'
sheet['E3'] = '=B3*2'
book.create_sheet('Data')['A1'] = 'x'
book.save(sys.argv[1] + '.xlsx')

book = xlwt.Workbook()
sheet = book.add_sheet('My Sheet')
date = xlwt.easyxf(num_format_str='dd.mm.yyyy')
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date)
        elif value is not None:
            sheet.write(r, c, value)
sheet.write(1, 4, xlwt.Formula('B2*2'))
sheet.write(2, 4, xlwt.Formula('B3*2'))
book.add_sheet('Data').write(0, 0, 'x')
book.save(sys.argv[1] + '.xls')
)";

class Workbooks : public CSandboxTest
{
protected:
    std::string Tables(const std::string& file, bool header = true) const
    {
        Strings words{BinaryPath("rvexport"), "workbook", Path(file)};
        if (header)
            words.push_back("--header");
        return OutputOf(words);
    }
};

TEST_F(Workbooks, ReadWhatOtherProgramsWrite)
{
    Python(kWriteBooks, {Path("book")});
    // LibreOffice writes its own forms of both.
    OutputOf({"soffice", "-env:UserInstallation=file://" + Path("office"), "--headless", "--convert-to", "xlsx",
              "--outdir", Path("office"), Path("book.xls")});
    OutputOf({"soffice", "-env:UserInstallation=file://" + Path("office"), "--headless", "--convert-to", "xls",
              "--outdir", Path("office"), Path("book.xlsx")});

    // LibreOffice keeps the truth values of a binary book as formulas.
    const struct
    {
        const char* file;
        std::string paidType, paid, unpaid;
    } cases[] = {
        {"book.xlsx", "3", "true", "false"},
        {"book.xls", "3", "true", "false"},
        {"office/book.xlsx", "2", "TRUE()", "FALSE()"},
        {"office/book.xls", "2", "TRUE", "FALSE"},
    };
    for (const auto& test : cases)
    {
        const std::string first =
            R"({"name": "My_Sheet", "columns": ["Name", "Amount", "Date", "Paid", "Twice"], "types": [2, 1, 1, )" +
            test.paidType +
            R"(, 2], "firstRow": 0, "firstColumn": 0, "rows": [["Name", "Amount", "Date", "Paid", "Twice"], )"
            R"(["Grüner Tee", "12345.67", "44197", ")" +
            test.paid + R"(", "B2*2"], ["00731", "3", "45413", ")" + test.unpaid + R"(", "B3*2"]]})";
        const std::string second =
            R"({"name": "Data", "columns": ["x"], "types": [0], "firstRow": 0, "firstColumn": 0, "rows": [["x"]]})";
        EXPECT_EQ(Tables(test.file), "{\"tables\": [" + first + ", " + second + "]}\n") << test.file;
    }
}

TEST_F(Workbooks, ReadTheStringFormsAndSharedFormulasOfSpreadsheetML)
{
    Python(R"(
import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
parts = {
 '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
 '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 'xl/workbook.xml': '<workbook %s><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>' % ns,
 'xl/_rels/workbook.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/s.xml"/></Relationships>',
 'xl/sharedStrings.xml': '<sst %s><si><t xml:space="preserve"> plain_x000D_</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>no</t></rPh></si></sst>' % ns,
 'xl/styles.xml': '<styleSheet %s><numFmts count="1"><numFmt numFmtId="170" formatCode="0.000&quot;kg&quot;"/></numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="49"/></cellXfs></styleSheet>' % ns,
 'xl/worksheets/s.xml': '<worksheet %s><sheetData>'
   '<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="s"><v>1</v></c><c t="inlineStr"><is><t>inline</t></is></c></row>'
   '<row r="3"><c r="B3" s="1"><v>2.5</v></c><c r="C3" t="e"><v>#DIV/0!</v></c><c r="D3" t="b"><v>1</v></c><c r="E3" s="2"><v>731</v></c></row>'
   '<row r="4"><c r="B4"><f t="shared" ref="B4:B5" si="0">B3*2+$B$3</f><v>7.5</v></c><c r="C4" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>'
   '<row r="5"><c r="B5"><f t="shared" si="0"/><v>17.5</v></c></row>'
   '<row r="6"><c r="B6"><v>1234567</v></c><c r="C6"><v>0.00001</v></c><c r="D6"><v>3.14159265</v></c><c r="E6"><v>12345.67</v></c></row>'
   '<row r="7"><c r="B7" t="d"><v>2021-01-01T12:00:00</v></c><c r="C7" t="d"><v>soon</v></c></row>'
   '</sheetData></worksheet>' % ns,
}
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for name, text in parts.items():
        z.writestr(name, text)
)",
           {Path("hand.xlsx")});
    EXPECT_EQ(Tables("hand.xlsx", false),
              R"({"tables": [{"name": "S", "columns": ["0", "1", "2", "3"], "types": [2, 2, 2, 0], )"
              R"("firstRow": 1, "firstColumn": 1, "rows": [[" plain\u000d", "rich", "inline", ""], )"
              R"(["2.5", "[error]", "true", "731"], ["B3*2+$B$3", "\"a\"&\"b\"", "", ""], ["B4*2+$B$3", "", "", ""], )"
              R"(["1234567", "1e-05", "3.14159265", "12345.67"], ["44197.5", "soon", "", ""]]}]})"
              "\n");
}

/// Writes books of SpreadsheetML by hand, each a variation of one: its parts, named as other writers name them.
constexpr const char* kWriteVariedBooks = R"py(
import sys, zipfile
folder = sys.argv[1]
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
relations = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
def package(sheets, workbook_ns=ns):
    listed = ''.join('<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i) for i in range(1, len(sheets) + 1))
    rels = ''.join('<Relationship Id="rId%d" Type="%sworksheet" Target="worksheets/s%d.xml"/>' % (i, relations, i) for i in range(1, len(sheets) + 1))
    parts = [
        ('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
        ('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % relations),
        ('xl/workbook.xml', '<workbook %s><workbookPr date1904="1"/><sheets>%s</sheets></workbook>' % (workbook_ns, listed)),
        ('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rels),
        ('xl/sharedStrings.xml', '<sst %s><si><t>one\r\ntwo</t></si><si><t>ABC_x000D_\r\nDEF</t></si><si><t>lone\rCR</t></si></sst>' % ns),
        ('xl/styles.xml', '<styleSheet %s><numFmts count="1"><numFmt numFmtId="164" formatCode="[mm]:ss"/></numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/></cellXfs></styleSheet>' % ns),
    ]
    for i, sheet in enumerate(sheets, 1):
        parts.append(('xl/worksheets/s%d.xml' % i, '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (ns, sheet)))
    return parts
def save(name, parts, rename=lambda part: part):
    with zipfile.ZipFile(folder + '/' + name, 'w') as z:
        for part, text in parts:
            z.writestr(rename(part), text)
cells = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'
         '<c r="D1" t="inlineStr"><is><t>in\r\nline</t></is></c><c r="E1"><f>A1&amp;\r\nB1</f><v>0</v></c></row>'
         '<row r="2"><c r="A2" s="1"><v>0</v></c><c r="B2"><v>5</v></c><c r="C2" t="d"><v>10:10:10</v></c>'
         '<c r="D2" t="d" s="1"><v>2021-01-01</v></c><c r="E2" t="d"><v>1900-01-01T06:00</v></c></row>'
         '<row r="3"><c r="A3"><f t="shared" ref="A3:B3" si="0">SUM(F:G)</f><v>0</v></c><c r="B3"><f t="shared" si="0"/><v>0</v></c>'
         '<c r="C3"><f t="shared" ref="C3:C4" si="1">SUM(6:7)+$A$1</f><v>0</v></c><c r="D3"><f t="shared" ref="D3:E3" si="2">CELL("width",B:B)</f><v>0</v></c><c r="E3"><f t="shared" si="2"/><v>0</v></c></row>'
         '<row r="4"><c r="A4" s="2"><v>1.5</v></c><c r="B4" s="3"><v>0.25</v></c><c r="C4"><f t="shared" si="1"/><v>0</v></c>'
         '<c r="D4"><f t="shared" ref="D4:E4" si="3">SUM(Sales[[#This Row],[Q1]])+A1</f><v>0</v></c><c r="E4"><f t="shared" si="3"/><v>0</v></c></row>'
         '<row r="5"><c r="A5"><v>\n 1.5 </v></c><c r="B5"><v>+2</v></c><c r="C5" t="b"><v> 1 </v></c></row>')
save('varied.xlsx', package([cells]))
save('renamed.xlsx', package([cells]), lambda part: part.replace('/', '\\').replace('xl', 'XL'))
save('twice.xlsx', package([cells]) + [('xl/worksheets/s1.xml', '<worksheet %s><sheetData/></worksheet>' % ns)])
save('beta.xlsx', package([cells], 'xmlns="http://schemas.microsoft.com/office/excel/2006/2" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'))
save('broken.xlsx', package([cells, '<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>&bogus;</t></is></c></row>']))
)py";

// What other readers give: line ends as XML delivers them, dates of the 1900 system (an elapsed time, and a time
// of day within its first day, hold the same number in either system), shared formulas moved to each
// cell (the columns that a table's brackets name stay), numbers with the white space and sign that XML Schema
// allows, whichever way the package names its parts.
TEST_F(Workbooks, ReadSpreadsheetMLAsOtherReadersDo)
{
    Python(kWriteVariedBooks, {Path()});
    const std::string table =
        R"j({"name": "S1", "columns": ["0", "1", "2", "3", "4"], "types": [2, 2, 2, 2, 2], "firstRow": 0, )j"
        R"j("firstColumn": 0, "rows": [["one\u000atwo", "ABC\u000d\u000aDEF", "lone\u000aCR", "in\u000aline", )j"
        R"j("A1&\u000aB1"], ["1462", "5", "0.4237268518518518", "44197", "1.25"], ["SUM(F:G)", "SUM(G:H)", )j"
        R"j("SUM(6:7)+$A$1", )j"
        R"j("CELL(\"width\",B:B)", "CELL(\"width\",C:C)"], ["1.5", "0.25", "SUM(7:8)+$A$1", )j"
        R"j("SUM(Sales[[#This Row],[Q1]])+A1", "SUM(Sales[[#This Row],[Q1]])+B1"], )j"
        R"j(["1.5", "2", "true", "", ""]]})j";
    for (const char* file : {"varied.xlsx", "renamed.xlsx"})
        EXPECT_EQ(Tables(file, false), "{\"tables\": [" + table + "]}\n") << file;

    const CCommandResult broken = RunCommand({BinaryPath("rvexport"), "workbook", Path("broken.xlsx")});
    EXPECT_EQ(broken.status, 0);
    EXPECT_THAT(broken.out, HasSubstr(table));
    EXPECT_THAT(broken.err, HasSubstr("broken.xlsx: left out the sheet \"S2\", from where it breaks off: its XML"));

    const struct
    {
        const char* file;
        const char* says;
    } refused[] = {
        {"twice.xlsx", "the package holds the part xl/worksheets/s1.xml twice"},
        {"beta.xlsx", "the workbook is written in the namespace \"http://schemas.microsoft.com/office/excel/2006/2\""},
    };
    for (const auto& test : refused)
    {
        const CCommandResult read = RunCommand({BinaryPath("rvexport"), "workbook", Path(test.file)});
        EXPECT_EQ(read.status, 1) << test.file;
        EXPECT_THAT(read.err, HasSubstr(test.file + std::string(": ") + test.says)) << test.file;
    }
}

// Formats alone, even as far as a sheet's far corner, hold no value: a table spans the cells that do.
TEST_F(Workbooks, EndTheirTablesAtTheLastCellThatHoldsAValue)
{
    Python(R"(
import openpyxl, xlwt, sys
from openpyxl.styles import PatternFill
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'S'
for row in [[None], [None, 1, 'a'], [None, 2, 'b']]:
    sheet.append(row)
for cell in ['A1', 'D3', 'GR5', 'XFD1048576']:
    sheet[cell].fill = PatternFill('solid', fgColor='FFFF00')
book.save(sys.argv[1] + '.xlsx')

book = xlwt.Workbook()
sheet = book.add_sheet('S')
for row, values in [(1, [1, 'a']), (2, [2, 'b'])]:
    for column, value in enumerate(values):
        sheet.write(row, column + 1, value)
yellow = xlwt.easyxf('pattern: pattern solid, fore_colour yellow')
for row, column in [(0, 0), (2, 3), (4, 200), (65535, 255)]:
    sheet.write(row, column, None, yellow)
book.save(sys.argv[1] + '.xls')
)",
           {Path("styled")});
    for (const char* file : {"styled.xlsx", "styled.xls"})
        EXPECT_EQ(Tables(file, false),
                  R"({"tables": [{"name": "S", "columns": ["0", "1"], "types": [1, 2], "firstRow": 1, )"
                  R"("firstColumn": 1, "rows": [["1", "a"], ["2", "b"]]}]})"
                  "\n")
            << file;
}

/// The module's functions, called as an engine calls them.
class WorkbookFunctions : public Workbooks
{
protected:
    template <class Function>
    Function* Get(const char* name) const
    {
        return GetFunction<Function>(m_module.GetHandle(), name);
    }

    CExportModule m_module;
};

TEST_F(WorkbookFunctions, HandOutHandlesAndTextsAsTheCallerAsks)
{
    Python(kWriteBooks, {Path("book")});
    const auto open = Get<decltype(XlsOpenWorkbook)>("XlsOpenWorkbook");
    const auto close = Get<decltype(XlsCloseWorkbook)>("XlsCloseWorkbook");
    const auto tables = Get<decltype(XlsGetTables)>("XlsGetTables");
    const auto lastRow = Get<decltype(XlsGetLastRowIndex)>("XlsGetLastRowIndex");
    const auto content = Get<decltype(XlsGetCellContent)>("XlsGetCellContent");

    std::filesystem::copy_file(Path("book.xlsx"), Path("book.XLSX"));
    const std::int32_t first = open(FromUtf8(Path("book.XLSX")).c_str(), true);
    const std::int32_t second = open(FromUtf8(Path("book.xls")).c_str(), false);
    ASSERT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(open(FromUtf8(Path("book.xlsx")).c_str(), false) > 0 && close(first + 2) == 0, true);
    // The name decides the kind: a workbook in the other format is no workbook.
    std::filesystem::copy_file(Path("book.xls"), Path("renamed.xlsx"));
    EXPECT_EQ(open(FromUtf8(Path("renamed.xlsx")).c_str(), false), -1);

    char16_t buffer[32] = {u'?'};
    const std::int32_t needed = tables(first, nullptr, 0);
    EXPECT_EQ(needed, 14); // "My_Sheet\tData" and its terminator
    EXPECT_EQ(tables(first, buffer, needed - 1), needed);
    EXPECT_EQ(buffer[0], u'?');
    EXPECT_EQ(tables(first, buffer, needed), 0);
    EXPECT_EQ(CStringView(buffer), u"My_Sheet\tData");

    // Tables resolve by their listed names only.
    EXPECT_EQ(lastRow(first, u"My_Sheet"), 3);
    EXPECT_EQ(lastRow(first, u"My Sheet"), -1);
    EXPECT_EQ(lastRow(second, u"My_Sheet"), -1);

    std::int32_t format = -1;
    char16_t formatText[32] = {};
    EXPECT_EQ(content(first, u"My_Sheet", 1, 2, buffer, 32, &format, formatText, 32), 0);
    EXPECT_EQ(CStringView(buffer), u"44197");
    EXPECT_GE(format, 164);
    EXPECT_EQ(CStringView(formatText), u"dd.mm.yyyy");

    EXPECT_EQ(close(first), 0);
    EXPECT_EQ(close(first), -1);
    EXPECT_EQ(tables(first, buffer, 32), -1);
    EXPECT_EQ(close(second), 0);
}

TEST_F(Workbooks, AnswerMinusOneForDamagedAndHostileFiles)
{
    Python(kWriteBooks, {Path("book")});
    Python(R"(
import sys, zipfile
folder = sys.argv[1]
book = open(folder + '/book.xlsx', 'rb').read()
open(folder + '/cut.xlsx', 'wb').write(book[:len(book) // 2])
open(folder + '/cut.xls', 'wb').write(open(folder + '/book.xls', 'rb').read()[:3000])
open(folder + '/text.xls', 'wb').write(b'Name;Amount\n' * 100)
# A sheet that unpacks into far more than any sheet may hold.
with zipfile.ZipFile(folder + '/bomb.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    source = zipfile.ZipFile(folder + '/book.xlsx')
    for name in source.namelist():
        if name != 'xl/worksheets/sheet1.xml':
            z.writestr(name, source.read(name))
    with z.open('xl/worksheets/sheet1.xml', 'w') as sheet:
        sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
        chunk = b' ' * (1 << 24)
        for _ in range(20):
            sheet.write(chunk)
# A cell far beyond the last row.
with zipfile.ZipFile(folder + '/far.xlsx', 'w') as z:
    source = zipfile.ZipFile(folder + '/book.xlsx')
    for name in source.namelist():
        data = source.read(name)
        if name == 'xl/worksheets/sheet1.xml':
            data = data.replace(b'r="A1"', b'r="A99999999"')
        z.writestr(name, data)
)",
           {Path()});
    for (const char* file : {"cut.xlsx", "cut.xls", "text.xls", "bomb.xlsx", "far.xlsx", "missing.xls"})
    {
        const CCommandResult result = RunCommand({BinaryPath("rvexport"), "workbook", Path(file)});
        EXPECT_EQ(result.status, 1) << file;
        EXPECT_THAT(result.err, HasSubstr(file)) << file;
    }
}
} // namespace
