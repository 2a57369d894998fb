/*
 * Exports metafile pages as XPS packages and reads them back with programs that know nothing of
 * the exporter: xpstopdf with the PDF tools, MuPDF and unzip. The exporter takes no single pages;
 * it asks for a preview file, which it converts and then removes. The fixture keeps a report of
 * two recorded pages in m_sReport, and the failure tests damage a recording before they write it.
 * Two tests run the rvexport program itself, to check file permissions and the list of formats.
 */
#include "api/report_objects.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

#include <unistd.h>

using testing::HasSubstr;

namespace
{
class XPSExport : public CExportTest
{
protected:
    XPSExport() : CExportTest("XPS")
    {
        // Each text has its own difficulty: letters outside ASCII, characters that need another
        // font, "<" and "&" for XML, right-to-left scripts, and a leading "{", which XPS markup
        // reads as the start of an escape unless "{}" precedes it.
        Write("p1.emf", RecordPagePicture({.texts = {"Grüße aus Köln", "龙井茶 <500 g>", "{braces} & more", "שלום עולם",
                                                     "مرحبا بالعالم"}}));
        Write("p2.emf", RecordPagePicture({.width = 297, .height = 210, .texts = {"Second page"}}));
        m_sReport = ReportJson({MetafilePageJson("p1.emf"), MetafilePageJson("p2.emf", true)});
    }

    std::string m_sReport;
};

TEST_F(XPSExport, ConvertsThePreviewIntoGlyphRunsOfEmbeddedFonts)
{
    const CExportOutcome outcome = Export(m_sReport, "r.xps");
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), testing::ElementsAre("r.xps"));

    OutputOf({"xpstopdf", "out/r.xps", "r.pdf"});
    const std::string text = OutputOf({"pdftotext", "r.pdf", "-"});
    // Lines from right to left read in their own order: the glyphs of their runs run leftwards from the start.
    for (const char* expected : {"Grüße aus Köln", "龙井茶 <500 g>", "{braces} & more", "Second page", "שלום עולם"})
        EXPECT_THAT(text, HasSubstr(expected));
    const std::string info = OutputOf({"pdfinfo", "-f", "1", "-l", "2", "r.pdf"});
    EXPECT_THAT(info, HasSubstr("Pages:           2"));
    // The landscape page in points: 297 / 25.4 * 72 = 841.89 and 210 / 25.4 * 72 = 595.276.
    EXPECT_THAT(info, HasSubstr("Page    2 size:  841.89 x 595.276"));

    // MuPDF reads the same text from it.
    const std::string mupdfText = OutputOf({"mutool", "draw", "-q", "-F", "txt", "out/r.xps"});
    EXPECT_THAT(mupdfText, HasSubstr("Grüße aus Köln"));
    EXPECT_THAT(mupdfText, HasSubstr("שלום עולם"));
    EXPECT_THAT(mupdfText, HasSubstr("مرحبا بالعالم"));
    const std::string parts = OutputOf({"unzip", "-l", "out/r.xps"});
    EXPECT_THAT(parts, HasSubstr("Resources/Fonts/1.ttf"));
    EXPECT_THAT(parts, HasSubstr("Resources/Fonts/2.ttf")) << "the Chinese characters come from a font of their own";
    EXPECT_THAT(List("tmp"), testing::IsEmpty()) << "the preview is gone";
}

