/*
 * Creates an exporter of the loaded module and runs it on files in the test's sandbox folder.
 * UseFormat picks the exporter, and every export ends in ExportFile, which sets the destination
 * and then the options before the run. What the exporter tells its progress sink gathers in
 * m_listProgress, and debug output in m_sTrace, so that a test can check both afterwards. The
 * destructor lets the exporter go and then checks that nothing still counts as held.
 */
#include "tests/support/export_test.h"

#include "engine/utility/bookkeeping.h"
#include "platform/debug_output.h"
#include "platform/paths.h"
#include "platform/string_archive.h"

namespace
{
class CRecordingSink final : public CComObject<IRvXProgressSink>
{
public:
    // Both are references to members of the test, so a changed answer counts from the next
    // progress step on, and the test has to outlive the sink.
    CRecordingSink(Strings& calls, const HRESULT& answer) : m_calls(calls), m_answer(answer) {}

    HRESULT OpenStep(std::int32_t share, std::int32_t*) override { return Record("open " + std::to_string(share)); }
    // The one call that returns the test's chosen answer. It notes the step first, so a refused
    // step is in the list as well.
    HRESULT SetStepProgress(std::int32_t, std::int32_t percent, std::int32_t) override
    {
        Record("step " + std::to_string(percent));
        return m_answer;
    }
    HRESULT ReportPageFile(std::int32_t, std::int32_t page, LPCWSTR name) override
    {
        return Record("file " + std::to_string(page) + " " + ToUtf8(GetFileNameFromPath(name)));
    }
    HRESULT NotifyResultReady() override { return Record("ready"); }
    HRESULT ReportPagesDone(std::int32_t, std::int32_t count) override
    {
        return Record("pages " + std::to_string(count));
    }

private:
    HRESULT Record(std::string call)
    {
        m_calls.push_back(std::move(call));
        return S_OK;
    }

    Strings& m_calls;
    const HRESULT& m_answer;
};
} // namespace

CExportTest::CExportTest(const std::string& format, const std::string& modulePath) : m_module(FromUtf8(modulePath))
{
    if (!format.empty())
        UseFormat(format);
    SetDebugOutputListener([this](CStringView line) { m_sTrace += ToUtf8(line) + '\n'; });
}

CExportTest::~CExportTest()
{
    // Members are destroyed only after this body, so the exporter has to go here, before the
    // counts below are read.
    m_pExporter = {};
    // The listener captures this object, so it must not stay set beyond it.
    SetDebugOutputListener({});
    EXPECT_EQ(GetBookkeeping().handles, 0U) << "a metafile was never given back";
    EXPECT_EQ(GetBookkeeping().temporaryFileScopes, 0);
}

void CExportTest::UseFormat(const std::string& format)
{
    m_pExporter = m_module.Create(FromUtf8(format));
    if (!m_pExporter)
        throw std::runtime_error("The module does not offer " + format);
}

void CExportTest::Set(const Options& options)
{
    for (const auto& [key, value] : options)
        EXPECT_EQ(m_pExporter->SetOptionString(FromUtf8(key).c_str(), FromUtf8(value).c_str()), S_OK);
}

std::string CExportTest::Get(const std::string& key)
{
    return ToUtf8(GetExporterOption(*m_pExporter, FromUtf8(key).c_str()));
}

int CExportTest::GetVerbosity(int request, LPCWSTR subtype)
{
    std::int32_t answer = -1;
    EXPECT_EQ(m_pExporter->GetVerbosity(request, subtype, &answer), S_OK);
    return answer;
}

void CExportTest::ExpectDeliveryCodes(const std::string& format, const std::string& file,
                                      std::span<const CDeliveryCase> cases)
{
    for (const CDeliveryCase& test : cases)
    {
        // A new exporter for each case keeps the options of one from reaching the next.
        UseFormat(format);
        EXPECT_THAT(Export(ReportJson({}), file, test.options), Succeeds()) << testing::PrintToString(test.options);
        EXPECT_EQ(GetVerbosity(test.request, test.subtype), test.answer)
            << std::hex << "request 0x" << test.request << " " << ToUtf8(test.subtype) << " "
            << testing::PrintToString(test.options);
    }
}

CExportOutcome CExportTest::Export(const std::string& report, const std::string& file, const Options& options)
{
    return ExportFile(Write("report.json", report), file, options);
}

CExportOutcome CExportTest::ExportSample(const std::string& file, const Options& options)
{
    return ExportFile(SourcePath("samples/report.json"), file, options);
}

CExportOutcome CExportTest::ExportFile(const std::string& reportPath, const std::string& file, const Options& options)
{
    CReportFile report(FromUtf8(reportPath));
    SetDestination(*m_pExporter, FromUtf8(Path("out/" + file)), true);
    Set(options);
    return RunExport(*m_pExporter, report, MakeCom<CRecordingSink>(m_listProgress, m_nProgressAnswer).Get());
}

Strings CExportTest::NamesOf(const CExportOutcome& outcome) const
{
    Strings names;
    // A file at out/images/1.png comes back as images/1.png.
    for (const CString& file : outcome.files)
        names.push_back(std::filesystem::path(ToNativePath(file)).lexically_relative(Path("out")));
    return names;
}

Strings CExportTest::SaveOptions()
{
    const auto stream = MakeCom<CMemoryStream>();
    EXPECT_EQ(m_pExporter->SaveParameters(stream.Get()), S_OK);
    CStringArchive archive(*stream, CStringArchive::Mode::Load);
    Strings strings;
    // A seek by zero moves nothing and only asks for the position, so the loop ends once the
    // strings read reach the archive's length.
    for (std::uint64_t position = 0; position < archive.GetLength(); stream->Seek(0, STREAM_SEEK_CUR, &position))
        strings.push_back(ToUtf8(archive.ReadString()));
    return strings;
}

// The strings go in unchanged, header included, and the status is returned unchecked, so a test
// can also try a list that is refused.
HRESULT CExportTest::LoadOptions(const Strings& strings)
{
    const auto stream = MakeCom<CMemoryStream>();
    CStringArchive archive(*stream, CStringArchive::Mode::Store);
    for (const std::string& text : strings)
        archive.WriteString(FromUtf8(text));
    return m_pExporter->LoadParameters(stream.Get());
}
