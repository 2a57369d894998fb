/*
 * Takes one report through the steps of an exporter: describe the job, start, deliver the pages,
 * end. RunExport keeps the status of each step, and the last error, in a CExportOutcome.
 * DeliverPages reads the pages one by one and shapes each for the exporter, after adding it to the
 * preview if one is wanted. SetDestination sets the output options on the same exporter and is
 * called separately by the user of RunExport.
 */
#include "engine/host/export_run.h"
#include "api/report_objects.h"

#include "engine/host/export_module.h"
#include "engine/host/host_object.h"
#include "engine/host/page_delivery.h"
#include "engine/host/preview_writer.h"
#include "engine/output/mail/mail_errors.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace
{
constexpr std::int32_t kJobNumber = 1;
constexpr std::intptr_t kEnglish = 0;
constexpr std::intptr_t kAnsiCodePage = 1252;

void DescribeJob(IRvXExport& exporter, const CPropertyEntry& job)
{
    exporter.SetHost(kJobNumber, MakeCom<CHostObject>(job).Get());
    exporter.SetOption(RVXEXPORT_OPTION_LANGUAGE, kEnglish);
    exporter.SetOption(RVXEXPORT_OPTION_NTFY_JOBID, kJobNumber);
    exporter.SetOption(RVXEXPORT_OPTION_CODEPAGE, job.GetInt(u"Engine/CodePage", kAnsiCodePage));
    exporter.SetOption(RVXEXPORT_OPTION_PROJECTTYPE, job.GetInt(u"Engine/ProjectType", kListProject));
    exporter.SetOption(RVXEXPORT_OPTION_REPORTTYPE, job.GetInt(u"Engine/ReportType", 1));
}

/// With a last error set, the end step cleans up and delivers nothing.
void Abort(IRvXExport& exporter)
{
    // An error that the exporter has already recorded is kept, because it says more than the
    // general StepFailed.
    if (exporter.GetLastError() == ExportError::None)
        exporter.SetOption(RVXEXPORT_OPTION_NTFY_RVERRORCODE, ExportError::StepFailed);
}

/// An exporter that converts the whole preview at its end names the file that is to hold it.
std::optional<CPreviewWriter> OpenPreview(IRvXExport& exporter)
{
    // Stays None if the exporter leaves the answer alone, and then no preview is written.
    std::int32_t answer = Delivery::None;
    exporter.GetVerbosity(ObjectType::Preview, u"", &answer);
    const CString path =
        answer == Delivery::PreviewFile ? GetExporterOption(exporter, u"Export.PreviewFile") : CString();
    return path.empty() ? std::nullopt : std::make_optional<CPreviewWriter>(path);
}

HRESULT DeliverPages(IRvXExport& exporter, CReportFile& report)
{
    CPageDelivery delivery(exporter);
    CPaintJob job = DescribePaintJob(*report.GetJob().GetRoot().firstChild);
    // Holds a reference to the report, so the painter must not outlive it.
    job.readFile = [&report](CStringView name) { return ReadWholeFile(report.ResolveFile(name)); };
    CPainter painter(std::move(job));
    std::optional<CPreviewWriter> preview = OpenPreview(exporter);
    // Pages count from 1; RunExport uses number 0 for the pictures of the job itself. An empty
    // page pointer ends the loop.
    for (int number = 1; const CComPtr<CPropertyTree> page = report.ReadPage(); ++number)
    {
        // Has to come before Prepare, which hides objects and replaces texts in this same page
        // tree.
        if (preview)
            preview->AddPage(report, *page->GetRoot().firstChild, painter);
        const auto pictures = MakeCom<CPictureProvider>(report, number, &painter);
        delivery.Prepare(*page, *pictures);
        const HRESULT status = exporter.ExportExecute(number, page.Get(), pictures.Get());
        // Stands before the status test, so an exception from here wins over a failed status and
        // reaches the catch block in RunExport.
        pictures->RethrowFailure();
        // An object that the exporter rejects ends nothing: the exporter reports it when the export ends.
        if (FAILED(status))
        {
            Abort(exporter);
            return status;
        }
    }
    // The preview must be complete before ExportEnd, where the exporter converts it.
    if (preview)
        preview->Close();
    return S_OK;
}

CStringView DescribeCode(int code)
{
    switch (code)
    {
    case ExportError::Cancelled:
        return u"The export was cancelled.";
    case ExportError::CannotOpen:
        return u"The output cannot be created.";
    default:
        return DescribeMailError(code).empty() ? u"The result could not be written." : DescribeMailError(code);
    }
}
} // namespace

CString CExportOutcome::DescribeFailure() const
{
    // A step can fail without leaving a last error. The number shown is then that of StepFailed,
    // not 0. The exporter's own text is preferred to the general one.
    return Format(u"error %d: %s", lastError != 0 ? lastError : ExportError::StepFailed,
                  errorText.empty() ? DescribeCode(lastError) : errorText);
}

void SetDestination(IRvXExport& exporter, CStringView path, bool quiet)
{
    // A bare name such as "list.htm" has no folder, so the current one is named explicitly:
    // Export.Path becomes ".\" and Export.File "list.htm".
    const CString folder = GetFolderFromPath(path).empty() ? u".\\" : GetFolderFromPath(path);
    if (!CreateFolder(folder))
        throw CFileException(GetLastSystemError(), folder);
    exporter.SetOptionString(u"Export.Path", folder.c_str());
    exporter.SetOptionString(u"Export.ZIPPath", folder.c_str());
    exporter.SetOptionString(u"Export.File", GetFileNameFromPath(path).c_str());
    exporter.SetOptionString(u"Export.Quiet", quiet ? u"1" : u"0");
}

CExportOutcome RunExport(IRvXExport& exporter, CReportFile& report, IRvXProgressSink* progress)
{
    DescribeJob(exporter, *report.GetJob().GetRoot().firstChild);
    // An exporter without this interface runs all the same, only without progress.
    if (const auto extended = CComPtr<IRvXExport20>::Query(&exporter))
        extended->SetProgressSink(progress);

    CWindow window;
    CExportOutcome outcome;
    outcome.startStatus = exporter.ExportStart(&window, &report.GetJob(), MakeCom<CPictureProvider>(report, 0).Get());
    try
    {
        if (SUCCEEDED(outcome.startStatus))
            outcome.pageStatus = DeliverPages(exporter, report);
    }
    catch (...)
    {
        // The error must be set before the end step, which reads it to decide whether to deliver.
        // The caller gets the exception and no outcome.
        Abort(exporter);
        exporter.ExportEnd();
        throw;
    }
    // Also reached when the start or a page has failed, so a started export is not left open.
    outcome.endStatus = exporter.ExportEnd();
    // Read only after the end step, which is where rejected objects are reported. All statuses can
    // therefore be S_OK while this is not 0.
    outcome.lastError = exporter.GetLastError();
    outcome.errorText = GetExporterOption(exporter, u"ErrorDescription");

    CComVariant files;
    if (SUCCEEDED(exporter.GetFileNames(&files)))
        outcome.files = SafeArrayToStrings(files.parray);
    return outcome;
}
