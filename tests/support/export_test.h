#pragma once

#include "engine/host/export_module.h"
#include "engine/host/export_run.h"
#include "platform/encoding.h"
#include "tests/support/reports.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_presenter.h"

using Options = std::vector<std::pair<std::string, std::string>>;

/// A delivery request of the engine and the code that the exporter is to answer, once an export started with the
/// options.
struct CDeliveryCase
{
    Options options;
    int request;
    LPCWSTR subtype;
    int answer;
};

/// Drives an exporter of the loaded module, as an engine does.
class CExportTest : public CSandboxTest
{
protected:
    /// Another module file than this build's can be named.
    explicit CExportTest(const std::string& format = {}, const std::string& modulePath = BinaryPath("vxrv23ex.rvx"));
    ~CExportTest() override;

    /// Replaces the exporter by a new one.
    void UseFormat(const std::string& format);

    void Set(const Options& options);
    std::string Get(const std::string& key);
    int GetVerbosity(int request, LPCWSTR subtype = u"");

    /// For each case, a new exporter of the format starts and ends an export without pages into "out/<file>", and is
    /// then asked.
    void ExpectDeliveryCodes(const std::string& format, const std::string& file, std::span<const CDeliveryCase> cases);

    /// Exports a report, given as its text, quietly into "out/<file>". The options are set last.
    CExportOutcome Export(const std::string& report, const std::string& file, const Options& options = {});
    CExportOutcome ExportSample(const std::string& file, const Options& options = {});
    CExportOutcome ExportFile(const std::string& reportPath, const std::string& file, const Options& options = {});

    /// The result files as native paths, relative to the folder "out".
    Strings NamesOf(const CExportOutcome& outcome) const;

    /// The strings of the options stream, its header first.
    Strings SaveOptions();
    HRESULT LoadOptions(const Strings& strings);

    /// Switches the exporter's tracing on. The debug output is collected in m_sTrace in any case.
    void StartTracing() { m_pExporter->SetOption(RVXEXPORT_OPTION_DEBUG, 1); }

    CExportModule m_module;
    CComPtr<IRvXExport> m_pExporter;
    CScriptedPresenter m_user;
    std::string m_sTrace;

    /// What the progress sink was told: "open 30", "step 100", "pages 2", "file 1 name", "ready".
    Strings m_listProgress;
    HRESULT m_nProgressAnswer = S_OK;
};

MATCHER(Succeeds, "")
{
    *result_listener << (arg.Succeeded() ? "no error" : ToUtf8(arg.DescribeFailure()));
    return arg.Succeeded();
}

MATCHER_P(FailsWith, code, "")
{
    *result_listener << "last error " << arg.lastError << ": " << ToUtf8(arg.errorText);
    return arg.lastError == code && (arg.startStatus != S_OK || arg.pageStatus != S_OK || arg.endStatus != S_OK);
}

inline void PrintTo(const CExportOutcome& outcome, std::ostream* out)
{
    *out << outcome.files.size() << " result files";
}
