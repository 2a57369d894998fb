/*
 * Drives the probe exporter through its public interface to check how options are set by key and
 * by number, how they survive a stream, and what is traced while a job runs. The stream tests save
 * a block, change the options and load it back, or load bytes built by hand, and then read the
 * options to see what was taken. The tracing tests switch the trace on before the export and
 * filter its lines by a part of their text. The last fixture uses a real format to check how a
 * resource module is accepted or refused.
 */
#include "platform/string_archive.h"
#include "tests/frame/probe_test.h"

using testing::_;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Must equal the first version in the probe's stream layout: saved blocks begin with it, and its
// 31 characters set the length below which a cut stream is ignored.
constexpr const char* kNewest = "***Probe-Export-Options V2.0***";

class Options : public ProbeTest
{
protected:
    CComPtr<CMemoryStream> SavedBlock()
    {
        auto stream = MakeCom<CMemoryStream>();
        EXPECT_EQ(m_pExporter->SaveParameters(stream.Get()), S_OK);
        return stream;
    }

    HRESULT LoadBytes(const CByteArray& bytes)
    {
        return m_pExporter->LoadParameters(MakeCom<CMemoryStream>(bytes).Get());
    }
};

TEST_F(Options, KeepsStringOptionsUnderTheirKeys)
{
    // Setting and reading spell this key differently. The value set under "Export.Mail.To" is read
    // under "Export.Mail.TO", while reading with the spelling used for setting is refused and
    // leaves the value empty.
    Set({{"Export.Mail.To", "a@example.com"}, {"Export.ZIPFile", "other.zip"}});
    EXPECT_EQ(Get("Export.Mail.TO"), "a@example.com");
    CComBSTR value;
    EXPECT_EQ(m_pExporter->GetOptionString(u"Export.Mail.To", value.InOut()), E_INVALIDARG);
    EXPECT_EQ(m_pExporter->GetOptionString(u"Unknown", value.InOut()), E_INVALIDARG);
    EXPECT_EQ(value.ToString(), u"");

    // After this call the options are back at their defaults, so the archive name that was
    // "other.zip" reads "export.zip" again.
    Set({{"", ""}});
    EXPECT_EQ(Get("Export.ZIPFile"), "export.zip");
    EXPECT_EQ(Get("Export.Mail.TO"), "");
}

