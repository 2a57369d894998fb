/*
 * Checks that a workbook written as XLSX or as binary XLS keeps its content, and that binary books
 * come back from disk as they should. Written books are opened by outside Python readers or by a
 * fresh CBook, so an error shared by writer and reader can't hide in the first case. For reading,
 * small BIFF streams are built byte by byte, wrapped in a compound file and loaded. That path has
 * an order: a BOUNDSHEET record is written first, and its offset is patched in once the sheet's
 * own records begin. Other tests cover limits, merges, formula moves, refusals and bitmaps.
 */
#include "components/spreadsheet/book.h"
#include "components/spreadsheet/formula_text.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

using testing::HasSubstr;

namespace
{
// Gives the tests a sandbox folder for their files, plus a filled sample book. PathOf converts a
// sandbox path to the string type that CBook takes, while the Python scripts and the command get
// the plain std::string from Path.
class SpreadsheetBook : public CSandboxTest
{
protected:
    CString PathOf(const std::string& name) const { return FromUtf8(Path(name)); }

    /// A book with what a report's sheet holds: texts, numbers, formats, a merge, a break and a picture.
    static void Fill(CBook& book)
    {
        // The ampersand is deliberate: it has to be escaped in the XML of an XLSX and must still
        // read back as a single character.
        CSheet& sheet = *book.AddSheet(u"Tea & Co");
        // Fonts and formats are handled by index, so each is looked up again through GetFont or
        // GetFormat before a field is set, and a format names its font by that index.
        const int bold = book.AddFont();
        book.GetFont(bold).bold = true;
        book.GetFont(bold).color = RGB(200, 16, 32);
        const int header = book.AddFormat();
        book.GetFormat(header).font = bold;
        book.GetFormat(header).pattern = FillPattern::Solid;
        book.GetFormat(header).patternForeground = RGB(10, 40, 90);
        book.GetFormat(header).borders[kBorderBottom] = {BorderStyle::Medium, RGB(1, 2, 3)};
        const int money = book.AddFormat();
        book.GetFormat(money).numberFormat = book.AddCustomNumberFormat(u"#,##0.00");
        const int text = book.AddFormat();
        // The text format stands beside a value made of digits: "00731" has to come back as a
        // string with its leading zeros, not as the number 731.
        book.GetFormat(text).numberFormat = kTextNumberFormat;

        sheet.WriteString(0, 0, u"Grüner Tee, 龙井茶", header);
        sheet.WriteString(1, 0, u"00731", text);
        sheet.WriteNumber(1, 1, 12345.67, money);
        sheet.WriteBoolean(1, 2, true);
        // The four numbers are first row, last row, first column and last column, so this is
        // A1:C1. An ASSERT works here because Fill returns void.
        ASSERT_TRUE(sheet.SetMerge({0, 0, 0, 2}));
        sheet.SetHorizontalPageBreak(5);
        sheet.SetColumnWidth(0, 0, 30);
        sheet.SetRowHeight(0, 40);
        // Enough texts that the string table goes on in further records, one of them split inside a string.
        for (int row = 2; row < 2002; ++row)
            sheet.WriteString(
                row, 0, u"Line " + CString(static_cast<std::size_t>(row % 7), u'é') + FromUtf8(std::to_string(row)));
        // The picture is added to the book first, and the id that AddPicture returns is then
        // placed on the sheet. The XLSX script counts one image at the end.
        const CByteArray png = ReadFile(SourcePath("samples/logo.png"));
        sheet.PlacePicture({book.AddPicture(png), 3, 1, 2, 2, 40, 40});
    }

