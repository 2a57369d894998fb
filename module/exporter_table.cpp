#include "module/exporter_table.h"

#include "data_exports/xml/xml_exporter.h"
#include "page_exports/pdf/pdf_exporter.h"
#include "page_exports/picture/picture_exporter.h"
#include "page_exports/svg/svg_exporter.h"
#include "page_exports/tty/tty_exporter.h"
#include "page_exports/xps/xps_exporter.h"

namespace
{
template <class Exporter, auto... kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<Exporter>(kind...);
}

// Engines address a kind by its position: the order is binding.
constexpr ExporterFactory kExporters[] = {
    Create<CExportTypePDF>,                   // 2
    Create<CExportTypeXML>,                   // 4
    Create<CExportTypePIC, PictureKind::BMP>, // 5
    Create<CExportTypePIC, PictureKind::JPEG>,
    Create<CExportTypePIC, PictureKind::EMF>,
    Create<CExportTypePIC, PictureKind::TIFF>,
    Create<CExportTypePIC, PictureKind::MultiTIFF>, // 9
    Create<CExportTypeTTY>,                         // 12
    Create<CExportTypeXPS>,                         // 13
    Create<CExportTypePIC, PictureKind::PNG>,       // 15
    Create<CExportTypeSVG>,                         // 19
};
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
