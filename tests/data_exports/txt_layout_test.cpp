/*
 * Exports reports as layout text and checks the files, the outcome and the calls that reach the
 * text device. Tests that call MakeExporter put a recorder in the device's place: it logs each
 * call in the fixture's list and writes one predictable line for a page, whose metafile the
 * fixture's constructor has put on disk. Tests that call UseFormat choose the format by its name
 * and check text drawn from report objects. The list outlasts a single exporter, so a test that
 * makes several must clear it or look only at its end.
 */
#include "api/report_objects.h"
#include "data_exports/text/txt_exporter.h"
#include "engine/host/export_module.h"
#include "platform/files.h"
#include "platform/page_names.h"
#include "platform/text.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
/// Writes a page as one line, "page N", behind the byte-order mark of its emulation, into a file of its own.
class CRecordingTextDevice final : public CTextDevice
{
public:
    // The list is held by reference and must outlive the recording. Pages count from 1, so a
    // failing page of 0 lets every page succeed.
    explicit CRecordingTextDevice(Strings& calls, int failingPage) : m_calls(calls), m_nFailingPage(failingPage) {}

    void Open(HWND, int language) override
    {
        m_calls.push_back("open " + std::to_string(language));
        m_bOpen = true;
    }
    void Close() override
    {
        m_calls.push_back("close");
        m_bOpen = false;
    }
    bool IsOpen() const override { return m_bOpen; }
    // An option is both logged and kept, because RenderPage takes the file name and the emulation
    // from the map. A later value replaces the earlier one, which lets the exporter name a new
    // file before each page.
    void SetOption(CStringView key, CStringView value) override
    {
        m_calls.push_back(ToUtf8(key) + "=" + ToUtf8(value));
        m_mapOptions[CString(key)] = value;
    }

    // Writes the page's file first and then its name into the stream, where GetFileName finds it.
    // A failing page returns before either, so it leaves no file and no name behind.
    int RenderPage(HENHMETAFILE page, IStream& stream) override
    {
        // The byte count shows that the whole metafile arrived, 128 for the one made below. A page
        // drawn while the device is closed gets a different entry, so a test can find it in the
        // list.
        m_calls.push_back(std::string(m_bOpen ? "render " : "render without a job ") +
                          std::to_string(page->bytes.size()));
        // The count also rises for a page that fails, and neither Open nor Close resets it: pages
        // are numbered over the life of the device.
        if (++m_nPage == m_nFailingPage)
            return 7;
        // From the second page on, the number is appended even if the option was set anew for that
        // page: r.txt becomes r.txt.2. The caller therefore has to ask for the name instead of
        // relying on the one it set.
        const CString file = m_nPage == 1 ? m_mapOptions[u"TTY.DefaultFilename"]
                                          : Format(u"%s.%d", m_mapOptions[u"TTY.DefaultFilename"], m_nPage);
        const std::string mark = m_mapOptions[u"TTY.Emulation"] == u"PlainTextUNICODE" ? "\xFF\xFE"
                                 : m_mapOptions[u"TTY.Emulation"] == u"PlainTextUTF8"  ? "\xEF\xBB\xBF"
                                                                                       : "";
        const std::string line = "page " + std::to_string(m_nPage) + "\r\n";
        const CString wide = FromUtf8(line);
        // The length of the mark tells the encoding: two bytes mean UTF-16, so the wide line
        // follows; with three or none the line goes out as it is.
        WriteWholeFile(file, {AsBytes(mark), mark.size() == 2 ? AsBytes(wide) : AsBytes(line)});
        const std::string name = ToUtf8(file);
        stream.Write(name.data(), static_cast<ULONG>(name.size()), nullptr);
        return 0;
    }

    // RenderPage leaves the stream at its end, so it is rewound before reading. All it holds, up
    // to 1024 bytes, is taken as one name, so each page needs a stream of its own.
    int GetFileName(IStream& stream, CString& fileName) override
    {
        std::string name(1024, '\0');
        ULONG read = 0;
        stream.Seek(0, STREAM_SEEK_SET, nullptr);
        stream.Read(name.data(), static_cast<ULONG>(name.size()), &read);
        fileName = FromUtf8(name.substr(0, read));
        return 0;
    }

private:
    Strings& m_calls;
    int m_nFailingPage;
    int m_nPage = 0;
    bool m_bOpen = false;
    std::map<CString, CString> m_mapOptions;
};