    // Reads the whole file as raw bytes. A file that can't be opened gives an empty array rather
    // than an error, so a wrong path shows up only in what the caller does next.
    static CByteArray ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// Both kinds get the same content from Fill, so the two expected texts differ only in how each
// Python library reports it.
TEST_F(SpreadsheetBook, IsReadBackByOtherProgramsInBothFormats)
{
    CBook xlsx(BookKind::XLSX), xls(BookKind::XLS);
    Fill(xlsx);
    Fill(xls);
    xlsx.Save(PathOf("b.xlsx"));
    xls.Save(PathOf("b.xls"));

    // openpyxl gives colours as hex with an alpha byte in front: RGB(200, 16, 32) becomes
    // FFC81020. The last text is in row index 2001, which is A2002, and 2001 % 7 = 6 gives its six
    // accented letters.
    EXPECT_EQ(Python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).active
a1 = ws['A1']
print(ws.title, a1.value, a1.font.b, a1.font.color.rgb, a1.fill.fgColor.rgb, a1.border.bottom.style)
print(repr(ws['A2'].value), ws['A2'].number_format, ws['B2'].value, ws['B2'].number_format, ws['C2'].value)
print(ws.merged_cells.ranges[0], [b.id for b in ws.row_breaks.brk], ws.column_dimensions['A'].width, ws.row_dimensions[1].height)
print(ws['A2002'].value, ws.max_row, len(ws._images))
)",
                     {Path("b.xlsx")}),
              "Tea & Co Grüner Tee, 龙井茶 True FFC81020 FF0A285A medium\n"
              "'00731' @ 12345.67 #,##0.00 True\n"
              "A1:C1 [5] 30.0 40.0\n"
              "Line éééééé2001 2002 1\n");

    // xlrd reports the stored units: a width of 30 characters is 30 * 256 = 7680, and a height of
    // 40 points is 40 * 20 = 800. Its merged ranges exclude their upper ends, so A1:C1 reads as
    // (0, 1, 0, 3). Cell type 4 is a boolean and border style 2 is medium.
    EXPECT_EQ(Python(R"(
import xlrd, sys
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = book.sheet_by_index(0)
xf = book.xf_list[s.cell_xf_index(0, 0)]
font = book.font_list[xf.font_index]
print(s.name, s.cell_value(0, 0), font.bold, book.colour_map[font.colour_index], book.colour_map[xf.background.pattern_colour_index], xf.border.bottom_line_style)
print(repr(s.cell_value(1, 0)), s.cell_value(1, 1), book.format_map[book.xf_list[s.cell_xf_index(1, 1)].format_key].format_str, s.cell(1, 2).ctype)
print(s.merged_cells, s.horizontal_page_breaks, s.colinfo_map[0].width, s.rowinfo_map[0].height)
print(s.cell_value(2001, 0), s.nrows)
)",
                     {Path("b.xls")}),
              "Tea & Co Grüner Tee, 龙井茶 1 (200, 16, 32) (10, 40, 90) 2\n"
              "'00731' 12345.67 #,##0.00 4\n"
              "[(0, 1, 0, 3)] [(5, 0, 255)] 7680 800\n"
              "Line éééééé2001 2002\n");
}

// NUL, U+FFFE, U+FFFF and half of a surrogate pair are no characters of XML: SpreadsheetML escapes them, and BIFF8
// holds them as they are.
TEST_F(SpreadsheetBook, KeepsCharactersThatXmlCannotHold)
{
    // The first text needs its length of 8 spelled out, as a plain literal would end at the NUL.
    // The lone surrogate is appended as a code unit because a literal can't name it as a
    // character.
    const CString texts[] = {CString(u"nul\0here", 8), u"one\xFFFEtwo\xFFFF", CString(u"half ") + char16_t(0xD800)};
    for (const BookKind kind : {BookKind::XLSX, BookKind::XLS})
    {
        const CString path = PathOf(kind == BookKind::XLSX ? "c.xlsx" : "c.xls");
        CBook book(kind);
        CSheet& sheet = *book.AddSheet(u"S");
        for (int row = 0; row < 3; ++row)
            sheet.WriteString(row, 0, texts[row]);
        book.Save(path);
        // A fresh book does the reading, so the texts compared come from the file and not from the
        // book that wrote them.
        CBook read(kind);
        ASSERT_TRUE(read.Load(path));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(read.GetSheet(0)->ReadString(row, 0), texts[row]) << row;
    }
    // The escapes keep the package well-formed for others.
    EXPECT_EQ(
        Python("import openpyxl, sys; print(openpyxl.load_workbook(sys.argv[1]).active.max_row)", {Path("c.xlsx")}),
        "3\n");
}

