#pragma once

#include "engine/drawing/painter.h"
#include "engine/host/report_file.h"

#include <fstream>

/// The engine's preview of the report, for an exporter that takes no pages but converts the whole preview at the
/// end. Pages are added as they are read, so that memory does not grow with the report.
class CPreviewWriter
{
public:
    /// Throws CFileException when the file cannot be written.
    explicit CPreviewWriter(CStringView path);

    /// The page's metafile where the report gives one, else its objects painted.
    void AddPage(const CReportFile& report, const CPropertyEntry& page, CPainter& painter);

    /// Throws CFileException when the preview could not be written whole.
    void Close();

private:
    CString m_sPath;
    std::ofstream m_file;
};
