/*
 * Reads both codes from the exporter anew on each call.
 */
#include "html_export/markup/text_codes.h"

#include "frame/exporter.h"

CTextCodes GetTextCodes(const CRvxExporter& exporter)
{
    return {static_cast<char32_t>(exporter.GetLineBreakCode()), static_cast<char32_t>(exporter.GetTabCode())};
}
