/*
 * Exports recorded pages through the text device and compares the bytes that arrive, as ESC/P
 * printer data or as plain text in several encodings. The fixture records two pages and keeps the
 * report naming them in m_sReport; tests with special layouts build their own. Settings passed to
 * Export choose the emulation, the page advance and the destination, which is either a file per
 * page in "out" or a device that receives the pages in sequence. Further tests examine columns,
 * line length, error codes, trace messages and the options dialog.
 */
#include "platform/encoding.h"
#include "platform/text.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
class TTYExport : public CExportTest
{
protected:
    TTYExport() : CExportTest("TTY")
    {
        // The first page holds a bold line, letters outside ASCII and Chinese, so one report
        // serves the tests of styles and of encodings. The second page has a text of its own,
        // which shows where each page went.
        Write("p1.emf",
              RecordPagePicture({.texts = {"Invoice", "Grüße aus Köln", "龙井茶 <500 g>"}, .boldFirstLine = true}));
        Write("p2.emf", RecordPagePicture({.texts = {"Second page"}}));
        m_sReport = ReportJson({MetafilePageJson("p1.emf"), MetafilePageJson("p2.emf")});
    }

    std::string m_sReport;
};

TEST_F(TTYExport, WritesEscPWithStylesAndAFormFeedInAFilePerPage)
{
    const CExportOutcome outcome = Export(m_sReport, "r-%d.prn");
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r-1.prn", "r-2.prn"));
    const std::string first = Read("out/r-1.prn");
    // ESC @ resets the printer and has to precede everything else, or settings of an earlier job
    // would stay in force.
    EXPECT_THAT(first, testing::StartsWith("\x1B@"));
    // ESC E switches bold on and ESC F switches it off again. The literals are split because a
    // hexadecimal escape takes in every hexadecimal digit that follows: "\x1BE" would be one
    // character, not ESC and E.
    EXPECT_THAT(first, HasSubstr("\x1B"
                                 "EInvoice\x1B"
                                 "F"));
    EXPECT_THAT(first, HasSubstr("Gr\x81\xE1"
                                 "e aus K\x94ln")); // the printer's own character table
    // The last line is ended before the form feed ejects the page.
    EXPECT_THAT(first, testing::EndsWith("\r\n\x0C"));
    EXPECT_THAT(Read("out/r-2.prn"), HasSubstr("Second page"));
}

TEST_F(TTYExport, WritesEachPlainTextEmulation)
{
    struct CCase
    {
        std::string emulation, expected;
    };
    for (const CCase& test : {
             // The same line in each encoding: "ü" is two bytes in UTF-8, FC in the ANSI case and
             // 81 in the printer's table. The UTF-16 case passes its length of 12, six characters
             // of two bytes, since the constructor would otherwise stop at the first zero byte.
             CCase{"PlainTextUTF8", "Grüße aus Köln\r\n"},
             CCase{"PlainTextANSI", "Gr\xFC\xDF"
                                    "e aus K\xF6ln\r\n"},
             CCase{"PlainTextASCII", "Gr\x81\xE1"
                                     "e aus K\x94ln\r\n"}, // the code page of ESC/P too
             CCase{"PlainTextUNICODE", std::string("K\0\xF6\0l\0n\0\r\0\n\0", 12)},
         })
    {
        ASSERT_THAT(Export(m_sReport, "r.txt", {{"TTY.Emulation", test.emulation}}), Succeeds());
        const std::string text = Read("out/r.txt");
        EXPECT_THAT(text, HasSubstr(test.expected)) << test.emulation;
        EXPECT_THAT(text, Not(HasSubstr("\x1B"))) << test.emulation;
        // The byte order mark FF FE has to be there for UTF-16 and absent for the others, so the
        // comparison tests both directions.
        EXPECT_EQ(text.starts_with("\xFF\xFE"), test.emulation == "PlainTextUNICODE") << test.emulation;
    }
    // Each turn of the loop overwrites r.txt, so this reads what the last case wrote;
    // PlainTextUNICODE has to stay last in the list. The first character, U+9F99, appears as 99
    // 9F.
    EXPECT_THAT(Read("out/r.txt"), HasSubstr(std::string("\x99\x9F\x95\x4E\x36\x83", 6))); // 龙井茶 in UTF-16LE
}

TEST_F(TTYExport, NamesTheDefaultEmulationInTheTraceForOneThatTheDeviceDoesNotKnow)
{
    // An unknown emulation does not fail the export. The trace is the place where the fallback
    // shows, so tracing starts before it.
    StartTracing();
    ASSERT_THAT(Export(m_sReport, "r.prn", {{"TTY.Emulation", "PlainTextLatin9"}}), Succeeds());
    EXPECT_THAT(m_sTrace,
                HasSubstr("TTY.Emulation 'PlainTextLatin9' is not one of the text device's: it writes ESC/P"));
    EXPECT_THAT(Read("out/r.prn"), testing::StartsWith("\x1B@"));

    // The trace still holds the message of the first export, which would spoil the check that a
    // known emulation causes none.
    m_sTrace.clear();
    ASSERT_THAT(Export(m_sReport, "r.prn", {{"TTY.Emulation", "PlainTextUTF8"}}), Succeeds());
    EXPECT_THAT(m_sTrace, Not(HasSubstr("is not one of the text device's")));
}

