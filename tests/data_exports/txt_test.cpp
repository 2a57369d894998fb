#include "api/report_objects.h"
#include "platform/file_dialog.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class TXTExport : public CExportTest
{
protected:
    TXTExport() : CExportTest("TXT") {}

    /// The file as Python's csv module reads it, as JSON.
    std::string ReadCSV(const std::string& file, const std::string& encoding) const
    {
        return Python("import csv, json, sys\n"
                      "with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:\n"
                      "    print(json.dumps(list(csv.reader(f)), ensure_ascii=False), end='')",
                      {Path("out/" + file), encoding});
    }

    static std::string CellJson(int type, const std::string& own, const std::string& root)
    {
        return ObjectJson(type, {20, 40, 50, 46}, own,
                          R"("Visible": true, "Width": 3000)" + (root.empty() ? "" : ", " + root));
    }

    static std::string LineJson(const std::vector<std::string>& cells)
    {
        std::string joined;
        for (const std::string& cell : cells)
            joined += (joined.empty() ? "" : ",") + cell;
        return R"({"InternalType": {"LineType": 1}, "Cell": [)" + joined + "]}";
    }
};

TEST_F(TXTExport, ReadsBackCellForCellInEveryCharacterSet)
{
    const std::string page1 = PageJson({TableJson({
        {LineType::Header, {"Entry", "Text", "Amount"}},
        {LineType::Body, {"A-1", "Grüße, \"quoted\"", "£ 1,240.50"}},
        {LineType::Body, {"A-2", "two¶lines", ""}},
    })});
    const std::string page2 = PageJson({TableJson({
        {LineType::Header, {"Entry", "Text", "Amount"}},
        {LineType::Body, {"A-3", "'; \t|", "-0.5"}},
    })});
    const std::string rows = R"([["A-1", "Grüße, \"quoted\"", "£ 1,240.50"], ["A-2", "two lines", ""], )"
                             R"(["A-3", "'; \t|", "-0.5"]])";
    const std::pair<std::string, std::string> charsets[] = {
        {"UNICODE", "utf-16"}, {"UTF8", "utf-8-sig"}, {"ANSI", "cp1252"}, {"ASCII", "cp437"}};
    for (const auto& [charset, encoding] : charsets)
    {
        ASSERT_THAT(Export(ReportJson({page1, page2}), "r.csv", {{"TXT.Charset", charset}}), Succeeds());
        EXPECT_EQ(ReadCSV("r.csv", encoding), rows) << charset;
    }
    EXPECT_EQ(Read("out/r.csv").substr(0, 6), "\"A-1\",") << "no mark in code page 437, whatever TXT.WriteBOM says";
}