// Rows and columns count from zero, so row 65535 with column 255 is the last cell of an XLS sheet,
// and 65536 or 256 is the first one beyond it. The same two numbers together fit in XLSX. The text
// of 32,768 characters is one longer than a cell can hold.
TEST_F(SpreadsheetBook, NamesTheLimitThatContentGoesBeyond)
{
    struct Case
    {
        BookKind kind;
        int row, column;
        std::size_t length;
        const char* message; ///< empty when it fits
    };
    for (const Case& example : {
             Case{BookKind::XLS, 65535, 255, 10, ""},
             Case{BookKind::XLS, 65536, 0, 10, "only 65,536 rows"},
             Case{BookKind::XLS, 0, 256, 10, "only 256 columns"},
             Case{BookKind::XLSX, 65536, 256, 10, ""},
             Case{BookKind::XLSX, 1048576, 0, 10, "only 1,048,576 rows"},
             Case{BookKind::XLSX, 0, 0, 32768, "can hold only 32,767"},
         })
    {
        // Each case gets its own book, so nothing written by an earlier one can affect the
        // outcome.
        CBook book(example.kind);
        CSheet& sheet = *book.AddSheet(u"S");
        const auto write = [&] { sheet.WriteString(example.row, example.column, CString(example.length, u'x')); };
        // An empty message is recognised by its first character being the terminating zero.
        if (*example.message == 0)
            EXPECT_NO_THROW(write()) << example.row << "," << example.column;
        else
        {
            try
            {
                write();
                // Reached only if the write went through. ADD_FAILURE records the failure and the
                // loop goes on to the remaining cases.
                ADD_FAILURE() << "no failure for " << example.message;
            }
            catch (const CException& failure)
            {
                EXPECT_THAT(failure.what(), HasSubstr(example.message));
            }
        }
    }
    // Negative places are refused without a word.
    CBook book(BookKind::XLS);
    // Unlike a place beyond the upper limits, a negative row makes the write return false instead
    // of throwing.
    EXPECT_FALSE(book.AddSheet(u"S")->WriteNumber(-1, 0, 1));
}

TEST_F(SpreadsheetBook, NeverLetsMergedRangesOverlap)
{
    CBook book(BookKind::XLSX);
    CSheet& sheet = *book.AddSheet(u"S");
    // Rows 2 to 5 and columns 2 to 5. The ranges tried next lie inside it, enclose it, cut its
    // corner, share just the cell (5, 5), or equal it. The last, {7, 7, 7, 7}, overlaps nothing
    // but is a single cell, which is refused as well.
    ASSERT_TRUE(sheet.SetMerge({2, 5, 2, 5}));
    for (const CMergedRange& range : {CMergedRange{3, 4, 3, 4}, CMergedRange{0, 9, 0, 9}, CMergedRange{4, 7, 0, 3},
                                      CMergedRange{5, 6, 5, 6}, CMergedRange{2, 5, 2, 5}, CMergedRange{7, 7, 7, 7}})
        EXPECT_FALSE(sheet.SetMerge(range)) << range.firstRow << "," << range.firstColumn;
    // Row 6 begins right below the first range, so neighbours that touch without sharing a cell
    // are accepted.
    EXPECT_TRUE(sheet.SetMerge({6, 6, 0, 9}));
    // The lookup works from a cell in the middle of the range, not only from its top left corner.
    EXPECT_EQ(sheet.FindMerge(4, 3)->firstRow, 2);
    EXPECT_EQ(sheet.FindMerge(1, 1), nullptr);
}

// A new format is added for each of 5000 rows, all with the same content. The saved file must hold
// two cell styles: the default one and the one with the thin top border.
TEST_F(SpreadsheetBook, StoresEqualFormatsOnce)
{
    CBook book(BookKind::XLSX);
    CSheet& sheet = *book.AddSheet(u"S");
    for (int row = 0; row < 5000; ++row)
    {
        const int format = book.AddFormat();
        book.GetFormat(format).borders[kBorderTop] = {BorderStyle::Thin, kBlack};
        sheet.WriteNumber(row, 0, row, format);
    }
    book.Save(PathOf("f.xlsx"));
    EXPECT_EQ(
        Python("import openpyxl, sys; print(len(openpyxl.load_workbook(sys.argv[1])._cell_styles))", {Path("f.xlsx")}),
        "2\n");
}

