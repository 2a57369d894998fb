#include "module/exporter_table.h"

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

// Engines address a kind by its position: the order is binding.
constexpr ExporterFactory kExporters[] = {
    Create<CExportTypeXHTML, XHTMLKind::MHTML>, // 3
    Create<CExportTypeXML>,                     // 4
    Create<CExportTypeXHTML, XHTMLKind::XHTML>, // 14
    Create<CExportTypeJQM>,                     // 17
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