/// The smallest enhanced metafile: its header, made on an A4 device at 100 dpi, and the end record.
std::string MetafileBytes()
{
    // A header of 108 bytes and an end record of 20 make the 128 that the expected "render 128"
    // entries name.
    std::string bytes(108 + 20, '\0');
    const auto put = [&](std::size_t offset, std::uint32_t value)
    {
        // Lowest byte first, as the format stores its numbers: 827 is 0x33B and becomes 3B 03 00
        // 00.
        for (int index = 0; index < 4; ++index)
            bytes[offset + index] = static_cast<char>(value >> (8 * index));
    };
    put(0, 1);
    put(4, 108);
    put(40, 0x464D4520);
    put(44, 0x10000);
    // The header repeats the size of the whole file and the number of its records, so both must
    // change if a record is added.
    put(48, static_cast<std::uint32_t>(bytes.size()));
    put(52, 2);
    // Pixels first, then millimetres: 827 / 210 * 25.4 gives about 100 dots to the inch.
    put(72, 827);
    put(76, 1169);
    put(80, 210);
    put(84, 297);
    put(108, 14);
    put(112, 20);
    return bytes;
}

class TXTLayoutExport : public CExportTest
{
protected:
    TXTLayoutExport() { Write("page.emf", MetafileBytes()); }

    // Replaces the exporter with one whose device is the recorder. The factory captures the
    // fixture, so each device it makes logs into the same list, behind the calls of earlier ones.
    void MakeExporter(int failingPage = 0)
    {
        m_pExporter = MakeCom<CExportTypeTXT>(
            1, [this, failingPage] { return std::make_unique<CRecordingTextDevice>(m_listCalls, failingPage); });
        m_pExporter->SetOption(RVXEXPORT_OPTION_HLIBRARY, reinterpret_cast<std::intptr_t>(GetEngineResources()));
    }

    // Appends one line of JSON for each page to a report that has none. The pages are alike, so
    // only the recorder's own count tells them apart.
    static std::string Report(int pages)
    {
        const std::string page = R"({"Page": {"Engine": {"Metafile": "page.emf"}}})"
                                 "\n";
        std::string report = ReportJson({});
        for (int number = 0; number < pages; ++number)
            report += page;
        return report;
    }

    Strings m_listCalls;
};

