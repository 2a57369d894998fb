// Exports that cannot be done end in the failure that the exporter gives for them, and never in success.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "api/report_objects.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using testing::IsEmpty;

namespace
{
namespace fs = std::filesystem;

/// Every file below a folder, with its bytes.
using CFolderContents = std::map<std::string, std::string>;

CFolderContents ReadFolder(const fs::path& folder)
{
    CFolderContents contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path(), std::ios::binary);
            contents[entry.path().lexically_relative(folder)] = {std::istreambuf_iterator<char>(file), {}};
        }
    }
    return contents;
}

/// A folder in which no new file can be made while its files can still be written, for as long as it lives. Root
/// may write anywhere, so for root the folder and the temporary folder are handed to nobody, and the thread works
/// with nobody's rights on files.
class CClosedFolder
{
public:
    CClosedFolder(const fs::path& folder, const std::vector<fs::path>& ownFolders) : m_folder(folder)
    {
        if (geteuid() == 0)
        {
            constexpr uid_t kNobody = 65534;
            fs::permissions(folder.parent_path(),
                            fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            for (const fs::path& own : ownFolders)
            {
                EXPECT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
                for (const auto& entry : fs::recursive_directory_iterator(own))
                    EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
            }
            setfsgid(kNobody);
            setfsuid(kNobody);
            m_bAsNobody = true;
        }
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    CClosedFolder(const CClosedFolder&) = delete;
    CClosedFolder& operator=(const CClosedFolder&) = delete;
    ~CClosedFolder()
    {
        if (m_bAsNobody)
        {
            setfsuid(0);
            setfsgid(0);
        }
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
    }

    /// Whether a new file can be made there, which it should not.
    bool TakesNewFiles() const
    {
        const fs::path probe = m_folder / "probe";
        const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file < 0)
            return false;
        close(file);
        unlink(probe.c_str());
        return true;
    }

private:
    fs::path m_folder;
    bool m_bAsNobody = false;
};

/// A file system that is full but for a few kilobytes, mounted on a folder for as long as it lives: a small tmpfs,
/// where this process may mount one. Where it may not, no file may grow beyond the kind's size limit instead.
class CFullFileSystem
{
public:
    CFullFileSystem(const fs::path& folder, std::size_t fallbackLimit) : m_folder(folder)
    {
        fs::create_directories(folder);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=48m") == 0)
            m_bMounted = true;
        else if (fallbackLimit > 0)
            m_limit.emplace(fallbackLimit);
    }
    CFullFileSystem(const CFullFileSystem&) = delete;
    CFullFileSystem& operator=(const CFullFileSystem&) = delete;
    ~CFullFileSystem()
    {
        m_limit.reset();
        if (m_bMounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }

    /// What stands for the full disk, for the test's record.
    std::string Means() const { return m_bMounted ? "tmpfs" : m_limit ? "RLIMIT_FSIZE" : "nothing"; }
    bool Fills() const { return m_bMounted || m_limit; }

    /// Takes all but a few kilobytes of what is left.
    void Fill() const
    {
        if (!m_bMounted)
            return;
        constexpr std::uint64_t kLeft = std::uint64_t{8} * 1024;
        struct statvfs status
        {
        };
        ASSERT_EQ(statvfs(m_folder.c_str(), &status), 0);
        const std::uint64_t free = std::uint64_t{status.f_bavail} * status.f_frsize;
        const int file = open((m_folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        EXPECT_EQ(posix_fallocate(file, 0, static_cast<off_t>(free > kLeft ? free - kLeft : 0)), 0);
        close(file);
    }

private:
    fs::path m_folder;
    bool m_bMounted = false;
    std::optional<CFileSizeLimit> m_limit;
};

class FailedExport : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    FailedExport() : CExportTest(GetParam().format) {}

    /// Every file that the exporter names as its result is there.
    void ExpectListedFiles(const CExportOutcome& outcome) const
    {
        for (const CString& file : outcome.files)
            EXPECT_TRUE(std::filesystem::is_regular_file(ToNativePath(file))) << ToUtf8(file) << " is missing";
    }

    std::string File() const { return "r." + GetParam().extension; }

    /// A report whose third page the engine cannot read, so that the export fails after two pages.
    std::string FailingReport() const
    {
        const std::string pages = TablesReport(2, 3);
        return pages + R"({"Page": {"Standard Properties": {"Rect": [0, 0, 21000, 29700]}, "Object": [null]}})";
    }

    /// Exports a report that the engine gives up on part-way: the export ends, and nothing passes for success.
    void ExportFailing(const std::string& reportPath, const Options& options = {})
    {
        try
        {
            EXPECT_FALSE(ExportFile(reportPath, File(), options).Succeeded());
        }
        catch (const CException&)
        {
            // The engine's own failure, after the exporter ended.
        }
    }

    /// No file of a failed export is left under a hidden name.
    void ExpectNoHiddenFiles() const
    {
        EXPECT_THAT(List("out"), testing::Not(testing::Contains(testing::StartsWith("."))));
        EXPECT_THAT(List("tmp"), IsEmpty());
    }

    /// Pages with a text and a table, which every kind writes something of; the first with the picture, if any.
    static std::string TablesReport(int pageCount, int rowCount, const std::string& picture = {})
    {
        const std::vector<CTableRow> rows(rowCount, {LineType::Body, {"a cell of some length", "and another one"}});
        std::vector<std::string> pages;
        for (int number = 1; number <= pageCount; ++number)
        {
            std::vector<std::string> objects = {TextJson("Page " + std::to_string(number)), TableJson(rows)};
            if (number == 1 && !picture.empty())
                objects.push_back(ObjectJson(ObjectType::Drawing, {120, 10, 180, 40},
                                             R"("Picture": {"Rect.Pixel": [0, 0, 99, 49]})",
                                             R"("Engine": {"Picture": ")" + picture + R"("})"));
            pages.push_back(PageJson(objects));
        }
        return ReportJson(pages);
    }
};

TEST_P(FailedExport, WithoutPagesWritesWhatTheKindWritesForNoPages)
{
    const CExportOutcome outcome = Export(ReportJson({}), File());
    ExpectListedFiles(outcome);
    EXPECT_THAT(List("tmp"), IsEmpty());
    switch (GetParam().withoutPages)
    {
    case CKind::WithoutPages::Nothing:
        EXPECT_THAT(outcome, Succeeds());
        EXPECT_THAT(List("out"), IsEmpty());
        break;
    case CKind::WithoutPages::EmptyDocument:
        EXPECT_THAT(outcome, Succeeds());
        EXPECT_THAT(NamesOf(outcome), testing::ElementsAre(File()));
        EXPECT_THAT(Read("out/" + File()), testing::Not(IsEmpty()));
        break;
    case CKind::WithoutPages::Fails:
        EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
        EXPECT_THAT(List("out"), IsEmpty());
        break;
    }
}

// The pictures of the objects that an export writes beside its pages are of that export: one that fails leaves the
// earlier export's pictures of the same names as they were, and adds none.
TEST_P(FailedExport, LeavesTheEarlierFilesAndTheirPicturesAsTheyWere)
{
    for (const std::string picture : {"logo.png", "chart.png"})
        fs::copy_file(SourcePath("samples/" + picture), Path(picture));
    const Options& options = GetParam().pageFileOptions;
    ASSERT_THAT(Export(TablesReport(3, 3, "logo.png"), File(), options), Succeeds());
    const CFolderContents earlier = ReadFolder(Path("out"));
    UseFormat(GetParam().format);
    const std::string failing =
        TablesReport(2, 3, "chart.png") +
        R"({"Page": {"Standard Properties": {"Rect": [0, 0, 21000, 29700]}, "Object": [null]}})";
    ExportFailing(Write("failing.json", failing), options);
    EXPECT_TRUE(ReadFolder(Path("out")) == earlier) << "a failed export changed the earlier files or added some";
    ExpectNoHiddenFiles();
}

using CancelledExport = FailedExport;

TEST_P(CancelledExport, EndsAsTheUserCancelledTheDestinationDialog)
{
    m_user.Expect([](CDialog&) {});
    const CExportOutcome outcome = Export(TablesReport(2, 3), File(), {{"Export.Quiet", "0"}});
    EXPECT_THAT(outcome, FailsWith(ExportError::Cancelled));
    EXPECT_EQ(outcome.endStatus, HRESULT(1223)) << "the engine hears of the cancellation";
    EXPECT_THAT(outcome.files, IsEmpty());
    EXPECT_THAT(List("out"), IsEmpty());
    EXPECT_THAT(List("tmp"), IsEmpty());
}

TEST_P(FailedExport, FailsForAFolderThatCannotBeWritten)
{
    CReportFile report(FromUtf8(Write("report.json", TablesReport(2, 3))));
    SetDestination(*m_pExporter, FromUtf8("/proc/" + File()), true);
    const CExportOutcome outcome = RunExport(*m_pExporter, report, nullptr);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_THAT(List("tmp"), IsEmpty());
}

using UnwritableFile = FailedExport;

// A folder that stands where the file is to go: the user learns which file could not be written, and why.
TEST_P(UnwritableFile, NamesTheFileAndTheReason)
{
    std::filesystem::create_directories(Path("out/" + File()));
    const CExportOutcome outcome = Export(TablesReport(2, 3), File());
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_THAT(ToUtf8(outcome.errorText), testing::HasSubstr(GetParam().cannotWrite + Path("out/" + File())));
}

using FullDisk = FailedExport;

TEST_P(FullDisk, FailsTheExport)
{
    const std::string report = Write("report.json", TablesReport(3, 40));
    CExportOutcome outcome;
    {
        const CFileSizeLimit fullDisk(GetParam().fullDisk);
        outcome = ExportFile(report, File());
    }
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_THAT(List("tmp"), IsEmpty());
    EXPECT_THAT(List("out"), testing::Not(testing::Contains(testing::EndsWith(".tmp"))));
}

using FullDiskAfterAnExport = FailedExport;

TEST_P(FullDiskAfterAnExport, LeavesTheFileOfTheEarlierExportAsItWas)
{
    const std::string report = Write("report.json", TablesReport(3, 40));
    ASSERT_THAT(ExportFile(report, File()), Succeeds());
    const std::string earlier = Read("out/" + File());
    CExportOutcome outcome;
    {
        const CFileSizeLimit fullDisk(GetParam().fullDisk);
        outcome = ExportFile(report, File());
    }
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_TRUE(Read("out/" + File()) == earlier) << "the earlier file was replaced by a part of the new one";
    // Nothing half-written is left beside it, not even under a hidden name.
    EXPECT_THAT(List("out"), testing::Not(testing::Contains(testing::StartsWith("."))));
}

using ClosedFolder = FailedExport;

// The folder's files may be written but no file made beside them: a shared report folder. A failed export leaves
// every earlier file as it was; a whole one is copied over them.
TEST_P(ClosedFolder, KeepsTheEarlierFilesUnlessTheNewOnesAreWhole)
{
    const Options& options = GetParam().pageFileOptions;
    ASSERT_THAT(Export(TablesReport(3, 3), File(), options), Succeeds());
    const CFolderContents earlier = ReadFolder(Path("out"));
    const std::string failing = Write("failing.json", FailingReport());
    const std::string later = Write("later.json", TablesReport(3, 6));
    CExportOutcome written;
    {
        const CClosedFolder closed(Path("out"), {Path("out"), Path("tmp")});
        ASSERT_FALSE(closed.TakesNewFiles());
        // Each export on an exporter of its own, whose page files take the same names as the earlier ones.
        UseFormat(GetParam().format);
        ExportFailing(failing, options);
        EXPECT_TRUE(ReadFolder(Path("out")) == earlier) << "a failed export changed the earlier files";
        UseFormat(GetParam().format);
        written = ExportFile(later, File(), options);
    }
    ExpectNoHiddenFiles();
    if (GetParam().writesInAClosedFolder)
    {
        EXPECT_THAT(written, Succeeds());
        EXPECT_FALSE(ReadFolder(Path("out")) == earlier) << "the new files did not take the earlier ones' places";
        ExpectListedFiles(written);
    }
    else
    {
        EXPECT_FALSE(written.Succeeded());
        EXPECT_THAT(ToUtf8(written.errorText), testing::Not(IsEmpty()));
        EXPECT_TRUE(ReadFolder(Path("out")) == earlier);
    }
}

using PageInTheWay = FailedExport;

// A later page's file cannot be written: the earlier set of page files stays whole, rather than mixed with the new
// export's first pages.
TEST_P(PageInTheWay, LeavesTheEarlierPageFilesAsTheyWere)
{
    const Options& options = GetParam().pageFileOptions;
    ASSERT_THAT(Export(NumberedPagesReport(3), File(), options), Succeeds());
    const std::string second = Path("out/" + GetParam().secondPageFile);
    ASSERT_TRUE(fs::remove(second)) << second << " is no page file";
    fs::create_directory(second);
    const CFolderContents earlier = ReadFolder(Path("out"));
    UseFormat(GetParam().format);
    const CExportOutcome outcome = Export(TablesReport(3, 3), File(), options);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_THAT(ToUtf8(outcome.errorText), testing::HasSubstr(second));
    EXPECT_TRUE(ReadFolder(Path("out")) == earlier) << "pages of the failed export took the earlier ones' places";
    ExpectNoHiddenFiles();
}

using FullFileSystem = FailedExport;

TEST_P(FullFileSystem, FailsAndLeavesTheEarlierFilesAsTheyWere)
{
    const Options& options = GetParam().pageFileOptions;
    const std::string small = Write("small.json", TablesReport(1, 3));
    const std::string large = Write("large.json", TablesReport(20, 40));
    const CFullFileSystem disk(Path("out"), GetParam().fullDisk);
    RecordProperty("full disk", disk.Means());
    std::cout << "full disk: " << disk.Means() << "\n";
    if (!disk.Fills())
        return; // without a tmpfs, this kind's engine files fill a size limit as soon as its output does
    ASSERT_THAT(ExportFile(small, File(), options), Succeeds());
    disk.Fill();
    const CFolderContents earlier = ReadFolder(Path("out"));
    const CExportOutcome outcome = ExportFile(large, File(), options);
    EXPECT_FALSE(outcome.Succeeded()) << "reported as written on a full disk";
    EXPECT_THAT(ToUtf8(outcome.errorText), testing::Not(IsEmpty()));
    EXPECT_TRUE(ReadFolder(Path("out")) == earlier) << "the earlier files were replaced by parts of the new ones";
    ExpectNoHiddenFiles();
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FailedExport, testing::ValuesIn(AllKinds()), KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, CancelledExport,
                         testing::ValuesIn(KindsWhere([](const CKind& kind) { return kind.asksForTheDestination; })),
                         KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, UnwritableFile,
                         testing::ValuesIn(KindsWhere([](const CKind& kind) { return !kind.cannotWrite.empty(); })),
                         KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, FullDisk,
                         testing::ValuesIn(KindsWhere([](const CKind& kind) { return kind.fullDisk > 0; })), KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, FullDiskAfterAnExport,
                         testing::ValuesIn(KindsWhere([](const CKind& kind)
                                                      { return kind.fullDisk > 0 && kind.keepsAnEarlierFile; })),
                         KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, ClosedFolder, testing::ValuesIn(AllKinds()), KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, PageInTheWay,
                         testing::ValuesIn(KindsWhere([](const CKind& kind) { return !kind.secondPageFile.empty(); })),
                         KindName);
INSTANTIATE_TEST_SUITE_P(AllKinds, FullFileSystem, testing::ValuesIn(AllKinds()), KindName);
} // namespace
