// One export of a report file through an exporter.
#pragma once

#include "api/engine_interfaces.h"
#include "engine/host/report_file.h"

struct CExportOutcome
{
    HRESULT startStatus = S_OK;
    HRESULT pageStatus = S_OK; ///< of the last page that was delivered
    HRESULT endStatus = S_OK;
    int lastError = 0;
    CString errorText;
    CStringList files;

    /// Every step did its work, even if an object of the report was left out.
    bool Finished() const { return startStatus == S_OK && pageStatus == S_OK && endStatus == S_OK; }
    bool Succeeded() const { return Finished() && lastError == 0; }

    /// The last error's code and text, as one sentence.
    CString DescribeFailure() const;
};

/// Points the exporter at a file, and creates the file's folder. Throws CFileException.
void SetDestination(IRvXExport& exporter, CStringView path, bool quiet);

/// Delivers the job and the pages, up to the first step that fails, and always ends the export. A malformed report
/// throws CException, after the exporter has been told to deliver nothing.
CExportOutcome RunExport(IRvXExport& exporter, CReportFile& report, IRvXProgressSink* progress);