TEST_F(TTYExport, KeepsNeighbouringTextsApartAndControlCharactersFromThePrinter)
{
    // Two texts at one place, as a report's overlapping fields are; one of them carries printer commands.
    Write("p4.emf", RecordPagePicture({.texts = {"Amount\x1B"
                                                 "E\x0C"
                                                 "due"},
                                       .overlay = "Total 100"}));
    // Without an advance no form feed is due at the end of the page, so any 0C in the output would
    // have come from the text.
    ASSERT_THAT(Export(ReportJson({MetafilePageJson("p4.emf")}), "r.prn", {{"TTY.AdvanceAfterPrint", "None"}}),
                Succeeds());
    const std::string text = Read("out/r.prn");
    // ESC and the form feed each become a space, and the letter E after ESC stays as ordinary
    // text. A space also separates the overlaid text, which starts at the same place.
    EXPECT_THAT(text, HasSubstr("Amount E due Total 100"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x1B'), 1) << "only the printer's initialisation";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x0C'), 0);
}

TEST_F(TTYExport, EndsRightAlignedTextsInOneColumnAndGivesWideCharactersTwo)
{
    // A table of amounts, centred and twice right-aligned in proportional type, beside texts of narrow and wide
    // characters. Each cell keeps its drawing inside itself.
    const auto cell = [](const std::string& content, double top, double left, double right, int alignment)
    {
        // Builds a text cell six units high. In the rows below alignment 0 is used for names, 6
        // for the centred amount and 2 for the two right-aligned ones.
        return ObjectJson(1, {left, top, right, top + 6},
                          R"("Paragraph": {"Font": "default", "Text": )" + Quoted(content) +
                              ", \"Alignment\": " + std::to_string(alignment) + "}",
                          R"("Visible": true)");
    };
    // Names and amounts differ in length, and the names in script, so that equal columns cannot
    // come about by equal character counts.
    const std::pair<const char*, const char*> rows[] = {
        {"Tea", "Amount"}, {"Grüner Tee", "1,240.50"}, {"龙井茶 <500 g>", "12,345.67"}, {"Иван-чай", "86.00"}};
    std::string lines;
    double top = 20;
    for (const auto& [name, amount] : rows)
    {
        // A comma goes before each line but the first. The lines are 6 high and start 10 apart,
        // which leaves a gap of 4 between them.
        lines += std::string(lines.empty() ? "" : ",") + R"({"InternalType": {"LineType": 0}, "Rect.SCM": )" +
                 RectJson({20, top, 190, top + 6}) + R"(, "Cell": [)" + cell(name, top, 20, 90, 0) + "," +
                 cell(amount, top, 90, 130, 6) + "," + cell(amount, top, 130, 160, 2) + "," +
                 cell(amount, top, 160, 190, 2) + "]}";
        top += 10;
    }
    // After four rows top has grown from 20 to 60, which is the lower edge of the table's box. The
    // table can therefore be put together only after the loop.
    const std::vector<std::string> objects = {ObjectJson(6, {20, 20, 190, top}, R"("Line": [)" + lines + "]")};
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.txt", {{"TTY.Emulation", "PlainTextUTF8"}}), Succeeds());

    // Display columns, a wide character counting two: the middle of the first copy of an amount, and where the
    // last ends.
    const auto columns = [](CStringView text) {
        // Counts UTF-16 units and adds one for each that is in the range of Chinese characters.
        // "龙井茶 <500 g>" has 11 units, three of them wide, and so takes 14 columns.
        return std::ranges::count_if(text, [](char16_t unit) { return unit >= 0x4E00 && unit <= 0x9FFF; }) +
               text.size();
    };
    std::vector<std::size_t> rightEnds, middles;
    const CString page = FromUtf8(Read("out/r.txt"));
    for (const CStringView line : Split(page, u'\n'))
    {
        for (const auto& [name, amount] : rows)
        {
            const CString wideName = FromUtf8(name), wideAmount = FromUtf8(amount);
            // Lines are indented by eight spaces. Those that begin with no name from the table,
            // such as empty ones, add nothing to the two lists.
            if (!line.starts_with(u"        " + wideName))
                continue;
            // The amount occurs three times in a line; rfind takes the last copy, and the part up
            // to its end gives the column where it stops.
            rightEnds.push_back(columns(line.substr(0, line.rfind(wideAmount) + wideAmount.size())));
            // Twice the middle, to stay with whole numbers: an amount 6 columns wide that starts
            // after 40 gives 2 * 40 + 6 = 86, for a middle at 43.
            middles.push_back(2 * columns(line.substr(0, line.find(wideAmount))) + columns(wideAmount));
        }
    }
    // A row that was not found ends the test here, before its absence could shift the comparisons
    // below or leave no element 0.
    ASSERT_EQ(rightEnds.size(), std::size(rows)) << ToUtf8(page);
    for (std::size_t row = 1; row < rightEnds.size(); ++row)
    {
        EXPECT_EQ(rightEnds[row], rightEnds[0]) << rows[row].second;
        // One unit is half a column. Amounts of even and odd width, such as 8 and 9 columns,
        // cannot share an exact middle, so this much has to be allowed.
        EXPECT_NEAR(double(middles[row]), double(middles[0]), 1) << rows[row].second << " centred";
    }
}

// A text that runs past the longest line that the printer text holds is cut there, as a page's picture is at its
// edge, and the texts beside it stay.
TEST_F(TTYExport, CutsATextAtTheLongestLine)
{
    const std::vector<std::string> objects = {TextJson(std::string(100'000, 'x'), {20, 20, 190, 26}),
                                              TextJson("below", {20, 30, 190, 36})};
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.txt", {{"TTY.Emulation", "PlainTextUTF8"}}), Succeeds());
    const std::string page = Read("out/r.txt");
    // The limit of 4096 characters includes the indent of eight, so 4088 of the 100,000 letters
    // remain, and the line still gets its regular end.
    EXPECT_THAT(page, HasSubstr("\r\n        " + std::string(4096 - 8, 'x') + "\r\n"));
    EXPECT_THAT(page, HasSubstr("\r\n        below\r\n"));
}

TEST_F(TTYExport, NamesItsOwnFileOnlyForAQuietExportToAFile)
{
    ASSERT_THAT(Export(m_sReport, "r.prn"), Succeeds());
    EXPECT_EQ(Get("TTY.Destination"), "FILE:");
    // The saved file name is the default, export.prn, although the export went to r.prn: the name
    // of a single export does not enter the options.
    EXPECT_EQ(SaveOptions(),
              (Strings{"***vornik TTY-Export-Options V1.0***", "ESC/P", "FILE:", "export.prn", "FormFeed"}));
    EXPECT_THAT(Get("Export.Path"), testing::EndsWith("/out/"));

    // Any other destination is the device's: a printer port takes every page, one after the other.
    const std::string device = Write("lp0", "");
    // An ordinary file plays the port. It receives both pages, whereas an export to files makes
    // one file per page.
    ASSERT_THAT(Export(m_sReport, "ignored.prn", {{"TTY.Destination", device}}), Succeeds());
    const std::string printed = Read("lp0");
    EXPECT_THAT(printed, HasSubstr("Invoice"));
    EXPECT_THAT(printed, HasSubstr("Second page"));
    EXPECT_THAT(List("out"), Not(testing::Contains("ignored.prn")));
}

TEST_F(TTYExport, WritesTheDefaultFileIntoTheFolderThatAnEngineGivesAlone)
{
    for (const std::string folder : {"out", "out/"})
    {
        // Both spellings of the folder have to give the same files. The format is chosen again and
        // the folder emptied for each turn, so that files of the first turn cannot satisfy the
        // checks of the second.
        UseFormat("TTY");
        std::filesystem::remove_all(Path("out"));
        std::filesystem::create_directory(Path("out"));
        // The empty Export.File stands against the x.prn of the call, and the default name is
        // used; the second page is named by its number.
        const CExportOutcome outcome = Export(m_sReport, "x.prn", {{"Export.Path", Path(folder)}, {"Export.File", ""}});
        ASSERT_THAT(outcome, Succeeds()) << folder;
        EXPECT_THAT(NamesOf(outcome), ElementsAre("export.prn", "00000002.prn")) << folder;
        EXPECT_THAT(Read("out/export.prn"), HasSubstr("Invoice"));
    }
}

TEST_F(TTYExport, FailsWithTheDevicesAnswerAndMailsNothing)
{
    // The destination lies in a folder that does not exist, and mailing is switched on, so the
    // result shows which of the two errors is reported.
    const CExportOutcome outcome = Export(
        m_sReport, "r.prn",
        {{"TTY.Destination", Path("no such folder/lp0")}, {"Export.SendAsMail", "1"}, {"Export.Mail.TO", "a@b.c"}});
    // A mail that had been tried would have left its own error.
    EXPECT_THAT(outcome, FailsWith(2));
    EXPECT_THAT(outcome.files, testing::IsEmpty());
}
} // namespace

namespace
{
TEST_F(TTYExport, TakesTheDevicesDialogOnlyWhenConfirmed)
{
    // The answer is set up before the dialog opens. It changes the emulation but does not confirm,
    // so OptionsDialog returns E_FAIL and the old emulation has to remain.
    m_user.Expect([](CDialog& dialog) { EXPECT_TRUE(dialog.Dispatch({100, 3})); }); // cancelled
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);
    EXPECT_EQ(Get("TTY.Emulation"), "ESC/P");

    // Confirmed this time: the changes to 100, 101 and 102 arrive as emulation, destination and
    // page advance.
    m_user.ExpectAndConfirm({{100, 3}, {101, 0, u"FILE:/tmp/x.prn"}, {102, 1}});
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("TTY.Emulation"), "PlainTextUTF8");
    EXPECT_EQ(Get("TTY.Destination"), "FILE:/tmp/x.prn");
    EXPECT_EQ(Get("TTY.AdvanceAfterPrint"), "None");
}
} // namespace
