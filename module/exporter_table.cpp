#include "module/exporter_table.h"

#include "data_exports/text/txt_exporter.h"
#include "data_exports/xml/xml_exporter.h"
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
    {3, Create<CExportTypeXHTML, XHTMLKind::MHTML>},  {4, Create<CExportTypeXML>},  {10, Create<CExportTypeTXT, 0>},
    {14, Create<CExportTypeXHTML, XHTMLKind::XHTML>}, {17, Create<CExportTypeJQM>},
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
