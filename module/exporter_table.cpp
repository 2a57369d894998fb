#include "module/exporter_table.h"

#include "data_exports/xml/xml_exporter.h"

namespace
{
template <class Exporter, auto... kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<Exporter>(kind...);
}

// Engines address a kind by its position: the numbers are binding.
constexpr CExporterKind kExporters[] = {
    {4, Create<CExportTypeXML>},
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
