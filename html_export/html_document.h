#pragma once

#include "platform/archive.h"

#include <optional>

class CExportTypeHTML;

/// One HTML 4.01 file in UTF-8. WriteHeader creates it, each WritePage adds the current page's table, and
/// WriteFooter finishes it; before the header and after the footer nothing is written.
class CHTMLDocument
{
public:
    CHTMLDocument(CExportTypeHTML& exporter, CString fileName, CString title);

    /// Throws CFileException when the file cannot be created.
    void WriteHeader();
    void WritePage();
    void WritePageSeparator();

    /// Finishes the file; throws CFileException when it cannot be completed.
    void WriteFooter();

private:
    void WriteHead();

    CExportTypeHTML& m_exporter;
    CString m_sCharset, m_sTitle, m_sFileName;
    std::optional<CArchive> m_pArchive;
};