TEST_F(TXTLayoutExport, JoinsThePagesIntoTheFirstPagesFile)
{
    MakeExporter();
    const CExportOutcome outcome = Export(Report(3), "r.txt", {{"Export.ShowResult", "0"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    EXPECT_THAT(List("out"), ElementsAre("r.txt"));
    // The utf-16 codec drops only the mark at the start of the file. One kept from a later page
    // would stay in the text as a character and break the comparison.
    EXPECT_EQ(Python("import sys; print(open(sys.argv[1], encoding='utf-16', newline='').read(), end='')",
                     {Path("out/r.txt")}),
              "page 1\r\npage 2\r\npage 3\r\n")
        << "a mark only at the start";
    const std::string target = Path("out/r.txt");
    // The pages go to temporary files, never to names beside the result, and the first too: an earlier r.txt stays
    // until the last page is in.
    const auto temporary = [](const std::string& key)
    { return testing::MatchesRegex(key + "=(FILE:)?.*/tmp.rvex[^/]*\\.txt"); };
    // One open and one close enclose all pages. The settings of the job come once, before the
    // first page; the destination and file name come again before each render, so no page
    // overwrites another.
    EXPECT_THAT(m_listCalls,
                ElementsAre("open 0", "TTY.Destination=FILE:" + target, "TTY.Emulation=PlainTextUNICODE",
                            "TTY.DefaultFilename=" + target, "TTY.CodePage=1252", temporary("TTY.Destination"),
                            temporary("TTY.DefaultFilename"), "render 128", temporary("TTY.Destination"),
                            temporary("TTY.DefaultFilename"), "render 128", temporary("TTY.Destination"),
                            temporary("TTY.DefaultFilename"), "render 128", "close"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
    EXPECT_THAT(m_listProgress, Not(testing::Contains("ready")));
}

TEST_F(TXTLayoutExport, KeepsAFileForEachPageOrFailsThePage)
{
    MakeExporter();
    const CExportOutcome outcome = Export(Report(2), "r.txt", {{"Export.AllInOneFile", "0"}, {"TXT.Charset", "UTF8"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt", "r.txt.2"));
    EXPECT_EQ(Read("out/r.txt.2"), "\xEF\xBB\xBFpage 2\r\n");

    // The list still holds the calls of the first export, so only its last entry is checked: the
    // device must be closed even though page 2 failed.
    MakeExporter(2);
    EXPECT_THAT(Export(Report(3), "r.txt", {{"Export.SendAsMail", "1"}}), FailsWith(ExportError::StepFailed));
    EXPECT_EQ(m_listCalls.back(), "close");
}

TEST_F(TXTLayoutExport, LeavesTheJoinedFileOfAnEarlierExportAsItWasWhenALaterPageFails)
{
    MakeExporter();
    ASSERT_THAT(Export(Report(3), "r.txt", {{"Export.ShowResult", "0"}}), Succeeds());
    // Read before the second export, which writes to the same path and fails at page 2, when its
    // first page is already drawn.
    const std::string earlier = Read("out/r.txt");
    MakeExporter(2);
    EXPECT_THAT(Export(Report(3), "r.txt", {{"Export.ShowResult", "0"}}), FailsWith(ExportError::StepFailed));
    EXPECT_TRUE(Read("out/r.txt") == earlier) << "the first page of the failed export replaced the earlier file";
    EXPECT_THAT(List("out"), ElementsAre("r.txt"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(TXTLayoutExport, GivesEveryRowALineOfItsOwnWhereRowsAreCloserThanTheLines)
{
    // Six lines to the inch are 4.23 mm apart, more than each pitch here. At 2.5 mm the 30 rows
    // cover 75 mm, room for 17 such lines, so rows placed by height alone would have to share
    // them.
    for (const double pitch : {4.0, 3.0, 2.5})
    {
        SCOPED_TRACE(pitch);
        // Two columns of a table whose rows stand closer than six lines to the inch.
        std::vector<std::string> objects;
        for (int row = 1; row <= 30; ++row)
        {
            const double top = 20 + pitch * row;
            for (const auto& [column, left] : {std::pair{"a", 20.0}, {"b", 80.0}})
            {
                objects.push_back(ObjectJson(1, {left, top, left + 50, top + pitch},
                                             std::string(R"("Paragraph": {"Font": "default", "Text": "r)") +
                                                 std::to_string(row) + column + R"("})",
                                             R"("Visible": true)"));
            }
        }
        UseFormat("TXT_LAYOUT");
        ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.txt", {{"TXT.Charset", "UTF8"}}), Succeeds());
        Strings rows;
        const CString page = FromUtf8(Read("out/r.txt"));
        for (const CStringView line : Split(page, u'\n'))
        {
            const std::string text = ToUtf8(line);
            // Keeps the part from the first r to the last character before the carriage return or
            // form feed. Lines without an r are the blank ones and are skipped.
            if (const std::size_t start = text.find('r'); start != std::string::npos)
                rows.push_back(text.substr(start, text.find_last_not_of("\r\x0C") + 1 - start));
        }
        // Must stop the test on failure, since the loop below indexes 30 rows.
        ASSERT_EQ(rows.size(), 30U) << testing::PrintToString(rows);
        for (int row = 1; row <= 30; ++row)
            EXPECT_THAT(rows[row - 1],
                        testing::MatchesRegex("r" + std::to_string(row) + "a +r" + std::to_string(row) + "b"));
    }
}

// Each text keeps the columns of the characters it draws: a mark over or under a letter takes none, a wide
// character two, and a text longer than the longest line is cut at its end. The cells of a table row share a line
// whatever their fonts.
TEST_F(TXTLayoutExport, KeepsEachTextOnItsLineAndInItsColumns)
{
    // All these texts end at the same right edge, so their last columns must agree however many
    // characters they hold.
    const auto rightAligned = [](const std::string& text, double top)
    {
        return ObjectJson(1, {20, top, 190, top + 6},
                          R"("Paragraph": {"Font": "default", "Alignment": 2, "Text": )" + Quoted(text) + "}",
                          R"("Visible": true)");
    };
    // The cells share top and bottom and differ in font size alone, which must not move them to
    // different lines. The width is a hundred times the distance between the edges: 20 to 60 gives
    // 4000.
    const auto cell = [](const std::string& text, double left, double right, int points)
    {
        const std::string font = "{(0,0,0)," + std::to_string(points) + ",0,0,0,0,400,0,0,0,0,0,0,0,0,Arial}";
        return R"({"Type": 1, "Visible": true, "Width": )" + std::to_string(int(right - left) * 100) +
               R"(, "Standard Properties": {"Rect.SCM": )" + RectJson({left, 100, right, 108}) +
               R"(, "Alignment.Vertical": 6}, "Type Dependent Properties": {"PaintRect.SCM": )" +
               RectJson({left, 100, right, 108}) + R"(, "Paragraph": {"Font": ")" + font + R"(", "Text": )" +
               Quoted(text) + R"(, "Rect.SCM": )" + RectJson({left, 100, right, 108}) + "}}}";
    };
    const std::string row = R"({"InternalType": {"LineType": 1}, "Rect.SCM": )" + RectJson({20, 100, 180, 108}) +
                            R"(, "Cell": [)" + cell("nine", 20, 60, 9) + "," + cell("sixteen", 60, 120, 16) + "," +
                            cell("six", 120, 180, 6) + "]}";
    const std::vector<std::string> objects = {
        TextJson(std::string(70'000, 'x') + "END", {20, 20, 190, 26}),
        rightAligned("Muller", 40),
        rightAligned("Mu\u0308ller", 50),
        rightAligned("\u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27", 60),
        rightAligned("\u8336\u8336", 70),
        ObjectJson(6, {20, 100, 180, 108}, R"("Line": [)" + row + "]"),
    };
    UseFormat("TXT_LAYOUT");
    // Counting characters would not do: the Thai text has seven, but two are marks, so it takes 5
    // columns, and the two ideographs take 4. To end at column 75 they need 70 and 71 blanks
    // before them.
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.txt", {{"TXT.Charset", "UTF8"}}), Succeeds());
    // Each line that holds something, as a terminal shows it: the column where it ends, and its text.
    const std::string shown = Python(R"(
import sys, unicodedata
def columns(text):
    return sum(0 if unicodedata.category(c) in ('Mn', 'Me') else 2 if unicodedata.east_asian_width(c) == 'W' else 1
               for c in text)
for line in open(sys.argv[1], encoding='utf-8-sig', newline='').read().split('\r\n'):
    line = line.rstrip('\x0c')
    if line.strip():
        print(columns(line), line.strip()[:12])
)",
                                     {Path("out/r.txt")});
    EXPECT_EQ(shown, "4096 xxxxxxxxxxxx\n"
                     "75 Muller\n"
                     "75 Mu\u0308ller\n"
                     "75 \u0E01\u0E34\u0E19\u0E02\u0E49\u0E32\u0E27\n"
                     "75 \u8336\u8336\n"
                     "51 nine        \n");
    // Columns follow the cell edges and not the font sizes: widths of 40 and 60 put the second
    // text 16 columns after the first and the third 24 after the second.
    EXPECT_THAT(Read("out/r.txt"), HasSubstr("nine            sixteen                 six"));
}

TEST_F(TXTLayoutExport, WritesItsCharacterSetsInTheCodePagesThatTheTableTextTakes)
{
    const std::string text = "Grüße Кабель";
    // The same text goes through both formats, keyed by the name that UseFormat takes, and must
    // give the same bytes.
    const std::map<std::string, std::string> reports = {
        {"TXT_LAYOUT", ReportJson({PageJson({TextJson(text)})})},
        {"TXT", ReportJson({PageJson({TableJson({{LineType::Body, {text}}})})})},
    };
    // The engine's code page is 1252.
    const std::pair<std::string, std::string> cases[] = {{"ASCII", "Gr\x81\xE1"
                                                                   "e ??????"},
                                                         {"ANSI", "Gr\xFC\xDF"
                                                                  "e ??????"}};
    // The expected literals are split before the e because a hex escape would take it as a further
    // digit. The six Cyrillic letters, absent from both code pages, become six question marks.
    for (const auto& [charset, expected] : cases)
    {
        for (const auto& [kind, report] : reports)
        {
            SCOPED_TRACE(kind + " " + charset);
            UseFormat(kind);
            ASSERT_THAT(Export(report, "r.txt", {{"TXT.Charset", charset}}), Succeeds());
            EXPECT_THAT(Read("out/r.txt"), HasSubstr(expected));
        }
    }
    MakeExporter();
    // Set before the export, this value gives way to the 1252 that the engine passes when the
    // export runs.
    m_pExporter->SetOption(RVXEXPORT_OPTION_CODEPAGE, 1251);
    ASSERT_THAT(Export(Report(1), "r.txt", {{"TXT.Charset", "ANSI"}}), Succeeds());
    EXPECT_THAT(m_listCalls, testing::Contains("TTY.CodePage=1252")) << "the engine's, as it passed it";
}

TEST_F(TXTLayoutExport, TellsTheDeviceTheCharacterSet)
{
    // The names are matched by exact case: "utf8" is not taken for UTF8 and ends up as ANSI.
    const std::pair<std::string, std::string> cases[] = {
        {"ASCII", "PlainTextASCII"}, {"ANSI", "PlainTextANSI"}, {"UTF8", "PlainTextUTF8"}, {"utf8", "PlainTextANSI"}};
    for (const auto& [charset, emulation] : cases)
    {
        // The index below counts from the start of the list: open, destination, then emulation.
        // Calls left from the case before would shift it.
        m_listCalls.clear();
        MakeExporter();
        ASSERT_THAT(Export(Report(1), "r.txt", {{"TXT.Charset", charset}}), Succeeds());
        EXPECT_EQ(m_listCalls[2], "TTY.Emulation=" + emulation);
    }
    EXPECT_EQ(ToUtf8(GetExporterText(*m_pExporter, &IRvXExport::GetName)), "TXT_LAYOUT");
    EXPECT_EQ(GetVerbosity(ObjectType::Page), Delivery::EnhancedMetafile);
    EXPECT_EQ(GetVerbosity(ObjectType::Table), 0);
}

TEST_F(TXTLayoutExport, OptionsChosenOnTheWayKeepTheExportsJob)
{
    MakeExporter();
    // The answers are queued before the export starts, in the order in which the dialogs appear:
    // the destination first, then the options opened from it.
    m_user.Expect(
        [](CDialog& destination)
        {
            EXPECT_TRUE(destination.Dispatch({101}));
            EXPECT_TRUE(destination.Dispatch({IDOK}));
        });
    m_user.Expect(
        [](CDialog& options)
        {
            EXPECT_TRUE(options.Item(6437).IsShown());
            EXPECT_FALSE(options.Item(103).IsShown()) << "the layout kind has no separator";
            EXPECT_TRUE(options.Dispatch({6437, 0}));
            EXPECT_TRUE(options.Dispatch({IDOK}));
        });
    std::filesystem::create_directories(Path("out"));
    // Quiet has to be off here, or no dialog would appear to take the queued answers.
    Set({{"Export.Path", Path("out/")}, {"Export.File", "r.txt"}, {"Export.Quiet", "0"}});
    CReportFile report(FromUtf8(Write("report.json", Report(2))));
    const CExportOutcome outcome = RunExport(*m_pExporter, report, nullptr);
    ASSERT_THAT(outcome, Succeeds());
    // Two files show that the choice made in the dialog reached the running export, as pages are
    // joined into one by default.
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt", "r.txt.2"));
    // Taking over the new options must not leave the device closed, or a page would be logged as
    // rendered without a job.
    EXPECT_THAT(m_listCalls, testing::Each(Not(HasSubstr("without a job"))));
    EXPECT_EQ(Get("Export.OnlyTableData"), "0");
}
} // namespace
