#pragma once

#include "engine/host/json_documents.h"

/// A report that is already laid out: its job, then its pages, read one at a time. docs/report-file.md has the format.
///
/// Every failure is a CException that names the file and the place.
class CReportFile
{
public:
    explicit CReportFile(CStringView path);

    /// The description whose root holds "Job".
    CPropertyTree& GetJob() const { return *m_pJob; }

    /// The next description whose root holds "Page"; empty after the last.
    CComPtr<CPropertyTree> ReadPage();

    /// The path of a file that the report names. It exists, and lies in the report's folder or below it.
    CString ResolveFile(CStringView name) const;

    /// Throws for something that is wrong with the page read last.
    [[noreturn]] void Fail(CStringView complaint) const;

private:
    CComPtr<CPropertyTree> ReadDocument(CStringView rootName);
    void CheckNamedFiles(const CPropertyEntry& list) const;

    CString m_sPath;
    CJsonDocuments m_documents;
    int m_nPage = 0;
    CComPtr<CPropertyTree> m_pJob;
};
