#pragma once

#include "engine/host/report_file.h"

#include <fstream>

/// The engine's preview of the report, for an exporter that takes no pages but converts the whole preview at the
/// end. Pages are added as they are read, so that memory does not grow with the report.
class CPreviewWriter
{
public:
    /// Throws CFileException when the file cannot be written.
    explicit CPreviewWriter(CStringView path);

    /// The page's metafile, or a blank page of its size where the report gives none.
    void AddPage(const CReportFile& report, const CPropertyEntry& page);

    /// Throws CFileException when the preview could not be written whole.
    void Close();

private:
    CString m_sPath;
    std::ofstream m_file;
};