TEST_F(TXTExport, WritesLinesAsTheOptionsSay)
{
    const std::string page = PageJson({TableJson({
        {LineType::Header, {"Head"}},
        {LineType::Body, {"a", "b\"c"}},
        {LineType::GroupHeader, {"grp"}},
        {LineType::Body, {"d", ""}},
        {LineType::Footer, {"Foot"}},
    })});
    struct CCase
    {
        Options options;
        std::string text;
    };
    const CCase cases[] = {
        {{}, "\"a\",\"b\"\"c\"\r\n\"d\",\"\"\r\n\"a\",\"b\"\"c\"\r\n\"d\",\"\"\r\n"},
        {{{"TXT.SeparatorChar", "NONE"}, {"TXT.FrameChar", "NONE"}}, "ab\"c\r\nd\r\nab\"c\r\nd\r\n"},
        {{{"TXT.SeparatorChar", ";;"}, {"TXT.FrameChar", "'"}}, "'a';;'b\"c'\r\n'd';;''\r\n'a';;'b\"c'\r\n'd';;''\r\n"},
        {{{"TXT.SeparatorChar", "TAB"},
          {"TXT.FrameChar", "NONE"},
          {"TXT.IgnoreHeaderFooterLines", "0"},
          {"TXT.IgnoreGroupLines", "0"}},
         "Head\r\na\tb\"c\r\ngrp\r\nd\t\r\nFoot\r\nHead\r\na\tb\"c\r\ngrp\r\nd\t\r\nFoot\r\n"},
        {{{"TXT.SeparatorChar", "BLANK"}, {"TXT.FrameChar", "NONE"}, {"TXT.IgnoreHeaderFooterLines", "2"}},
         "Head\r\na b\"c\r\nd \r\nFoot\r\na b\"c\r\nd \r\n"},
    };
    for (const CCase& test : cases)
    {
        Options options{{"TXT.Charset", "UTF8"}, {"TXT.WriteBOM", "0"}};
        options.insert(options.end(), test.options.begin(), test.options.end());
        UseFormat("TXT");
        ASSERT_THAT(Export(ReportJson({page, page}), "r.txt", options), Succeeds());
        EXPECT_EQ(Read("out/r.txt"), test.text) << testing::PrintToString(test.options);
    }

    // A group line that is left out does not end the block of headers before it; one that is written does.
    const std::string headers = PageJson({TableJson({
        {LineType::Header, {"H1"}},
        {LineType::GroupHeader, {"g"}},
        {LineType::Header, {"H2"}},
        {LineType::Body, {"b"}},
    })});
    const std::pair<std::string, std::string> groupCases[] = {{"1", "H1\r\nH2\r\nb\r\n"}, {"0", "H1\r\ng\r\nb\r\n"}};
    for (const auto& [groupLines, text] : groupCases)
    {
        UseFormat("TXT");
        ASSERT_THAT(Export(ReportJson({headers}), "r.txt",
                           {{"TXT.Charset", "UTF8"},
                            {"TXT.WriteBOM", "0"},
                            {"TXT.FrameChar", "NONE"},
                            {"TXT.IgnoreHeaderFooterLines", "2"},
                            {"TXT.IgnoreGroupLines", groupLines}}),
                    Succeeds());
        EXPECT_EQ(Read("out/r.txt"), text) << groupLines;
    }
}

/// The first limit stops the first page, the second only the end, when the last of the file is written.
TEST_F(TXTExport, FailsOnAFullDisk)
{
    std::vector<CTableRow> rows(1000, {LineType::Body, {"a long enough cell", "and another one"}});
    const std::string report =
        Write("report.json", ReportJson({PageJson({TableJson(rows)}), PageJson({TableJson(rows)})}));
    for (const std::size_t room : {100, 150000})
    {
        const CFileSizeLimit limit(room);
        EXPECT_THAT(ExportFile(report, "r.csv"), FailsWith(ExportError::StepFailed)) << room;
    }
}

TEST_F(TXTExport, WritesWhatTablesHoldAndNothingElse)
{
    const std::string table = ObjectJson(
        ObjectType::Table, {20, 40, 120, 60},
        R"("Line": [)" +
            LineJson({
                TextJson("x", {}, R"("Visible": false, "Width": 3000)"),
                TextJson("y", {}, R"("Visible": true, "Width": 0)"),
                ObjectJson(ObjectType::Text, {}, R"("Paragraph": [{"Text": "ab"}, {"Text": "cd"}])",
                           R"("Visible": true, "Width": 3000)"),
                CellJson(ObjectType::RTF, R"("Text": "{\\rtf1 Gr\\'fc\\'dfe}")", R"("Engine": {"PlainText": "Grüße"})"),
                CellJson(ObjectType::Drawing, R"("bFill": true)", ""),
            }) +
            "]");
    const std::string crosstab = ObjectJson(ObjectType::Extension, {20, 70, 120, 80},
                                            R"("Line": [)" + LineJson({TextJson("€", {}, R"("Width": 10)")}) + "]",
                                            R"("Subtype": "RVCrosstab")");
    const std::string report = ReportJson({PageJson({
        TextJson("page text"),
        table,
        ObjectJson(ObjectType::Extension, {}, "", R"("Subtype": "RVGauge")"),
        ObjectJson(ObjectType::Table, {10, 10, 10, 50}, R"("Line": [)" + LineJson({TextJson("flat", {}, "")}) + "]"),
        crosstab,
    })});
    ASSERT_THAT(Export(report, "r.txt", {{"TXT.Charset", "ANSI"}}), Succeeds());
    EXPECT_EQ(Read("out/r.txt"), "\"abcd\",\"Gr\xFC\xDF"
                                 "e\",\"\"\r\n\r\n\"\x80\"\r\n");

    ASSERT_THAT(Export(report, "r.txt", {{"TXT.Charset", "ANSI"}, {"Verbosity.RTF", "1"}}), Succeeds());
    EXPECT_THAT(Read("out/r.txt"), HasSubstr("\"{\\rtf1 Gr\\'fc\\'dfe}\"")) << "RTF source in the file's code page";
}