TEST(SharedFormulas, MoveTheirRelativeReferences)
{
    struct Case
    {
        const char* formula;
        int rows, columns;
        const char* moved;
    };
    // Parts marked with $ stay and the others move: two rows down and one column right turn B3
    // into C5, but C$2 into D$2. Text in quotes, sheet names, function names such as LOG10 and
    // names such as Tax_2019 stay as they are, though they look like references. A move off the
    // sheet's edge gives #REF!. Whole columns ignore the row shift and whole rows the column
    // shift.
    for (const Case& example : {
             Case{"A1*2", 1, 0, "A2*2"},
             Case{"SUM($A$1:B3)+C$2", 2, 1, "SUM($A$1:C5)+D$2"},
             Case{"LOG10(A1)&\"B2\"", 0, 1, "LOG10(B1)&\"B2\""},
             Case{"'My B1'!B1+Tax_2019+TaxRate", 1, 1, "'My B1'!C2+Tax_2019+TaxRate"},
             Case{"A1", -1, 0, "#REF!"},
             Case{"SUM(F:G)", 0, 1, "SUM(G:H)"},
             Case{"SUM(6:7)+SUM($6:7)", 1, 0, "SUM(7:8)+SUM($6:8)"},
             Case{"CELL(\"width\",B:B)+SUM($B:C)", 5, 2, "CELL(\"width\",D:D)+SUM($B:E)"},
             Case{"SUM(A:B)", 0, -1, "SUM(#REF!)"},
         })
        EXPECT_EQ(MoveFormula(example.formula, example.rows, example.columns, 1048576, 16384), example.moved)
            << example.formula;
}
} // namespace

namespace
{
/// A workbook stream put together record by record, as other programs write them.
class CBiffStream
{
public:
    // Writes the type, the length and then the data. The length field has 16 bits, so the data
    // must be shorter than 65,536 bytes. Returning the stream lets calls be chained.
    CBiffStream& Record(std::uint16_t type, const std::vector<std::uint8_t>& data)
    {
        Put16(m_bytes, type);
        Put16(m_bytes, static_cast<std::uint16_t>(data.size()));
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        return *this;
    }
    // This is also the offset at which the next record will begin, so callers take it just before
    // writing a record they want to find again.
    std::size_t Size() const { return m_bytes.size(); }

    /// The sheet that the BOUNDSHEET record at that place names begins here.
    void StartSheet(std::size_t boundSheetRecord)
    {
        // Must be called after the BOUNDSHEET record is written and right before the sheet's first
        // record. The 4 skips that record's type and length; the next four bytes are the sheet's
        // offset, lowest byte first.
        const auto offset = static_cast<std::uint32_t>(Size());
        for (int shift = 0; shift < 4; ++shift)
            m_bytes[boundSheetRecord + 4 + static_cast<std::size_t>(shift)] =
                static_cast<std::uint8_t>(offset >> (8 * shift));
    }

    // Appends the low 16 bits, lowest byte first, as BIFF stores its numbers. Higher bits are
    // dropped, which Put32 relies on for its second half.
    static void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        Put16(out, value & 0xFFFF);
        Put16(out, value >> 16);
    }

    /// Writes the stream into a compound file under the name that the version gives it.
    void Save(const std::string& path, const char* streamName = "Workbook") const
    {
        gsf_init();
        GsfOutput* output = gsf_output_stdio_new(path.c_str(), nullptr);
        GsfOutfile* compound = gsf_outfile_msole_new(output);
        // The compound file keeps its own reference to the output, so this one can be given up at
        // once.
        g_object_unref(output);
        GsfOutput* stream = gsf_outfile_new_child(compound, streamName, FALSE);
        gsf_output_write(stream, m_bytes.size(), m_bytes.data());
        // The child stream has to be closed before its container, as closing the container is what
        // completes the compound file on disk.
        gsf_output_close(stream);
        g_object_unref(stream);
        gsf_output_close(GSF_OUTPUT(compound));
        g_object_unref(compound);
    }

private:
    CByteArray m_bytes;
};

// The data of a BOF record: the version (0x0600 for BIFF8), then the kind of substream, 0x0005 for
// the workbook's globals and 0x0010 for a worksheet. Zeros fill it up to 16 bytes.
std::vector<std::uint8_t> Bof(std::uint16_t version, std::uint16_t substream)
{
    std::vector<std::uint8_t> data;
    CBiffStream::Put16(data, version);
    CBiffStream::Put16(data, substream);
    data.resize(16, 0);
    return data;
}

