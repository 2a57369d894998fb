/*
 * Runs the listing and export commands against a freshly created export module. An export creates
 * the exporter by its format name, hands it the trace option, the destination and the user's
 * settings in that order, then runs it over the report with a progress sink. Paths of written
 * files go to standard output, while progress and trace lines go to standard error, so the output
 * can be piped.
 */
#include "engine/rvexport/commands.h"

#include "engine/host/export_module.h"
#include "engine/host/export_run.h"
#include "engine/host/progress_sink.h"
#include "engine/rvexport/terminal_presenter.h"
#include "platform/debug_output.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <iostream>
#include <unistd.h>

namespace
{
/// Counts the pages on one line of the terminal, which it clears again.
class CTerminalProgress final : public CProgressSink
{
public:
    HRESULT ReportPagesDone(std::int32_t, std::int32_t count) override
    {
        // The carriage return without a newline lets each count overwrite the last one.
        std::cerr << "\rPage " << count << std::flush;
        return S_OK;
    }

    HRESULT NotifyResultReady() override { return ClearLine(); }
    HRESULT SetStepProgress(std::int32_t, std::int32_t percent, std::int32_t) override
    {
        return percent == 100 ? ClearLine() : S_OK;
    }

private:
    static HRESULT ClearLine()
    {
        // Returns to the first column and erases to the end of the line, so that later output does
        // not start behind a stale count.
        std::cerr << "\r\033[K" << std::flush;
        return S_OK;
    }
};

void ApplySettings(IRvXExport& exporter, const std::vector<std::string>& settings)
{
    for (const std::string& setting : settings)
    {
        const std::size_t equals = setting.find('=');
        // Splits at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets it to an empty
        // string. The text must contain one, which the command line checks beforehand.
        exporter.SetOptionString(FromUtf8(setting.substr(0, equals)).c_str(),
                                 FromUtf8(setting.substr(equals + 1)).c_str());
    }
}
} // namespace

void ListFormats()
{
    const CExportModule module;
    for (const CComPtr<IRvXExport>& exporter : module.CreateAll())
    {
        std::cout << ToUtf8(GetExporterText(*exporter, &IRvXExport::GetName)) << '\t'
                  << ToUtf8(GetExporterText(*exporter, &IRvXExport::GetDescription)) << '\n';
    }
}

void ExportReport(const CExportArguments& arguments)
{
    // Declared before the module and the exporter, so it is destroyed after both.
    std::optional<CTerminalPresenter> presenter;
    if (arguments.ask)
        presenter.emplace();
    if (arguments.trace)
        SetDebugOutputListener([](CStringView line)
                               { std::cerr << ToUtf8(line) + (line.ends_with(u'\n') ? "" : "\n"); });

    const CExportModule module;
    const CComPtr<IRvXExport> exporter = module.Create(FromUtf8(arguments.format));
    if (!exporter)
        throw CUsageError("There is no format " + arguments.format + "; \"rvexport formats\" lists them.");
    CReportFile report(FromUtf8(arguments.report));
    exporter->SetOption(RVXEXPORT_OPTION_DEBUG, arguments.trace);
    SetDestination(*exporter, FromUtf8(arguments.output), !arguments.ask);
    ApplySettings(*exporter, arguments.settings);

    CComPtr<CProgressSink> progress = MakeCom<CProgressSink>();
    // The counter needs a terminal to rewrite its line, and trace lines on the same stream would
    // run into it.
    if (isatty(STDERR_FILENO) && !arguments.trace)
        progress = MakeCom<CTerminalProgress>();
    const CExportOutcome outcome = RunExport(*exporter, report, progress.Get());
    // A finished export wrote its files, also when it reports an object that it had to leave out.
    if (outcome.Finished())
    {
        for (const CString& file : outcome.files)
            std::cout << ToNativePath(file) << '\n';
    }
    // Comes after the list of files, so an export that finished but left something out prints its
    // files and still ends in an error.
    if (!outcome.Succeeded())
        throw CException(Concat({FromUtf8(arguments.output), u": ", outcome.DescribeFailure()}));
}