TEST_F(XPSExport, NamesAPreviewFileOnceAndTakesNoPages)
{
    const std::string first = Get("Export.PreviewFile");
    EXPECT_FALSE(first.empty());
    // Asking again has to give the same name, since the one who writes the preview and the one who
    // converts it must mean the same file.
    EXPECT_EQ(Get("Export.PreviewFile"), first);
    std::string native = first;
    // The name may contain backslashes, which Linux takes for ordinary characters, so they are
    // turned before the file is looked up.
    std::ranges::replace(native, '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(native)) << native;
    EXPECT_EQ(GetVerbosity(ObjectType::Page), 0);
    EXPECT_EQ(GetVerbosity(ObjectType::Preview), 8);
    EXPECT_EQ(SaveOptions(), Strings{});
}

TEST_F(XPSExport, FailsForADamagedPreviewAndLeavesNoFile)
{
    // A sound header, which the engine takes into its preview, and a first record that claims more bytes than
    // there are, which only the conversion finds.
    std::string damaged = RecordPagePicture({.texts = {"damaged"}});
    // An EMF header states its own size in its second field, at byte 4; the low byte is enough for
    // a header below 256 bytes. The cast keeps a value from 128 upwards from turning negative
    // where char is signed.
    const auto headerSize = static_cast<unsigned char>(damaged[4]);
    // Four bytes past the header is the size of the first record. With a header of 108 bytes that
    // is offset 112, and the bytes, lowest first, make 0x7FFFFFF0.
    damaged.replace(headerSize + 4, 4, "\xF0\xFF\xFF\x7F");
    Write("bad.emf", damaged);
    const CExportOutcome outcome = Export(ReportJson({MetafilePageJson("bad.emf")}), "r.xps");
    EXPECT_THAT(outcome, FailsWith(-3));
    EXPECT_THAT(List("out"), testing::IsEmpty());
    EXPECT_THAT(outcome.files, testing::IsEmpty());
}

// The package takes the target's place only when it is whole. The system's administrator may write any file, so the
// read-only case runs the export as nobody then.
TEST_F(XPSExport, LeavesAnEarlierFileOfItsNameAsItWasWhenTheNewOneCannotTakeItsPlace)
{
    namespace fs = std::filesystem;
    ASSERT_THAT(Export(m_sReport, "r.xps"), Succeeds());
    const std::string earlier = Read("out/r.xps");
    std::string damaged = RecordPagePicture({.texts = {"damaged"}});
    damaged.replace(static_cast<unsigned char>(damaged[4]) + 4, 4, "\xF0\xFF\xFF\x7F");
    Write("bad.emf", damaged);
    EXPECT_THAT(Export(ReportJson({MetafilePageJson("bad.emf")}), "r.xps"), FailsWith(-3));
    // Comparing inside EXPECT_TRUE keeps the contents of two binary packages out of the message
    // when they differ.
    EXPECT_TRUE(Read("out/r.xps") == earlier) << "a damaged preview removed the earlier file";

    const std::string report = Write("report.json", m_sReport);
    // Another user must be able to enter the sandbox and write to "out" and "tmp". The read-only
    // target is then the sole obstacle, and the error below is about it.
    for (const std::string folder : {"", "out", "tmp"})
        fs::permissions(Path(folder), fs::perms::all);
    Write("out/mine.xps", "the user's own");
    fs::permissions(Path("out/mine.xps"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Strings command{BinaryPath("rvexport"), "export", report, "--format", "XPS", "--output", Path("out/mine.xps")};
    // setpriv goes in front of the finished command, which then runs with the given user and group
    // and without the supplementary groups of root.
    if (geteuid() == 0)
        command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const CCommandResult result = RunCommand(command);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("Permission denied: " + Path("out/mine.xps")));
    EXPECT_TRUE(Read("out/mine.xps") == "the user's own") << "the read-only file was replaced or removed";
}
} // namespace

namespace
{
// Needs a sandbox with a registry but no exporter, because the test only runs the command line
// program.
class XPSPrinter : public CSandboxTest
{
};

TEST_F(XPSPrinter, OffersTheKindOnlyWhereThePrinterIsInstalled)
{
    // The kind is listed while the printer is registered, which shows that its absence below is
    // due to the removed key. The tab after the name ties the match to a whole name.
    EXPECT_THAT(OutputOf({BinaryPath("rvexport"), "formats"}), HasSubstr("XPS\t"));
    // A minus sign after the bracket deletes the key, as in a registry file. TTY has to stay
    // listed, so the list as a whole is still produced.
    SetRegistry("[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Microsoft XPS Document "
                "Writer]\n");
    const std::string formats = OutputOf({BinaryPath("rvexport"), "formats"});
    EXPECT_THAT(formats, testing::Not(HasSubstr("XPS\t")));
    EXPECT_THAT(formats, HasSubstr("TTY\t"));
}
} // namespace