TEST_F(TXTExport, AsksOnlyForTablesAndTheirCells)
{
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Text, u"", 0},
        {{}, Request::InCell | ObjectType::Text, u"", 0x100},
        {{}, Request::InCell | ObjectType::RTF, u"", 0x200},
        {{{"Verbosity.RTF", "1"}}, Request::InCell | ObjectType::RTF, u"", 0x100},
        {{{"Verbosity.RTF", "3"}}, Request::InCell | ObjectType::RTF, u"", 0},
        {{}, ObjectType::Table, u"", 0x100},
        {{}, ObjectType::TableRequest, u"", 0x100},
        {{}, ObjectType::Extension, u"RVCrosstab", 0x100},
        {{}, ObjectType::Extension, u"RVGauge", 0},
        {{}, Request::InCell | ObjectType::Drawing, u"", 0},
        {{}, ObjectType::Page, u"", 0},
        {{{"Export.OnlyTableData", "0"}}, ObjectType::Page, u"", Delivery::EnhancedMetafile},
        {{{"Export.OnlyTableData", "0"}}, ObjectType::Table, u"", 0},
    };
    ExpectDeliveryCodes("TXT", "r.txt", cases);
    std::intptr_t value = 0;
    EXPECT_EQ(m_pExporter->GetOption(RVXEXPORT_OPTION_SUPPRESS_CLIPPING, &value), S_OK);
    EXPECT_EQ(value, 0) << "on the layout path";
}

TEST_F(TXTExport, WritesNoFileWithoutPagesAndFailsWhereNoneCanBeMade)
{
    ASSERT_THAT(Export(ReportJson({}), "r.csv"), Succeeds());
    EXPECT_THAT(List("out"), ElementsAre());

    std::filesystem::create_directories(Path("out/r.csv"));
    const CExportOutcome outcome = Export(ReportJson({PageJson({TableJson({{LineType::Body, {"a"}}})})}), "r.csv");
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("r.csv"));
    EXPECT_THAT(outcome.files, ElementsAre());
}

