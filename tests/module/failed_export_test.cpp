// Exports that cannot be done end in the failure that the exporter gives for them, and never in success.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "api/report_objects.h"
#include "platform/paths.h"

using testing::IsEmpty;

namespace
{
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

    /// Pages with a text and a table, which every kind writes something of.
    static std::string TablesReport(int pageCount, int rowCount)
    {
        const std::vector<CTableRow> rows(rowCount, {LineType::Body, {"a cell of some length", "and another one"}});
        std::vector<std::string> pages;
        for (int number = 1; number <= pageCount; ++number)
            pages.push_back(PageJson({TextJson("Page " + std::to_string(number)), TableJson(rows)}));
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
} // namespace
