#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kXLS({
    .texts = {
        {2702, u"Excel workbook"},
        {2703, u"Excel workbook|*.xlsx|Excel 97-2003 workbook|*.xls||"},
        {2704, u"export.xlsx"},
        {2706, u"Excel workbook|*.xlsx|Excel 97-2003 workbook|*.xls|ZIP archive|*.zip||"},
        {2708, u"By the file name"},
        {2709, u"Excel workbook (XLSX)"},
        {2710, u"Excel 97-2003 workbook (XLS)"},
        {2711, u"---"},
        {2715, u"The workbook could not be saved."},
        {2717, u"Page %d"},
    },
    .icons = {SheetIcon(108, RGB(33, 115, 70))},
    .dialogs = {
        {210, u"Excel Options", WithPictureControls(u"IDD_XLSOPTIONS_JPEG", {
            {2707, DropDownList, u"File format"},
            {120, CheckBox, u"All pages on one sheet"},
            {119, CheckBox, u"Table data only"},
            {157, Label, u"Header and footer lines"},
            {2663, DropDownList, u"Header and footer lines"},
            {125, CheckBox, u"Leave out group lines"},
        })},
    },
});
// clang-format on