/// One sheet, "Data": a string that goes on in a CONTINUE record in wide characters, numbers in RK and MULRK
/// form, and a formula that two cells share.
CBiffStream MakeBiffBook(bool encrypted)
{
    CBiffStream stream;
    stream.Record(0x0809, Bof(0x0600, 0x0005));
    // A FILEPASS record marks the book as encrypted. The records after it stay in plain form,
    // since a book with this mark is expected to be refused before they matter.
    if (encrypted)
        stream.Record(0x002F, {1, 0, 1, 0});
    // The cells below use format index 15, so sixteen XF records must exist.
    for (int xf = 0; xf < 16; ++xf)
        stream.Record(0x00E0, std::vector<std::uint8_t>(20, 0));
    // Four bytes for the sheet's offset, left zero until StartSheet fills them in, two bytes of
    // flags, the name's length, and a zero saying that the name has one byte per character.
    std::vector<std::uint8_t> sheet = {0, 0, 0, 0, 0, 0, 4, 0};
    sheet.insert(sheet.end(), {'D', 'a', 't', 'a'});
    const std::size_t sheetRecord = stream.Size();
    stream.Record(0x0085, sheet);
    // "Tee: 龙井" with its first five characters in one byte each, the rest in the next record.
    std::vector<std::uint8_t> strings;
    // The total count of strings and the count of distinct ones, then the string's length of 7.
    // That length covers both records: five characters here and two in the next. The zero after it
    // means one byte per character.
    CBiffStream::Put32(strings, 1);
    CBiffStream::Put32(strings, 1);
    CBiffStream::Put16(strings, 7);
    strings.push_back(0);
    strings.insert(strings.end(), {'T', 'e', 'e', ':', ' '});
    stream.Record(0x00FC, strings);
    // A string that goes on in a CONTINUE record starts there with a new flag byte. The 1 switches
    // to two bytes per character, so a reader that kept the first flag would get four wrong
    // characters.
    std::vector<std::uint8_t> rest = {1};
    CBiffStream::Put16(rest, 0x9F99);
    CBiffStream::Put16(rest, 0x4E95);
    stream.Record(0x003C, rest);
    stream.Record(0x000A, {});

    stream.StartSheet(sheetRecord);
    stream.Record(0x0809, Bof(0x0600, 0x0010));
    // Row 0, column 0, format 15 and index 0 into the string table.
    stream.Record(0x00FD, {0, 0, 0, 0, 15, 0, 0, 0, 0, 0});
    // 12.34 as an RK number of hundredths, and 7 and -2 as integers in one MULRK.
    std::vector<std::uint8_t> rk = {1, 0, 0, 0, 15, 0};
    // The two lowest bits of an RK number are flags: 1 means divided by 100, 2 means an integer.
    // With both set, 1234 << 2 | 3 stands for 1234 / 100 = 12.34.
    CBiffStream::Put32(rk, 1234 << 2 | 3);
    stream.Record(0x027E, rk);
    std::vector<std::uint8_t> mulrk = {2, 0, 0, 0};
    for (const int value : {7, -2})
    {
        CBiffStream::Put16(mulrk, 15);
        // Multiplying by 4 makes room for the flag bits without shifting a negative number. For -2
        // this gives 0xFFFFFFFA, and a reader must shift it back with its sign to get -2.
        CBiffStream::Put32(mulrk, static_cast<std::uint32_t>(value * 4) | 2);
    }
    // A MULRK record ends with its last column, here 1, after starting with its row and first
    // column.
    CBiffStream::Put16(mulrk, 1);
    stream.Record(0x00BD, mulrk);
    // B4 and B5 share "A3*2"; each cell holds only the place of the formula's first cell.
    for (int row = 3; row <= 4; ++row)
    {
        std::vector<std::uint8_t> formula;
        CBiffStream::Put16(formula, static_cast<std::uint32_t>(row));
        CBiffStream::Put16(formula, 1);
        CBiffStream::Put16(formula, 15);
        // The stored result is the double 14, followed by six bytes of flags and reserved space.
        // The five bytes of tokens are a ptgExp that points to row 3, column 1, where the shared
        // formula begins.
        formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0x2C, 0x40, 0, 0, 0, 0, 0, 0, 5, 0, 0x01, 3, 0, 1, 0});
        stream.Record(0x0006, formula);
        // The shared formula has to follow the FORMULA record of its first cell. Its offsets are
        // relative to the cell that uses it, so B4 gets A3 and B5 gets A4 from the same tokens.
        if (row == 3)
            // ptgRefN one row up and one column left, then 2, then ptgMul.
            stream.Record(0x04BC, {3, 0, 4, 0, 1, 1, 0, 0, 9, 0, 0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0x1E, 2, 0, 0x05});
    }
    stream.Record(0x000A, {});
    return stream;
}
} // namespace

