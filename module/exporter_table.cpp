#include "module/exporter_table.h"

#include "data_exports/spreadsheet/xls_exporter.h"
#include "data_exports/xml/xml_exporter.h"

namespace
{
template <class Exporter, auto... kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<Exporter>(kind...);
}

// Engines address a kind by its position: the order is binding.
constexpr ExporterFactory kExporters[] = {
    Create<CExportTypeXML>, // 4
    Create<CExportTypeXLS>, // 11
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
