#include "api/report_objects.h"
#include "platform/little_endian.h"
#include "tests/frame/probe_test.h"

#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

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
        std::string path = Path("out/" + name);
        std::ranges::replace(path, '/', '\\');
        return path;
    }

    /// What the viewer was asked to open, once it has been.
    std::string Opened() const
    {
        for (int attempt = 0; attempt < 100 && !std::filesystem::exists(Path("opened.txt")); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Read("opened.txt");
    }
};

TEST_F(Delivery, PacksEveryResultOnceAndOpensTheArchive)
{
    InstallProgram("xdg-open", "echo \"$1\" > " + Path("opened.txt"));
    Write("out/extra.txt", "extra");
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
    EXPECT_THAT(List("out"), ElementsAre("r.zip"));
    EXPECT_EQ(ArchiveNames("out/r.zip"), "['extra.txt', 'r.txt']\n");
    EXPECT_EQ(Opened(), Path("out/r.zip") + "\n");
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
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt", "extra.txt", "missing.txt"));
    EXPECT_THAT(List("out"), ElementsAre("extra.txt", "r.txt")) << "no half archive";
}

TEST_F(Delivery, OpensTheFirstPageOfAPerPageName)
{
    InstallProgram("xdg-open", "echo \"$1\" > " + Path("opened.txt"));
    ASSERT_THAT(Export(ReportJson({}), "page%d.txt", {{"Export.ShowResult", "1"}}), Succeeds());
    EXPECT_EQ(Opened(), Path("out/page%d.txt") + "\n") << "the export wrote that very name";

    std::filesystem::remove(Path("opened.txt"));
    ASSERT_THAT(Export(ReportJson({}), "r.txt", {{"Export.ShowResult", "1"}, {"Probe.Output", Kept("page%d.txt")}}),
                Succeeds());
    EXPECT_EQ(Opened(), Path("out/page1.txt") + "\n");
}

class Pictures : public ProbeTest
{
protected:
    Pictures() { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    static std::string Drawing(const std::string& identifier, const std::string& picture = "logo.png")
    {
        return ObjectJson(ObjectType::Drawing, {}, {},
                          R"("Identifier": ")" + identifier + R"(", "Engine": {"Picture": ")" + picture + R"("})");
    }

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
    EXPECT_THAT(PictureCalls(),
                ElementsAre("picture 0 00010000.jpg", "picture 0 00010001.jpg", "picture 0 00020000.jpg"));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("00010000.jpg", "00010001.jpg", "00020000.jpg", "r.txt"));
}

TEST_F(Pictures, AnswersFailureForAFileThatCannotBeWritten)
{
    std::filesystem::create_directories(Path("out/00010000.png"));
    const CExportOutcome outcome = Export(ReportJson({PageJson({Drawing("a")})}), "r.txt");
    EXPECT_THAT(PictureCalls(), ElementsAre("picture -1 (unchanged)"));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    EXPECT_EQ(outcome.lastError, 0) << "the exporter decides what a missing picture means";

    UseFormat("PROBE0");
    Export(ReportJson({PageJson({Drawing("a")})}), "r.txt", {{"Probe.PicturePrefix", Path("missing/")}});
    EXPECT_THAT(PictureCalls(), ElementsAre("picture -1 (unchanged)"));
}

TEST_F(Pictures, PutsABitmapFileHeaderOnlyBeforeABitmap)
{
    // A picture of 2 by 2 pixels at 8 bits, with a palette of two colours, as the engine hands out bitmaps.
    CByteArray bitmap;
    for (const std::uint32_t field : {40U, 2U, 2U})
        AppendLittleEndian(bitmap, field);
    AppendLittleEndian(bitmap, std::uint16_t{1});
    AppendLittleEndian(bitmap, std::uint16_t{8});
    for (const std::uint32_t field : {0U, 8U, 0U, 0U, 2U, 0U, 0U, 0x00FFFFFFU, 0x01000100U, 0x00010001U})
        AppendLittleEndian(bitmap, field);
    Write("logo.dib", AsChars(bitmap));
    Write("empty.png", "");
    const std::string report =
        ReportJson({PageJson({Drawing("png"), Drawing("dib", "logo.dib"), Drawing("empty", "empty.png")})});
    ASSERT_THAT(Export(report, "r.txt", {{"Probe.DrawingCode", "258"}}), Succeeds());

    EXPECT_EQ(Read("out/png.stream"), Read("logo.png")) << "a PNG stays a PNG, whatever was asked for";
    const std::string file = Read("out/dib.stream");
    const CByteView bytes = AsBytes(std::string_view(file));
    ASSERT_EQ(file.size(), 14 + bitmap.size());
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, 2), file.size());
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, 10), 14U + 40U + 2U * 4U) << "where the pixels start";
    EXPECT_EQ(file.substr(14), AsChars(bitmap));
    EXPECT_EQ(Read("out/empty.stream"), "") << "an empty stream is copied as such";
}
} // namespace