TEST_F(SpreadsheetBook, ReadsBinaryBooksRecordByRecord)
{
    MakeBiffBook(false).Save(Path("b.xls"));
    CBook book(BookKind::XLS);
    ASSERT_TRUE(book.Load(PathOf("b.xls")));
    const CSheet& sheet = *book.GetSheet(0);
    EXPECT_EQ(sheet.GetName(), u"Data");
    EXPECT_EQ(sheet.ReadString(0, 0), u"Tee: 龙井");
    EXPECT_EQ(sheet.ReadNumber(1, 0), 12.34);
    EXPECT_EQ(sheet.ReadNumber(2, 0), 7);
    EXPECT_EQ(sheet.ReadNumber(2, 1), -2);
    EXPECT_EQ(sheet.ReadFormula(3, 1), u"A3*2");
    EXPECT_EQ(sheet.ReadFormula(4, 1), u"A4*2");
    // A4 holds nothing, so 14 can only be the result stored in the record; the formula isn't
    // calculated on loading.
    EXPECT_EQ(sheet.ReadNumber(4, 1), 14);
}

/// A formula record: its cell, a number as its result (or, with `isText`, a text that a STRING record gives), its
/// tokens.
std::vector<std::uint8_t> FormulaRecord(int row, int column, bool isText, const std::vector<std::uint8_t>& tokens)
{
    std::vector<std::uint8_t> formula;
    CBiffStream::Put16(formula, static_cast<std::uint32_t>(row));
    CBiffStream::Put16(formula, static_cast<std::uint32_t>(column));
    CBiffStream::Put16(formula, 15);
    // 0xFFFF in the last two of the eight result bytes says that this is no number, and the zero
    // in the first byte says that a text follows in a STRING record.
    if (isText)
        formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
    else
        formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0x45, 0x40}); // 42
    formula.insert(formula.end(), {0, 0, 0, 0, 0, 0});
    CBiffStream::Put16(formula, static_cast<std::uint32_t>(tokens.size()));
    formula.insert(formula.end(), tokens.begin(), tokens.end());
    return formula;
}

