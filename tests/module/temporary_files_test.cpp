// A successful export leaves nothing behind but its result, also when it packs the result into an archive.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "api/report_objects.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

namespace
{
class TemporaryFiles : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    TemporaryFiles() : CExportTest(GetParam().format) {}

    /// The files below a folder of the test, by their paths inside it.
    Strings FilesIn(const std::string& folder) const
    {
        Strings names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path(folder)))
        {
            if (entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(Path(folder)));
        }
        std::ranges::sort(names);
        return names;
    }
};

TEST_P(TemporaryFiles, DoNotOutliveAnExportThatPacksItsResult)
{
    const std::string file = "r." + GetParam().extension;
    const std::vector<CTableRow> rows{{LineType::Header, {"Item"}}, {LineType::Body, {"Tea"}}};
    const std::string report = Write(
        "report.json", ReportJson({PageJson({TextJson("Page 1"), TableJson(rows)}), PageJson({TextJson("Page 2")})}));
    const CExportOutcome packed = ExportFile(
        report, file, {{"Export.SaveAsZIP", "1"}, {"Export.ZIPPath", Path("out")}, {"Export.ZIPFile", "r.zip"}});
    ASSERT_THAT(packed, Succeeds());
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
    if (GetParam().packs)
    {
        EXPECT_THAT(NamesOf(packed), testing::ElementsAre("r.zip"));
        EXPECT_THAT(FilesIn("out"), testing::ElementsAre("r.zip")) << "packed files and their folders are gone";
    }

    UseFormat(GetParam().format);
    ASSERT_THAT(ExportFile(report, "loose/" + file), Succeeds());
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
    if (!GetParam().packs)
        return;
    // The archive holds the files as an unpacked export lays them out, so that pages find what they link to.
    OutputOf({"unzip", "-q", "-d", Path("unpacked"), Path("out/r.zip")});
    EXPECT_EQ(FilesIn("unpacked"), FilesIn("out/loose"));
}

class ArchiveChosenInTheDialog : public TemporaryFiles
{
protected:
    /// The user chooses "out/packed.zip" in the destination dialog of the next export.
    void ChooseArchive()
    {
        m_user.Expect(
            [this](CDialog& dialog)
            {
                EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(Path("out"))}));
                EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, u"packed.zip"}));
                EXPECT_TRUE(dialog.Dispatch({IDOK}));
            });
    }
};

// The files of an archive that the user chooses in the dialog are made in the temporary folder. Nothing of them
// stays there, whether the export went through or not, and what did not go into an archive is still the user's.
TEST_P(ArchiveChosenInTheDialog, LeavesNothingInTheTemporaryFolder)
{
    const std::vector<CTableRow> rows(40, {LineType::Body, {"a cell of some length", "and another one"}});
    const std::string report = Write(
        "report.json", ReportJson({PageJson({TextJson("Page 1"), TableJson(rows)}), PageJson({TextJson("Page 2")})}));
    const std::string file = "r." + GetParam().extension;
    ChooseArchive();
    const CExportOutcome packed = ExportFile(report, file, {{"Export.Quiet", "0"}});
    ASSERT_THAT(packed, Succeeds());
    EXPECT_THAT(NamesOf(packed), testing::ElementsAre("packed.zip"));
    EXPECT_THAT(FilesIn("out"), testing::ElementsAre("packed.zip"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());

    if (GetParam().fullDisk == 0)
        return;
    std::filesystem::remove_all(Path("out"));
    ChooseArchive();
    CExportOutcome failed;
    {
        const CFileSizeLimit fullDisk(GetParam().fullDisk);
        failed = ExportFile(report, file, {{"Export.Quiet", "0"}});
    }
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
    for (const CString& result : failed.files)
        EXPECT_TRUE(std::filesystem::is_regular_file(ToNativePath(result))) << ToUtf8(result) << " is missing";
}

// What goes into the archive is made for the archive alone: the user's own files of the same names beside it, the
// document's as well as its pictures', stay as they are, and the archive holds what an export without it writes.
TEST_P(ArchiveChosenInTheDialog, LeavesTheUsersFilesBesideItAsTheyAre)
{
    const std::string file = "r." + GetParam().extension;
    ASSERT_THAT(ExportSample("loose/" + file), Succeeds());
    const Strings written = FilesIn("out/loose");
    ASSERT_THAT(written, testing::Contains(file));
    for (const std::string& name : written)
        Write("out/" + name, "mine");

    UseFormat(GetParam().format);
    ChooseArchive();
    ASSERT_THAT(ExportSample(file, {{"Export.Quiet", "0"}}), Succeeds());
    std::filesystem::remove_all(Path("out/loose"));
    Strings beside = written;
    beside.push_back("packed.zip");
    std::ranges::sort(beside);
    EXPECT_EQ(FilesIn("out"), beside);
    for (const std::string& name : written)
        EXPECT_EQ(Read("out/" + name), "mine") << name;
    const std::string packed = Python("import sys, zipfile\n"
                                      "z = zipfile.ZipFile(sys.argv[1])\n"
                                      "assert z.testzip() is None\n"
                                      "print('\\n'.join(sorted(n for n in z.namelist() if not n.endswith('/'))))",
                                      {Path("out/packed.zip")});
    std::string expected;
    for (const std::string& name : written)
        expected += name + "\n";
    EXPECT_EQ(packed, expected);
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TemporaryFiles, testing::ValuesIn(AllKinds()), KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, ArchiveChosenInTheDialog,
                         testing::ValuesIn(KindsWhere([](const CKind& kind)
                                                      { return kind.packs && kind.asksForTheDestination; })),
                         KindName);
} // namespace
