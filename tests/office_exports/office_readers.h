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

    /// The tables as LibreOffice reads them: a line per row, its cells' texts separated by tabs, each line break of
    /// a cell written as "|".
    std::string LibreOfficeTables(const std::string& file) const;

    /// The document's text as LibreOffice reads it, a line per paragraph.
    std::string LibreOfficeText(const std::string& file) const;

    /// Where LibreOffice draws each word of the first page: a line per word from the top of the page down, its left
    /// and top edges in whole millimetres and the word.
    std::string LibreOfficeWordPlaces(const std::string& file) const;

    /// The document as LibreOffice writes it again as DOCX, its text boxes and frames included; answers its path.
    std::string RewriteWithLibreOffice(const std::string& file) const;

private:
    /// Converts the file with LibreOffice into the folder "rendered"; answers the new file's path.
    std::string ConvertWithLibreOffice(const std::string& file, const std::string& format) const;
};