TEST_F(TXTExport, LaysOutAReportThatIsNoListThroughTheTextDevice)
{
    const std::string report =
        ReportJson({PageJson({TextJson("Invoice 4711", {20, 20, 120, 30})})}, R"("Engine": {"ProjectType": 1})");
    const CExportOutcome outcome = Export(report, "r.txt", {{"TXT.Charset", "UTF8"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_EQ(ToUtf8(GetExporterText(*m_pExporter, &IRvXExport::GetName)), "TXT_LAYOUT");
    EXPECT_EQ(Get("Export.OnlyTableData"), "0");
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    EXPECT_THAT(Read("out/r.txt"), HasSubstr("Invoice 4711"));
}

TEST_F(TXTExport, SavesAndLoadsItsOptions)
{
    Set({{"TXT.Charset", "UTF8"}, {"TXT.SeparatorChar", ";;"}});
    const Strings saved = SaveOptions();
    EXPECT_THAT(saved, ElementsAre("***vornik TXT-Export-Options V2.0***", "1", "1", "UTF8", "\"", ";;", "1", "1"));

    UseFormat("TXT");
    EXPECT_EQ(LoadOptions(saved), S_OK);
    EXPECT_EQ(Get("TXT.Charset") + Get("TXT.SeparatorChar"), "UTF8;;");

    for (const Strings& other : {Strings{"short"}, Strings{"***vornik XML-Export-Options V1.0***", "96"}})
    {
        UseFormat("TXT");
        EXPECT_EQ(LoadOptions(other), S_OK);
        EXPECT_EQ(Get("TXT.Charset"), "UNICODE");
    }
}

TEST_F(TXTExport, OptionsDialogEditsTheOptions)
{
    Set({{"TXT.Charset", "utf8"},
         {"TXT.IgnoreHeaderFooterLines", "2"},
         {"TXT.SeparatorChar", "TAB"},
         {"TXT.FrameChar", "::"},
         {"Export.OnlyTableData", "7"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(4365).value, 1) << "an unknown charset shows as ASCII";
            EXPECT_EQ(dialog.Item(2663).value, 1);
            EXPECT_EQ(dialog.Item(103).text, u"Tab");
            EXPECT_EQ(dialog.Item(105).text, u"::");
            EXPECT_FALSE(dialog.Item(6437).IsShown());
            for (const CDialogMessage& message : {CDialogMessage{2663, 2}, {125, 0}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_THAT(SaveOptions(),
                ElementsAre("***vornik TXT-Export-Options V2.0***", "0", "0", "ASCII", "::", "TAB", "1", "1"));

    m_user.Expect([](CDialog& dialog) { dialog.Dispatch({4365, 3}); });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);
    EXPECT_EQ(Get("TXT.Charset"), "ASCII");
}

TEST_F(TXTExport, WritesAsTheOptionsChosenOnTheWayToTheDestinationSay)
{
    const std::string report = ReportJson({PageJson({TableJson({
        {LineType::Header, {"Entry", "Text"}},
        {LineType::GroupHeader, {"Group", "Tea"}},
        {LineType::Body, {"A-1", "Grüner Tee"}},
        {LineType::Footer, {"Sum", "1"}},
    })})});
    m_user.Expect(
        [&](CDialog& dialog)
        {
            // UTF-8, every header and footer line, and group lines too.
            m_user.ExpectAndConfirm({{4365, 3}, {2663, 2}, {125, 0}, {103, 0, u";"}});
            EXPECT_TRUE(dialog.Dispatch({101}));
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(Path("out"))}));
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, u"chosen.csv"}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    ASSERT_THAT(Export(report, "r.csv", {{"Export.Quiet", "0"}, {"Export.OptionsButtonAvailable", "1"}}), Succeeds());
    EXPECT_EQ(Get("TXT.Charset") + " " + Get("TXT.IgnoreHeaderFooterLines") + Get("TXT.IgnoreGroupLines"), "UTF8 00");
    EXPECT_EQ(Read("out/chosen.csv"), "\xEF\xBB\xBF\"Entry\";\"Text\"\r\n\"Group\";\"Tea\"\r\n"
                                      "\"A-1\";\"Grüner Tee\"\r\n\"Sum\";\"1\"\r\n");
}

TEST_F(TXTExport, WritesNothingWhenTheUserCancels)
{
    m_user.Expect([](CDialog&) {});
    const CExportOutcome outcome =
        Export(ReportJson({PageJson({TableJson({{LineType::Body, {"a"}}})})}), "r.csv", {{"Export.Quiet", "0"}});
    EXPECT_EQ(outcome.lastError, ExportError::Cancelled);
    EXPECT_EQ(outcome.endStatus, HRESULT(1223));
    EXPECT_THAT(List("out"), ElementsAre());
}
} // namespace
