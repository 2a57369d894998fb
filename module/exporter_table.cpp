#include "module/exporter_table.h"

#include "data_exports/spreadsheet/xls_exporter.h"
#include "data_exports/text/txt_exporter.h"
#include "data_exports/xml/xml_exporter.h"
#include "html_export/html_exporter.h"
#include "office_exports/docx/docx_exporter.h"
#include "office_exports/pptx/pptx_exporter.h"
#include "office_exports/rtf/rtf_exporter.h"
#include "xhtml_exports/html5/html5_exporter.h"
#include "xhtml_exports/jqm/jqm_exporter.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
template <class Exporter, auto... kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<Exporter>(kind...);
}

// Engines address a kind by its position: the numbers are binding.
constexpr CExporterKind kExporters[] = {
    {0, Create<CExportTypeRTF>},                      // RTF
    {1, Create<CExportTypeHTML>},                     // HTML
    {3, Create<CExportTypeXHTML, XHTMLKind::MHTML>},  // MHTML
    {4, Create<CExportTypeXML>},                      // XML
    {10, Create<CExportTypeTXT, 0>},                  // TXT
    {11, Create<CExportTypeXLS>},                     // XLS
    {14, Create<CExportTypeXHTML, XHTMLKind::XHTML>}, // XHTML
    {17, Create<CExportTypeJQM>},                     // JQM
    {18, Create<CExpOpenXml>},                        // DOCX
    {20, Create<CExportTypePowerPoint>},              // PPTX
    {21, Create<CExportTypeHTML5>},                   // HTML5
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
