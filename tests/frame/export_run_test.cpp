/*
 * Runs whole exports through the probe exporter and compares the calls it logs, so the order of
 * export, page and object steps is pinned as text. Page() and Identified() build the report's
 * JSON, and the "Probe.Fail" option picks the step that fails. An outcome keeps separate statuses
 * for start, page and end, and the tests check which of them a failure reaches. Calls() and
 * m_listProgress gather over the fixture's life, so a test with two exports sees both in one list.
 */
#include "api/report_objects.h"
#include "platform/paths.h"
#include "tests/frame/probe_test.h"

using testing::Contains;
using testing::ElementsAre;

namespace
{
class ExportRun : public ProbeTest
{
protected:
    static std::string Identified(int type, const std::string& identifier)
    {
        return ObjectJson(type, {}, {}, R"("Identifier": ")" + identifier + '"');
    }

    /// A page of 8 by 10 inches at 600 dpi, with further members of its list and of its "PageInfo".
    static std::string Page(const std::string& members, const std::string& pageInfo = R"("nPixelsPerInchX": 600)")
    {
        // Sizes are logged in micrometres: 4800 pixels / 600 per inch = 8 inches, times 25400 =
        // 203200, and 6000 pixels give 254000. A comma follows pageInfo, so it must not be empty.
        return R"({"Page": {"Standard Properties": {"PageInfo": {)" + pageInfo +
               R"(, "nPixelsPerInchY": 600, "nPixelsPhysicalX": 4800, "nPixelsPhysicalY": 6000}})" +
               (members.empty() ? "" : ", " + members) + "}}";
    }
};

TEST_F(ExportRun, DispatchesEachObjectByItsType)
{
    std::string objects;
    for (const int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        objects += Identified(type, "o" + std::to_string(type)) + ',';
    // An object without an identifier is still dispatched and logs "OnText " with nothing after
    // it.
    objects += R"({"Type": 1})";
    const std::string members = R"("Object": [)" + objects + R"(], "object": {"Type": 1, "Identifier": "lower case"},
        "Item": {"Type": 1, "Identifier": "other"}, "Text": "loose")";
    // Types 7, 9 and 12 leave no call with their identifier. The lower-case "object" is read after
    // the "Object" list, while "Item" and the loose "Text" are passed over.
    ASSERT_THAT(Export(ReportJson({Page(members)}), "r.txt", {{"Probe.DrawingCode", "256"}}), Succeeds());
    EXPECT_THAT(Calls(),
                ElementsAre("begin RET=182 TAB=9 DEC=46 pages=0", "page 1 (1) 203200x254000 offset 0 landscape 0",
                            "OnText o1", "OnRectangle o2", "OnLine o3", "OnBarcode o4", "OnDrawing o5",
                            "picture 0 (unchanged)", "OnTable o6", "OnEllipse o8", "OnRTF o10", "OnRVXObject o11",
                            "OnText ", "OnText lower case", "end page 1", "end"));
}

TEST_F(ExportRun, KeepsThePreviousGeometryForAPageWithoutResolution)
{
    const std::string first = Page({}, R"("nPixelsPerInchX": 600, "nPixelsOffsetX": -50, "nOrientation": 2)");
    // Only the horizontal resolution is missing here. The size and orientation of the first page
    // stay in force, but the new offset is taken: 30 replaces the 50 that the first page logs for
    // its -50.
    const std::string second = Page({}, R"("nPixelsOffsetX": 30)");
    ASSERT_THAT(Export(ReportJson({first, second}, R"("RepresentationCode.RET": 13)"), "r.txt"), Succeeds());
    EXPECT_THAT(Calls(),
                ElementsAre("begin RET=13 TAB=9 DEC=46 pages=0", "page 1 (1) 203200x254000 offset 50 landscape 1",
                            "end page 1", "page 2 (2) 203200x254000 offset 30 landscape 1", "end page 2", "end"));
}

TEST_F(ExportRun, SkipsThePageWhoseBeginFails)
{
    const CExportOutcome outcome = Export(ReportJson({Page(R"("Object": [)" + Identified(1, "a") + "]")}), "r.txt",
                                          {{"Probe.Fail", "BeginPage1"}});
    EXPECT_EQ(outcome.pageStatus, E_FAIL);
    // Neither the object nor an "end page 1" follows the failed begin, yet the export is still
    // closed with "end".
    EXPECT_THAT(Calls(), ElementsAre("begin RET=182 TAB=9 DEC=46 pages=0",
                                     "page 1 (1) 203200x254000 offset 0 landscape 0", "end"));
    EXPECT_THAT(m_listProgress, ElementsAre("open 0", "ready", "step 100")) << "no page was done";
}

TEST_F(ExportRun, GoesOnAfterAnObjectFailsAndReportsIt)
{
    const std::string page = Page(R"("Object": [)" + Identified(1, "a") + ',' + Identified(1, "b") + "]");
    const CExportOutcome outcome = Export(ReportJson({page}), "r.txt", {{"Probe.Fail", "Throwa"}});
    EXPECT_THAT(Calls(), Contains("OnText b"));
    // A failed object does not fail its page; it shows only in the last error.
    EXPECT_EQ(outcome.pageStatus, S_OK);
    EXPECT_EQ(outcome.lastError, ExportError::StepFailed);
    EXPECT_EQ(outcome.errorText, u"The probe fails at a.");
}

TEST_F(ExportRun, EndsAsTheEndStepAndTheLastErrorSay)
{
    struct CCase
    {
        const char* failures;
        HRESULT endStatus;
    };
    // A cancel outranks a failing end step: with both set, the status is ERROR_CANCELLED and not
    // E_FAIL.
    for (const CCase& test :
         {CCase{"", S_OK}, {"EndExport", E_FAIL}, {"Cancel", ERROR_CANCELLED}, {"Cancel EndExport", ERROR_CANCELLED}})
    {
        EXPECT_EQ(Export(ReportJson({Page({})}), "r.txt", {{"Probe.Fail", test.failures}}).endStatus, test.endStatus)
            << test.failures;
    }
    EXPECT_EQ(Export(ReportJson({Page({})}), "r.txt", {{"Probe.Fail", "BeginExport"}}).startStatus, E_FAIL);
}

TEST_F(ExportRun, RunsASecondExportAfresh)
{
    std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png"));
    const std::string page =
        Page(R"("Object": [)" +
             ObjectJson(ObjectType::Drawing, {}, {}, R"("Identifier": "d", "Engine": {"Picture": "logo.png"})") + "]");
    ASSERT_THAT(Export(ReportJson({page, page}), "first/r.txt"), Succeeds());
    const CExportOutcome second = Export(ReportJson({page}), "second/r.txt");
    ASSERT_THAT(second, Succeeds());

    // Picture numbers start again: the second export writes 00010000.png although the first got as
    // far as 00020000.png.
    EXPECT_THAT(NamesOf(second), ElementsAre("second/00010000.png", "second/r.txt"))
        << "the first export's pictures are not the second's";
    EXPECT_THAT(List("out/first"), ElementsAre("00010000.png", "00020000.png", "d.stream", "r.txt"));
    EXPECT_THAT(Calls(), Contains("page 1 (1) 203200x254000 offset 0 landscape 0").Times(2));
    EXPECT_THAT(m_listProgress, ElementsAre("open 0", "pages 1", "pages 2", "ready", "step 100", "open 0", "pages 3",
                                            "ready", "step 100"))
        << "pages done count over the exporter's life";
}

TEST_F(ExportRun, StartsWithoutAJobAndPassesOverAMissingPage)
{
    SetDestination(*m_pExporter, FromUtf8(Path("out/r.txt")), true);
    // Without a job the begin step still runs, but logs 186, 10 and 0 instead of the 182, 9 and 46
    // seen with one.
    EXPECT_EQ(m_pExporter->ExportStart(nullptr, nullptr, nullptr), S_OK);
    // The missing page is answered with S_OK and leaves no page call in the log.
    EXPECT_EQ(m_pExporter->ExportExecute(1, nullptr, nullptr), S_OK);
    EXPECT_EQ(m_pExporter->ExportEnd(), S_OK);
    EXPECT_THAT(Calls(), ElementsAre("begin RET=186 TAB=10 DEC=0 pages=0", "end"));
}

TEST_F(ExportRun, TellsTheResultFiles)
{
    ASSERT_THAT(Export(ReportJson({Page({})}), "r.txt"), Succeeds());
    CComVariant names;
    ASSERT_EQ(m_pExporter->GetFileNames(&names), S_OK);
    // The names come as an array of strings with full paths, even for a single file.
    EXPECT_EQ(names.vt, VT_ARRAY | VT_BSTR);
    EXPECT_THAT(SafeArrayToStrings(names.parray), ElementsAre(FromUtf8(Path("out/r.txt"))));
}
} // namespace
