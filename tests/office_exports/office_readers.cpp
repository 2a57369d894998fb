/*
 * Runs exported office files through independent readers and returns what they find as plain text
 * that a test can compare. The Python scripts get their paths as arguments and answer by printing.
 * Whatever LibreOffice is to judge first passes through ConvertWithLibreOffice, which writes ODT
 * for tables, PDF for pages and word places, and plain text or DOCX for the rest.
 */
#include "tests/office_exports/office_readers.h"

std::string COfficeExportTest::DocxTables(const std::string& file) const
{
    return Python(R"(
import sys, json, docx
for table in docx.Document(sys.argv[1]).tables:
    print(json.dumps([[cell.text for cell in row.cells] for row in table.rows], ensure_ascii=False))
)",
                  {file});
}

std::string COfficeExportTest::PackageText(const std::string& file, const std::string& partPrefix) const
{
    // Sorting by length before name puts numbered parts in counting order: slide2.xml comes before
    // slide10.xml, which a plain sort would reverse.
    return Python(R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
names = sorted((n for n in package.namelist() if n.startswith(sys.argv[2]) and n.endswith('.xml')),
               key=lambda n: (len(n), n))
for name in names:
    root = etree.fromstring(package.read(name))
    # A text box's paragraphs lie inside the paragraph that anchors it: each text counts for its nearest one.
    for paragraph in root.iter('{*}p'):
        text = ''.join(t.text or '' for t in paragraph.iter('{*}t')
                       if next(t.iterancestors('{*}p')) is paragraph)
        if text:
            print(text)
)",
                  {file, partPrefix});
}

std::string COfficeExportTest::PackageParts(const std::string& file) const
{
    return Python("import sys, zipfile\nprint('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))", {file});
}

std::string COfficeExportTest::ConvertWithLibreOffice(const std::string& file, const std::string& format) const
{
    const std::string folder = Path("rendered");
    // A profile in the test's own folder keeps this run apart from a LibreOffice that is already
    // open; timeout ends a conversion that hangs for 300 seconds.
    OutputOf({"timeout", "300", "soffice", "-env:UserInstallation=file://" + Path("office-profile"), "--headless",
              "--convert-to", format, "--outdir", folder, file});
    // LibreOffice keeps the stem and swaps the extension, so out/r.docx becomes rendered/r.pdf. A
    // later file with the same stem and format replaces it.
    return folder + "/" + std::filesystem::path(file).stem().string() + "." + format;
}

std::string COfficeExportTest::LibreOfficeTables(const std::string& file) const
{
    // In lxml the text behind a child element is that child's tail, so spell has to add it to keep
    // mixed content whole. Cells hidden by a merge have a tag of their own and are left out.
    return Python(R"(
import sys, zipfile
from lxml import etree
text = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
def spell(node):
    out = node.text or '' if node.tag != text + 'line-break' else '|'
    for child in node:
        out += spell(child) + (child.tail or '')
    return out
root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
for row in root.iter('{*}table-row'):
    print('\t'.join('|'.join(spell(p) for p in cell.iter(text + 'p')) for cell in row.iter('{*}table-cell')))
)",
                  {ConvertWithLibreOffice(file, "odt")});
}

CRendering COfficeExportTest::RenderWithLibreOffice(const std::string& file) const
{
    const std::string pdf = ConvertWithLibreOffice(file, "pdf");
    CRendering rendering;
    const std::string info = OutputOf({"pdfinfo", pdf});
    const std::size_t pages = info.find("Pages:");
    // The label has six characters; stoi skips the blanks behind it and stops at the line's end.
    rendering.pages = pages == std::string::npos ? 0 : std::stoi(info.substr(pages + 6));
    rendering.text = OutputOf({"pdftotext", "-layout", pdf, "-"});
    return rendering;
}

std::string COfficeExportTest::LibreOfficeWordPlaces(const std::string& file) const
{
    // The boxes come in points, 72 to 25.4 mm. Rounding before sorting lets words of one line
    // whose tops differ by a fraction sort from left to right.
    return Python(R"(
import sys, subprocess
from lxml import etree
page = etree.fromstring(subprocess.run(['pdftotext', '-bbox', '-f', '1', '-l', '1', sys.argv[1], '-'],
                                       check=True, capture_output=True).stdout).find('.//{*}page')
places = [(round(float(word.get('yMin')) * 25.4 / 72), round(float(word.get('xMin')) * 25.4 / 72), word.text)
          for word in page.iter('{*}word')]
for top, left, text in sorted(places):
    print(left, top, text)
)",
                  {ConvertWithLibreOffice(file, "pdf")});
}

std::string COfficeExportTest::RewriteWithLibreOffice(const std::string& file) const
{
    return ConvertWithLibreOffice(file, "docx");
}

std::string COfficeExportTest::LibreOfficeText(const std::string& file) const
{
    return Python("import sys; print(open(sys.argv[1], encoding='utf-8-sig').read(), end='')",
                  {ConvertWithLibreOffice(file, "txt")});
}
