/*
 * Runs exports through a probe exporter and checks what becomes of the results. The Delivery tests
 * cover packing them into an archive, the error texts when that fails, and which path the viewer
 * is given. The Pictures tests cover the files and streams written for drawings, using the probe's
 * record of its calls. Options starting with "Export." set the export itself, those starting with
 * "Probe." steer the probe, and results land in the sandbox folder "out".
 */
#include "api/report_objects.h"
#include "platform/little_endian.h"
#include "tests/frame/probe_test.h"

#include <thread>

using testing::ElementsAre;

namespace
{
class Delivery : public ProbeTest
{
protected:
    /// The names in an archive, as Python's reader sees them.
    std::string ArchiveNames(const std::string& archive) const
    {
        return Python("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); z.testzip(); print(sorted(z.namelist()))",
                      {Path(archive)});
    }

    /// A path in the folder "out" as the module keeps it, with backslashes.
    std::string Kept(const std::string& name) const
    {
        // An empty name gives the folder itself with a backslash at its end, which the archive
        // tests use as a path that already has its separator.
        std::string path = Path("out/" + name);
        std::ranges::replace(path, '/', '\\');
        return path;
    }

    /// What the viewer was asked to open, once it has been.
    std::string Opened() const { return WaitForOpened(); }
};

TEST_F(Delivery, PacksEveryResultOnceAndOpensTheArchive)
{
    InstallViewer();
    Write("out/extra.txt", "extra");
    // ZIPPath ends in two backslashes, since Kept("") brings one already. Together with the
    // export's own r.txt, the results name r.txt twice and extra.txt twice, once in the spelling
    // "out/./extra.txt"; the archive must still hold two entries.
    const CExportOutcome outcome =
        Export(ReportJson({}), "r.txt",
               {{"Export.SaveAsZIP", "1"},
                {"Export.ZIPPath", Kept("") + "\\"},
                {"Export.ZIPFile", "r.zip"},
                {"Probe.Results", Kept("extra.txt") + ";" + Kept("r.txt") + ";" + Path("out/./extra.txt")},
                {"Export.ShowResult", "1"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.zip"));
    EXPECT_EQ(ToUtf8(outcome.files.front()), Kept("r.zip")) << "one separator before the name";
    // The packed files are gone from the folder once the archive holds them.
    EXPECT_THAT(List("out"), ElementsAre("r.zip"));
    EXPECT_EQ(ArchiveNames("out/r.zip"), "['extra.txt', 'r.txt']\n");
    // The viewer is given the path with forward slashes, although the outcome holds it with
    // backslashes.
    EXPECT_EQ(Opened(), Path("out/r.zip") + "\n");
}

TEST_F(Delivery, PacksBesideTheResultWhenNoFolderIsGivenForTheArchive)
{
    // The same folder, once with a backslash at its end and once without; both must put the
    // archive beside r.txt.
    for (const std::string& folder : {Kept(""), Path("out")})
    {
        SCOPED_TRACE(folder);
        // Without this, the archive of the first round could satisfy the checks of the second.
        std::filesystem::remove_all(Path("out"));
        const CExportOutcome outcome = Export(
            ReportJson({}), "r.txt",
            {{"Export.Path", folder}, {"Export.SaveAsZIP", "1"}, {"Export.ZIPPath", ""}, {"Export.ZIPFile", "r.zip"}});
        ASSERT_THAT(outcome, Succeeds());
        EXPECT_THAT(NamesOf(outcome), ElementsAre("r.zip"));
        EXPECT_EQ(ArchiveNames("out/r.zip"), "['r.txt']\n");
    }
}

TEST_F(Delivery, LeavesEveryResultWhenPackingFails)
{
    Write("out/extra.txt", "extra");
    const CExportOutcome outcome = Export(ReportJson({}), "r.txt",
                                          {{"Export.SaveAsZIP", "1"},
                                           {"Export.ZIPPath", Kept("")},
                                           {"Export.ZIPFile", "r.zip"},
                                           {"Probe.Results", Kept("extra.txt") + ";" + Kept("missing.txt")}});
    EXPECT_EQ(outcome.endStatus, E_FAIL);
    EXPECT_EQ(outcome.lastError, ExportError::StepFailed);
    // The outcome lists the results as they were reported, so missing.txt is among them although
    // no such file exists; the folder listing below shows what is really there.
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt", "extra.txt", "missing.txt"));
    EXPECT_THAT(List("out"), ElementsAre("extra.txt", "r.txt")) << "no half archive";
    EXPECT_EQ(ToUtf8(outcome.errorText), "The file " + Path("out/missing.txt") + " could not go into the archive " +
                                             Path("out/r.zip") +
                                             ": it is missing, or another file has its name there.");
}

TEST_F(Delivery, SaysWhichArchiveCouldNotBeWrittenAndWhy)
{
    // A folder that already has the archive's name keeps a file from being made there; the second
    // case fails because its parent folder does not exist.
    std::filesystem::create_directories(Path("out/taken.zip"));
    const std::pair<std::string, std::string> cases[] = {
        {Path("out/taken.zip"), "The archive could not be made: Is a directory: " + Path("out/taken.zip")},
        {Path("missing/r.zip"),
         "The archive could not be written: No such file or directory: " + Path("missing/r.zip")},
    };
    for (const auto& [archive, error] : cases)
    {
        // The archive's full path is split into the folder and name options, and the error text
        // must show the two joined again.
        const std::filesystem::path path(archive);
        const CExportOutcome outcome = Export(ReportJson({}), "r.txt",
                                              {{"Export.SaveAsZIP", "1"},
                                               {"Export.ZIPPath", path.parent_path().string()},
                                               {"Export.ZIPFile", path.filename().string()}});
        EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
        EXPECT_EQ(ToUtf8(outcome.errorText), error);
        EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    }
}

TEST_F(Delivery, OpensTheFirstPageOfAPerPageName)
{
    InstallViewer();
    // The name with its "%d" is the destination itself and is written literally, so the viewer
    // gets it unchanged.
    ASSERT_THAT(Export(ReportJson({}), "page%d.txt", {{"Export.ShowResult", "1"}}), Succeeds());
    EXPECT_EQ(Opened(), Path("out/page%d.txt") + "\n") << "the export wrote that very name";

    // Here the destination is r.txt and the pattern is only named as the output, so the viewer
    // gets it with 1, the first page, in place of "%d".
    ASSERT_THAT(Export(ReportJson({}), "r.txt", {{"Export.ShowResult", "1"}, {"Probe.Output", Kept("page%d.txt")}}),
                Succeeds());
    EXPECT_EQ(Opened(), Path("out/page1.txt") + "\n");
}

// Exports drawings that refer to picture files in the sandbox, and looks at the probe's picture
// calls and at the files they leave.
class Pictures : public ProbeTest
{
protected:
    // The drawings name their picture without a folder, so the sample has to lie in the sandbox
    // before any export starts.
    Pictures() { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    // The identifier also names the stream file that a test reads later: "png" leads to
    // out/png.stream.
    static std::string Drawing(const std::string& identifier, const std::string& picture = "logo.png")
    {
        return ObjectJson(ObjectType::Drawing, {}, {},
                          R"("Identifier": ")" + identifier + R"(", "Engine": {"Picture": ")" + picture + R"("})");
    }

    // Keeps the order of the calls but drops those of other kinds, so the tests do not depend on
    // what else the probe records.
    Strings PictureCalls()
    {
        Strings calls;
        for (const std::string& call : Calls())
        {
            if (call.starts_with("picture"))
                calls.push_back(call);
        }
        return calls;
    }
};

TEST_F(Pictures, WritesAFilePerPictureWithAShortNameWhenAsked)
{
    const CExportOutcome outcome =
        Export(ReportJson({PageJson({Drawing("a"), Drawing("b")}), PageJson({Drawing("c")})}), "r.txt",
               {{"Probe.ShortNames", "1"}, {"Probe.DrawingCode", "259"}});
    ASSERT_THAT(outcome, Succeeds());
    // The name is the page number in four digits, counted from 1, then the picture's place on that
    // page, counted from 0. The second page therefore starts again at 0000: "00020000".
    EXPECT_THAT(PictureCalls(),
                ElementsAre("picture 0 00010000.jpg", "picture 0 00010001.jpg", "picture 0 00020000.jpg"));
    // The pictures come before r.txt in the outcome, in the order in which they were written.
    EXPECT_THAT(NamesOf(outcome), ElementsAre("00010000.jpg", "00010001.jpg", "00020000.jpg", "r.txt"));
}

// The drawing module crops the picture down to what it shows, with a frame of 2 pixels, in the asked form.
TEST_F(Pictures, ConvertsAPictureWhenAsked)
{
    // Pillow counts both corners as part of the rectangle, so columns 30 to 49 and rows 20 to 39
    // make a red square of 20 by 20 pixels.
    Python("import sys; from PIL import Image, ImageDraw\n"
           "p = Image.new('RGB', (100, 80), 'white'); ImageDraw.Draw(p).rectangle((30, 20, 49, 39), fill='red')\n"
           "p.save(sys.argv[1])",
           {Path("square.png")});
    const auto formatAndSize = [this](const std::string& file)
    {
        return Python("import sys; from PIL import Image; p = Image.open(sys.argv[1]); print(p.format, p.size, end='')",
                      {Path("out/" + file)});
    };
    // 100 by 80 pixels at the 96 dots per inch in which the engine paints a drawing.
    const std::string square = ObjectJson(ObjectType::Drawing, {20, 20, 20 + 2540.0 / 96, 20 + 2032.0 / 96}, {},
                                          R"("Identifier": "a", "Engine": {"Picture": "square.png"})");
    struct CCase
    {
        Options options;
        std::string file, picture;
    };
    // Without conversion the whole drawing is kept. With it, the red square of 20 pixels and a
    // frame of 2 on each side make 20 + 2 * 2 = 24.
    const CCase cases[] = {
        {{}, "00010000.png", "PNG (101, 81)"},
        {{{"Probe.PictureConversion", "16777215"}}, "00010000.png", "PNG (24, 24)"},
        // The grain of JPEG around the square is not quite white, and so widens what it shows.
        {{{"Probe.PictureConversion", "16777215"}, {"Probe.DrawingCode", "259"}}, "00010000.jpg", "JPEG (54, 38)"},
    };
    for (const CCase& test : cases)
    {
        std::filesystem::remove_all(Path("out"));
        Options options = test.options;
        // Short names make the file name known beforehand, so each case can state it.
        options.emplace_back("Probe.ShortNames", "1");
        UseFormat("PROBE0");
        ASSERT_THAT(Export(ReportJson({PageJson({square})}), "r.txt", options), Succeeds());
        EXPECT_THAT(PictureCalls(), ElementsAre("picture 0 " + test.file)) << test.picture;
        EXPECT_EQ(formatAndSize(test.file), test.picture);
    }
}

TEST_F(Pictures, AnswersFailureForAFileThatCannotBeWritten)
{
    // A folder with the very name that the picture would get keeps the file from being written.
    std::filesystem::create_directories(Path("out/00010000.png"));
    const CExportOutcome outcome = Export(ReportJson({PageJson({Drawing("a")})}), "r.txt");
    // The call answers -1 and leaves the caller's name as it was.
    EXPECT_THAT(PictureCalls(), ElementsAre("picture -1 (unchanged)"));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    EXPECT_EQ(outcome.lastError, 0) << "the exporter decides what a missing picture means";

    UseFormat("PROBE0");
    // The second way to fail: the prefix leads into a folder that does not exist.
    Export(ReportJson({PageJson({Drawing("a")})}), "r.txt", {{"Probe.PicturePrefix", Path("missing/")}});
    EXPECT_THAT(PictureCalls(), ElementsAre("picture -1 (unchanged)"));
}

TEST_F(Pictures, PutsABitmapFileHeaderOnlyBeforeABitmap)
{
    ASSERT_THAT(Export(ReportJson({PageJson({Drawing("png")})}), "r.txt", {{"Probe.DrawingCode", "265"}}), Succeeds());
    EXPECT_EQ(
        Python("import sys; from PIL import Image; p = Image.open(sys.argv[1]); p.load(); print(p.format, end='')",
               {Path("out/png.stream")}),
        "PNG")
        << "a PNG stays a PNG, whole";

    // The engine hands out a bitmap packed, without its file header; the file gets one.
    ASSERT_THAT(Export(ReportJson({PageJson({Drawing("dib")})}), "r.txt", {{"Probe.DrawingCode", "258"}}), Succeeds());
    const std::string file = Read("out/dib.stream");
    const CByteView bytes = AsBytes(std::string_view(file));
    // The fields read below lie within the first 14 + 40 = 54 bytes, so a shorter file has to end
    // the test here.
    ASSERT_GT(file.size(), 14U + 40U);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The file header holds the size of the whole file at offset 2 and the start of the pixels at
    // offset 10. The bitmap's own header begins at 14 with its size, 40, which puts the pixels at
    // 54 when no palette comes between.
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, 2), file.size());
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, 14), 40U) << "the packed bitmap follows the file header";
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, 10), 14U + 40U) << "where the pixels start, without a palette";
}
} // namespace