TEST_F(Options, AnswersNumericOptionsOfTheBase)
{
    std::intptr_t value = 0;
    EXPECT_EQ(m_pExporter->GetOption(RVXEXPORT_OPTION_SUPPORTSCONFIGDIALOG, &value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_pExporter->GetOption(RVXEXPORT_OPTION_RELEASEMODE, &value), S_OK);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(m_pExporter->SetOption(RVXEXPORT_OPTION_LANGUAGE, 7), S_OK);
    EXPECT_EQ(m_pExporter->GetOption(RVXEXPORT_OPTION_LANGUAGE, &value), S_OK);
    EXPECT_EQ(value, 7);
    // Ids that the base does not know must be refused in both directions, so that a caller cannot
    // mistake a dropped value for a stored one.
    for (const int id : {13, 14, 18, 20, 21, 22, 23, 0, -1})
    {
        EXPECT_EQ(m_pExporter->SetOption(id, 1), E_INVALIDARG) << id;
        EXPECT_EQ(m_pExporter->GetOption(id, &value), E_INVALIDARG) << id;
    }
    EXPECT_EQ(m_pExporter->SetOption(RVXEXPORT_OPTION_HLIBRARY, 0), S_OK);
    EXPECT_EQ(m_pExporter->SetOption(RVXEXPORT_OPTION_NTFY_JOBID, 5), S_OK);
}

TEST_F(Options, TakesANegativeErrorCodeFromTheEngine)
{
    // Both calls answer S_OK, so the result does not tell whether the code was taken: 5 leaves the
    // last error at 0, and only -7 replaces it.
    EXPECT_EQ(m_pExporter->SetOption(RVXEXPORT_OPTION_NTFY_RVERRORCODE, 5), S_OK);
    EXPECT_EQ(m_pExporter->GetLastError(), 0);
    EXPECT_EQ(m_pExporter->SetOption(RVXEXPORT_OPTION_NTFY_RVERRORCODE, -7), S_OK);
    EXPECT_EQ(m_pExporter->GetLastError(), -7);
}

TEST_F(Options, SurviveTheirStream)
{
    Set({{"Export.File", "saved.txt"}, {"Probe.DrawingCode", "258"}, {"Probe.SMTPPassword", "s3cret ünïcode"}});
    const CComPtr<CMemoryStream> stream = SavedBlock();
    // The second save goes into the same stream. The load further down must still find the first
    // block, so it yields "saved.txt" and not "second.txt".
    Set({{"Export.File", "second.txt"}});
    ASSERT_EQ(m_pExporter->SaveParameters(stream.Get()), S_OK);
    EXPECT_EQ(stream->GetBytes().size() % 2, 0U) << "a second block follows the first";

    Set({{"", ""}});
    ASSERT_EQ(m_pExporter->LoadParameters(stream.Get()), S_OK);
    EXPECT_EQ(Get("Export.File") + Get("Probe.DrawingCode") + Get("Probe.SMTPPassword"), "saved.txt258s3cret ünïcode");
    // The strings come in the order of the layout's key list: header, file, drawing code,
    // password.
    EXPECT_THAT(SaveOptions(), ElementsAre(kNewest, "saved.txt", "258", "s3cret ünïcode"));
}

TEST_F(Options, ReadAnOlderVersionAndPassOverAnUnknownOne)
{
    Set({{"Probe.DrawingCode", "258"}});
    // Version 1.0 holds the file name alone. A key that the older block lacks keeps its current
    // value, here 258, and does not fall back to the probe's default of 265.
    EXPECT_EQ(LoadOptions({"***Probe-Export-Options V1.0***", "old.txt"}), S_OK);
    EXPECT_EQ(Get("Export.File") + Get("Probe.DrawingCode"), "old.txt258");
    // An unknown header is no error for the caller: the load answers S_OK and leaves the options
    // as they were.
    EXPECT_EQ(LoadOptions({"***Probe-Export-Options V9.0***", "new.txt"}), S_OK);
    EXPECT_EQ(Get("Export.File"), "old.txt");
}

TEST_F(Options, ReadEightBitStringsInTheANSICodePage)
{
    CByteArray bytes;
    // Each string is one length byte followed by that many single-byte characters, in the order
    // header, file, drawing code, password. The byte E9 has to come out as é.
    for (const std::string_view text :
         {std::string_view(kNewest), std::string_view("caf\xe9.txt"), std::string_view("1"), std::string_view("x")})
    {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    EXPECT_EQ(LoadBytes(bytes), S_OK);
    EXPECT_EQ(Get("Export.File"), "café.txt");
}

TEST_F(Options, RestoreTheDefaultsFromAStreamCutAnywhere)
{
    Set({{"Probe.DrawingCode", "258"}});
    const CByteArray whole = SavedBlock()->GetBytes();
    // The threshold is counted in bytes: cuts of 0 to 30 bytes are answered with S_OK and change
    // nothing, while cuts from 31 up to one byte short of the whole fail and put the defaults
    // back.
    const std::size_t headerLength = std::string_view(kNewest).size();
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
    {
        // Set again in each round, because a failed load in the round before has replaced the name
        // with "probe.txt".
        Set({{"Export.File", "kept.txt"}});
        const HRESULT answer = LoadBytes(CByteArray(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        if (cut < headerLength)
        {
            EXPECT_EQ(answer, S_OK) << "too short to be anything: " << cut;
            EXPECT_EQ(Get("Export.File"), "kept.txt");
        }
        else
        {
            EXPECT_EQ(answer, E_FAIL) << cut;
            EXPECT_EQ(Get("Export.File"), "probe.txt") << cut;
        }
    }
    // One message for each failing cut, so none for the 31 short ones.
    EXPECT_EQ(m_user.m_listMessages.size(), whole.size() - headerLength) << "each failure is shown as a warning";
    EXPECT_THAT(m_user.m_listMessages.front(), HasSubstr("end too early"));
}

TEST_F(Options, RefuseAStringLongerThanTheStream)
{
    // The header's length field claims 2^64 - 1 characters, in its widest form.
    CByteArray bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // The padding lifts the stream well over the 31 bytes below which a load answers S_OK without
    // a look at the content, so E_FAIL here comes from the claimed length.
    bytes.resize(200, 'a');
    EXPECT_EQ(LoadBytes(bytes), E_FAIL);
    bytes = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    bytes.resize(200, 'a');
    EXPECT_EQ(LoadBytes(bytes), E_FAIL);
}

class Tracing : public ProbeTest
{
protected:
    /// The lines of the trace, without the prefix that each carries, and only those that hold the part.
    Strings TraceLines(const std::string& part) const
    {
        // Lines are matched anywhere but returned from behind the prefix, whose text is 11
        // characters long with its blank. A line without the prefix fails the test and is left
        // out, and the search goes on with the next line.
        Strings lines;
        std::istringstream trace(m_sTrace);
        for (std::string line; std::getline(trace, line);)
        {
            const std::size_t prefix = line.find("[vxrv23EX] ");
            EXPECT_NE(prefix, std::string::npos) << line;
            if (prefix != std::string::npos && line.find(part) != std::string::npos)
                lines.push_back(line.substr(prefix + 11));
        }
        return lines;
    }
};

TEST_F(Tracing, WritesNothingWhileSwitchedOff)
{
    // Even a cancelled export, which sets an error, must leave no trace and no log files; the
    // result file written before the cancel stays.
    ASSERT_THAT(Export(ReportJson({PageJson({})}), "r.txt", {{"Probe.Fail", "Cancel"}}), Not(Succeeds()));
    EXPECT_EQ(m_sTrace, "");
    EXPECT_THAT(List("out"), ElementsAre("r.txt"));
}

TEST_F(Tracing, DumpsTheJobAndEachPageBesideTheResult)
{
    StartTracing();
    ASSERT_THAT(Export(NumberedPagesReport(2), "r.txt"), Succeeds());
    // Number 0 is the dump of the job, and the pages follow from 1, so two pages give three logs.
    EXPECT_THAT(List("out"), ElementsAre("0000000p.log", "0000001p.log", "0000002p.log", "r.txt"));
    EXPECT_THAT(Read("out/0000002p.log"), HasSubstr("Page 2"));
    // Two trace lines carry the name. Only the first is pinned, up to the address, which differs
    // from run to run.
    EXPECT_THAT(TraceLines("Base:OnExportExecute"), ElementsAre(HasSubstr("Base:OnExportExecute(1, 0x"), _));
    EXPECT_THAT(TraceLines("Base:EnumObjects"), ElementsAre("Base:EnumObjects('', 1 ())", _));
}

TEST_F(Tracing, WarnsOfAPictureThatIsNotThere)
{
    StartTracing();
    // The missing picture is a warning only, so the export has to succeed as well.
    ASSERT_THAT(Export(ReportJson({PageJson({ObjectJson(5)})}), "r.txt", {{"Probe.DrawingCode", "256"}}), Succeeds());
    EXPECT_THAT(TraceLines("WRN"),
                ElementsAre("WRN: CRvxExporter::GetDrawingStream(): empty stream token was passed."));
}

TEST_F(Tracing, NeverShowsAPassword)
{
    StartTracing();
    // The three passwords share the start "hunter", so one search rules out them all. They pass
    // through the trace when options are listed, set during the job and saved. The searches for
    // asterisks prove that those lines were really written, as an empty trace would hold no
    // password either.
    Set({{"Probe.SMTPPassword", "hunter2"}, {"Export.Mail.SMTP.Password", "hunter3"}});
    SetDestination(*m_pExporter, FromUtf8(Path("out/r.txt")), true);
    ASSERT_EQ(m_pExporter->ExportStart(nullptr, nullptr, nullptr), S_OK);
    Set({{"Probe.SMTPPassword", "hunter4"}});
    m_pExporter->SaveParameters(MakeCom<CMemoryStream>().Get());
    ASSERT_EQ(m_pExporter->ExportEnd(), S_OK);

    EXPECT_THAT(m_sTrace, AllOf(Not(HasSubstr("hunter")), HasSubstr("Probe.SMTPPassword='*****'"),
                                HasSubstr("Export.Mail.SMTP.Password='*****'"),
                                HasSubstr("Base:SetOptionString(Probe.SMTPPassword, *****)"),
                                HasSubstr("Probe.SMTPPassword=*****")));
}

TEST_F(Tracing, ReportsTheLastErrorAndKeepsItsText)
{
    StartTracing();
    // The probe throws at the object whose identifier is "x". The frame turns the exception into
    // StepFailed, traced as -12, and keeps the exception's text as the error description.
    ASSERT_EQ(
        Export(ReportJson({PageJson({TextJson("a", {}, R"("Identifier": "x")")})}), "r.txt", {{"Probe.Fail", "Throwx"}})
            .lastError,
        ExportError::StepFailed);
    EXPECT_THAT(TraceLines("DoSetLastError"), ElementsAre("Base:Error! DoSetLastError(-12,The probe fails at x.)"));

    // A new export clears the number but not the text, so ErrorDescription on its own does not
    // show that the latest export failed.
    ASSERT_THAT(Export(ReportJson({}), "r.txt"), Succeeds());
    EXPECT_EQ(m_pExporter->GetLastError(), 0);
    EXPECT_EQ(Get("ErrorDescription"), "The probe fails at x.") << "a new export keeps the text";
    Set({{"ErrorDescription", "own"}});
    EXPECT_EQ(Get("ErrorDescription"), "own");
}

TEST_F(Tracing, TellsTheSystemsMessageForASystemError)
{
    struct CCase
    {
        const char* failure;
        const char16_t* text;
    };
    // Code 2 has a system message. Code 100000 has none, so the text falls back to the number in
    // hexadecimal with eight digits: 100000 is 0x000186a0.
    for (const CCase& test :
         {CCase{"SystemError2", u"No such file or directory"}, {"SystemError100000", u"0x000186a0"}})
    {
        UseFormat("PROBE0");
        const CExportOutcome outcome = Export(ReportJson({}), "r.txt", {{"Probe.Fail", test.failure}});
        EXPECT_EQ(outcome.lastError, ExportError::CannotOpen);
        EXPECT_EQ(outcome.errorText, test.text);
    }
}

TEST_F(Tracing, TracesNumericOptionsOnlyWhileExporting)
{
    StartTracing();
    // The trace is switched on but no job is running, so this call must leave it empty. The calls
    // after ExportEnd must likewise add nothing to the two expected lines.
    m_pExporter->SetOption(RVXEXPORT_OPTION_LANGUAGE, 7);
    EXPECT_EQ(m_sTrace, "");
    SetDestination(*m_pExporter, FromUtf8(Path("out/r.txt")), true);
    ASSERT_EQ(m_pExporter->ExportStart(nullptr, nullptr, nullptr), S_OK);
    m_pExporter->SetOption(RVXEXPORT_OPTION_CODEPAGE, 1252);
    m_pExporter->SetOption(21, 1);
    ASSERT_EQ(m_pExporter->ExportEnd(), S_OK);
    m_pExporter->SetOption(RVXEXPORT_OPTION_DEBUG, 0);
    m_pExporter->SetOption(RVXEXPORT_OPTION_LANGUAGE, 7);
    EXPECT_THAT(TraceLines("SetOption("),
                ElementsAre("Base:SetOption(RVXEXPORT_OPTION_CODEPAGE, 1252)", "Base:SetOption(21, 1)"));
    // The number is E_INVALIDARG (0x80070057) as a signed 32-bit value. The call is traced before
    // its refusal, so id 21 appears in both lists.
    EXPECT_THAT(TraceLines("->-2147024809"), ElementsAre("->-2147024809")) << "id 21 is not the base's";
}

// An engine may pass any number as its resource module: one that is no module is refused, and every lookup that
// follows, of a text, an icon or a dialog template, finds nothing instead of reaching into it.
class ResourceModuleOption : public CExportTest
{
protected:
    ResourceModuleOption() : CExportTest("XML") {}
};

TEST_F(ResourceModuleOption, RefusesANumberThatIsNoModule)
{
    IRvXExport& exporter = *m_pExporter;
    int onTheStack = 0;
    // A small number, a number that looks like an address, and the address of a live variable. The
    // last one can be read without a fault, so a check that only tests for readable memory would
    // let it pass.
    for (const std::intptr_t bogus :
         {std::intptr_t{1}, std::intptr_t{0x7F3A1000}, reinterpret_cast<std::intptr_t>(&onTheStack)})
    {
        EXPECT_EQ(exporter.SetOption(RVXEXPORT_OPTION_HLIBRARY, bogus), E_FAIL) << bogus;
        EXPECT_EQ(GetExporterText(exporter, &IRvXExport::GetDescription), u"") << bogus;
        HICON icon = nullptr;
        EXPECT_EQ(exporter.GetIcon(&icon), S_OK);
        EXPECT_EQ(icon, nullptr);
        EXPECT_NE(exporter.OptionsDialog(nullptr), S_OK) << "a dialog without its template cannot show";
    }
    // Run after the three refusals to show that they leave the exporter usable: with a real module
    // the description is found again.
    EXPECT_EQ(exporter.SetOption(RVXEXPORT_OPTION_HLIBRARY, reinterpret_cast<std::intptr_t>(GetEngineResources())),
              S_OK);
    EXPECT_NE(GetExporterText(exporter, &IRvXExport::GetDescription), u"");
}
} // namespace
