#include "module/exporter_table.h"

#include "data_exports/xml/xml_exporter.h"
#include "html_export/html_exporter.h"

namespace
{
template <class Exporter, auto... kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<Exporter>(kind...);
}

// Engines address a kind by its position: the order is binding.
constexpr ExporterFactory kExporters[] = {
    Create<CExportTypeHTML>, // 1
    Create<CExportTypeXML>,  // 4
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
