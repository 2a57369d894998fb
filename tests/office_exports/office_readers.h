// Reading DOCX and PPTX back the way their users' programs do.
#pragma once

#include "tests/support/export_test.h"

struct CRendering
{
    int pages = 0;
    std::string text;
};

class COfficeExportTest : public CExportTest
{
protected:
    /// The tables of a document as python-docx finds them: rows of cell texts, a table per line of the answer.
    std::string DocxTables(const std::string& file) const;

    /// Every paragraph of a package's XML parts in order, text boxes and cells included, one per line.
    std::string PackageText(const std::string& file, const std::string& partPrefix) const;

    /// The part names of a package, one per line.
    std::string PackageParts(const std::string& file) const;

    /// What LibreOffice shows: the file converted to PDF, its pages counted and its text extracted.
    CRendering RenderWithLibreOffice(const std::string& file) const;
};