/// What writers of BIFF8 do that the first one did not: the stream named "Book", the 1904 date system, FORMULA
/// under its old id, a formula's text result going on in a CONTINUE record, a formula over whole columns that
/// two cells share, and two records that are cut short.
CBiffStream MakeVariedBiffBook()
{
    CBiffStream stream;
    stream.Record(0x0809, Bof(0x0600, 0x0005));
    // Turns on the 1904 date system for the book.
    stream.Record(0x0022, {1, 0});
    for (int xf = 0; xf < 16; ++xf)
        stream.Record(0x00E0, std::vector<std::uint8_t>(20, 0));
    std::vector<std::uint8_t> date(20, 0);
    // Bytes 2 and 3 of an XF record hold the number format. This record comes after sixteen
    // others, so the date cell refers to it as index 16.
    date[2] = 14; // the built-in date format
    stream.Record(0x00E0, date);
    const std::size_t sheetRecord = stream.Size();
    stream.Record(0x0085, {0, 0, 0, 0, 0, 0, 4, 0, 'D', 'a', 't', 'a'});
    stream.Record(0x000A, {});
    stream.StartSheet(sheetRecord);

    stream.Record(0x0809, Bof(0x0600, 0x0010));
    // The first day of 1904 as a date, and 5 as a plain number.
    stream.Record(0x0203, {0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The same kind of record with the plain format 15 and the double 5, to show that the date
    // system shifts only cells formatted as dates.
    stream.Record(0x0203, {0, 0, 1, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x40});
    // The tokens are in postfix order: the integers 6 and 7, then the multiplication.
    stream.Record(0x0406, FormulaRecord(1, 0, false, {0x1E, 6, 0, 0x1E, 7, 0, 0x05}));
    stream.Record(0x0006, FormulaRecord(2, 0, true, {0x17, 1, 0, 'x'}));
    // The length of 6 counts the whole text, but only "abc" is here. The next record brings "def"
    // in two bytes per character after a flag byte of its own.
    stream.Record(0x0207, {6, 0, 0, 'a', 'b', 'c'});
    stream.Record(0x003C, {1, 'd', 0, 'e', 0, 'f', 0});
    // B4 and C4 share SUM(F:G): columns four and five to the right, every row.
    stream.Record(0x0006, FormulaRecord(3, 1, false, {0x01, 3, 0, 1, 0}));
    // The column offsets 4 and 5 carry the flag 0x4000 for a relative column, while the rows 0 to
    // 0xFFFF are absolute. From column B that gives F and G, from column C it gives G and H. The
    // last four tokens are the short form of SUM with one argument.
    stream.Record(0x04BC, {3, 0, 3, 0, 1, 2, 0, 2, 13, 0, 0x2D, 0, 0, 0xFF, 0xFF, 4, 0x40, 5, 0x40, 0x19, 0x10, 0, 0});
    stream.Record(0x0006, FormulaRecord(3, 2, false, {0x01, 3, 0, 1, 0}));
    // Ends after the format index, with the eight bytes of the number left out. The whole RK
    // record after it shows that reading goes on past a damaged record, before the cut string cell
    // in row 6.
    stream.Record(0x0203, {4, 0, 0, 0, 15, 0});
    stream.Record(0x027E, {5, 0, 0, 0, 15, 0, 9 << 2 | 2, 0, 0, 0});
    stream.Record(0x00FD, {6, 0, 0, 0});
    stream.Record(0x000A, {});
    return stream;
}

TEST_F(SpreadsheetBook, ReadsBinaryBooksAsTheirWritersVary)
{
    MakeVariedBiffBook().Save(Path("varied.xls"), "Book");
    CBook book(BookKind::XLS);
    ASSERT_TRUE(book.Load(PathOf("varied.xls"))) << ToUtf8(book.GetLoadReport().refusal);
    const CSheet& sheet = *book.GetSheet(0);
    // The stored value is 0, the first day of 1904, and the two date systems lie 1462 days apart.
    EXPECT_EQ(sheet.ReadNumber(0, 0), 1462); // the same day in the 1900 system
    EXPECT_EQ(sheet.ReadNumber(0, 1), 5);
    EXPECT_EQ(sheet.ReadFormula(1, 0), u"6*7");
    EXPECT_EQ(sheet.ReadString(2, 0), u"abcdef");
    EXPECT_EQ(sheet.ReadFormula(3, 1), u"SUM(F:G)");
    EXPECT_EQ(sheet.ReadFormula(3, 2), u"SUM(G:H)");
    EXPECT_EQ(sheet.ReadNumber(5, 0), 9);
    // Both cut records belong to one sheet, so they are told as a single omission that names the
    // first and counts the two.
    ASSERT_EQ(book.GetLoadReport().omissions.size(), 1U);
    EXPECT_THAT(ToUtf8(book.GetLoadReport().omissions[0]), HasSubstr("the sheet \"Data\": record 0x0203 at offset"));
    EXPECT_THAT(ToUtf8(book.GetLoadReport().omissions[0]), HasSubstr("; 2 records in all could not be read"));

    // What was left out is said beside the tables, which are still read.
    const CCommandResult read = RunCommand({BinaryPath("rvexport"), "workbook", Path("varied.xls")});
    // Omissions go to the error output but don't make the command fail. Only a book of which
    // nothing can be read ends with status 1.
    EXPECT_EQ(read.status, 0);
    EXPECT_THAT(read.err, HasSubstr("varied.xls: left out the sheet \"Data\": record 0x0203 at offset"));
}

TEST_F(SpreadsheetBook, RefusesOlderAndEncryptedBooksSayingWhy)
{
    MakeBiffBook(true).Save(Path("encrypted.xls"));
    CBiffStream old;
    old.Record(0x0809, Bof(0x0500, 0x0005)).Record(0x000A, {});
    // The version in the BOF record decides the refusal, not the stream's name: "Book" was
    // accepted above with a BIFF8 stream inside.
    old.Save(Path("version5.xls"), "Book");
    // BIFF3 is a stream of its own, in no compound file.
    std::ofstream(Path("version3.xls"), std::ios::binary).write("\x09\x02\x06\x00\x00\x00\x10\x00\x00\x00", 10);
    // An encrypted XLSX is a compound file and not a ZIP package. The stream's name is what marks
    // it here, so its content can be any few bytes.
    CBiffStream package;
    package.Record(0, {1, 2, 3});
    package.Save(Path("protected.xlsx"), "EncryptedPackage");
    // Its one sheet begins with no BOF record: nothing of the book is left.
    CBiffStream lost;
    lost.Record(0x0809, Bof(0x0600, 0x0005));
    const std::size_t sheet = lost.Size();
    lost.Record(0x0085, {0, 0, 0, 0, 0, 0, 1, 0, 'S'}).Record(0x000A, {});
    // The offset leads to an end record where a BOF record is expected. As this is the book's only
    // sheet, the load is refused instead of reporting an omission.
    lost.StartSheet(sheet);
    lost.Record(0x000A, {});
    lost.Save(Path("lost.xls"));
    std::filesystem::create_directory(Path("folder.xlsx"));
    const struct
    {
        const char* file;
        const char* says;
    } cases[] = {
        {"encrypted.xls", "the workbook is encrypted; it cannot be read without its password."},
        {"protected.xlsx", "the workbook is encrypted; it cannot be read without its password."},
        {"version5.xls", "a BIFF5 or BIFF7 workbook; only BIFF8 workbooks"},
        {"version3.xls", "a BIFF3 workbook; only BIFF8 workbooks"},
        {"missing.xls", "the file does not exist."},
        {"folder.xlsx", "it is a folder, not a file."},
        {"lost.xls", "nothing of it can be read; left out the sheet \"S\", from there on: its records, at offset"},
    };
    // "missing.xls" is never created, which is its case. Each message has to follow directly after
    // the file's name and a colon.
    for (const auto& test : cases)
    {
        const CCommandResult read = RunCommand({BinaryPath("rvexport"), "workbook", Path(test.file)});
        EXPECT_EQ(read.status, 1) << test.file;
        EXPECT_THAT(read.err, HasSubstr(test.file + std::string(": ") + test.says)) << test.file;
    }
}

TEST_F(SpreadsheetBook, TurnsBitmapsIntoPicturesThatWorkbooksHold)
{
    // Two bitmaps of 3 by 2 pixels, one in true colour and one with a palette. The one pixel of
    // another colour, at the right end of the top row, would reveal rows or columns in the wrong
    // order.
    Python(R"(
import sys
from PIL import Image
picture = Image.new('RGB', (3, 2), (10, 20, 30))
picture.putpixel((2, 0), (200, 100, 50))
picture.save(sys.argv[1] + '/true.bmp')
picture.convert('P').save(sys.argv[1] + '/palette.bmp')
)",
           {Path()});
    CBook book(BookKind::XLSX);
    CSheet& sheet = *book.AddSheet(u"S");
    for (const char* file : {"true.bmp", "palette.bmp"})
    {
        const int id = book.AddPicture(ReadFile(Path(file)));
        ASSERT_GE(id, 0) << file;
        sheet.PlacePicture({id, 0, 0, 0, 0, 3, 2});
    }
    // The right signature with too few bytes after it is refused with -1, and the book can still
    // be saved with the two pictures it has.
    EXPECT_EQ(book.AddPicture(CByteArray{'B', 'M', 1, 2, 3}), -1);
    book.Save(PathOf("p.xlsx"));
    // Each picture is compared with its own bitmap after both are turned into RGB, so the palette
    // one is measured by the colours it really holds. The images are numbered in the order in
    // which they were added.
    EXPECT_EQ(Python(R"(
import io, sys, zipfile
from PIL import Image
book = zipfile.ZipFile(sys.argv[1] + '/p.xlsx')
for name, bitmap in (('xl/media/image1.png', 'true.bmp'), ('xl/media/image2.png', 'palette.bmp')):
    picture = Image.open(io.BytesIO(book.read(name)))
    same = picture.convert('RGB').tobytes() == Image.open(sys.argv[1] + '/' + bitmap).convert('RGB').tobytes()
    print(picture.format, picture.size, same)
)",
                     {Path()}),
              "PNG (3, 2) True\nPNG (3, 2) True\n");
}
