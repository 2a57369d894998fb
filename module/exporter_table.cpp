#include "module/exporter_table.h"

#include "data_exports/spreadsheet/xls_exporter.h"
#include "data_exports/text/output_text_device.h"
#include "data_exports/text/txt_exporter.h"
#include "data_exports/xml/xml_exporter.h"
#include "html_export/html_exporter.h"
#include "office_exports/docx/docx_exporter.h"
#include "office_exports/pptx/pptx_exporter.h"
#include "office_exports/rtf/rtf_exporter.h"
#include "page_exports/pdf/pdf_exporter.h"
#include "page_exports/picture/picture_exporter.h"
#include "page_exports/svg/svg_exporter.h"
#include "page_exports/tty/tty_exporter.h"
#include "page_exports/xps/xps_exporter.h"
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

/// Text lays pages out through the engine's text device.
template <int kind>
CComPtr<IRvXExport> CreateText()
{
    return MakeCom<CExportTypeTXT>(kind, MakeOutputTextDevice);
}

/// What the module offers. Engines address a kind by its position: the numbers are binding, and a new kind takes the
/// next one. PDF, XLS and XPS are passed over when their constructor finds what they need missing.
constexpr bool kMayLack = true;
constexpr CExporterKind kExporters[] = {
    {0, Create<CExportTypeRTF>},                         // RTF
    {1, Create<CExportTypeHTML>},                        // HTML
    {2, Create<CExportTypePDF>, kMayLack},               // PDF
    {3, Create<CExportTypeXHTML, XHTMLKind::MHTML>},     // MHTML
    {4, Create<CExportTypeXML>},                         // XML
    {5, Create<CExportTypePIC, PictureKind::BMP>},       // PICTURE_BMP
    {6, Create<CExportTypePIC, PictureKind::JPEG>},      // PICTURE_JPEG
    {7, Create<CExportTypePIC, PictureKind::EMF>},       // PICTURE_EMF
    {8, Create<CExportTypePIC, PictureKind::TIFF>},      // PICTURE_TIFF
    {9, Create<CExportTypePIC, PictureKind::MultiTIFF>}, // PICTURE_MULTITIFF
    {10, CreateText<0>},                                 // TXT
    {11, Create<CExportTypeXLS>, kMayLack},              // XLS
    {12, Create<CExportTypeTTY>},                        // TTY
    {13, Create<CExportTypeXPS>, kMayLack},              // XPS
    {14, Create<CExportTypeXHTML, XHTMLKind::XHTML>},    // XHTML
    {15, Create<CExportTypePIC, PictureKind::PNG>},      // PICTURE_PNG
    {16, CreateText<1>},                                 // TXT_LAYOUT
    {17, Create<CExportTypeJQM>},                        // JQM
    {18, Create<CExpOpenXml>},                           // DOCX
    {19, Create<CExportTypeSVG>},                        // SVG
    {20, Create<CExportTypePowerPoint>},                 // PPTX
    {21, Create<CExportTypeHTML5>},                      // HTML5
};

/// The enumerator walks the positions from the first to the table's last and finds each kind by its position, so a
/// second kind at one position would never be offered; the table keeps them in order, one at each.
constexpr bool EveryKindAtItsOwnPosition()
{
    for (std::size_t index = 0; index < std::size(kExporters); ++index)
    {
        if (kExporters[index].position != static_cast<std::int32_t>(index))
            return false;
    }
    return true;
}
static_assert(EveryKindAtItsOwnPosition(), "each kind of the table stands at its position, counted from 0, in order");
} // namespace

CExporterTable GetExporterTable()
{
    return kExporters;
}
