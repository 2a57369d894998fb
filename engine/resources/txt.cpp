#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kTXT({
    .texts = {
        {2901, u"Text export"},
        {2902, u"Text (table data, CSV)"},
        {2903, u"Text file|*.txt;*.csv||"},
        {2904, u"export.txt"},
        {2905, u"Only the report's tables are written, a line of text for each table line."},
        {2906, u"Text file|*.txt;*.csv|ZIP archive|*.zip||"},
        {2908, u"Text (page layout)"},
        {2950, u","},
        {2951, u";"},
        {2952, u"Tab"},
        {2953, u"Blank"},
        {2954, u"None"},
        {2955, u"---"},
        {2956, u"ANSI"},
        {2957, u"ASCII (code page 437)"},
        {2958, u"Unicode (UTF-16)"},
        {2959, u"UTF-8"},
        {2960, u"---"},
        {2965, u"\""},
        {2966, u"'"},
        {2967, u"None"},
        {2968, u"---"},
    },
    .icons = {SheetIcon(107, RGB(127, 140, 141)), SheetIcon(164, RGB(52, 73, 94))},
    .dialogs = {
        {208, u"Text Options", {
            {103, ComboBox, u"Separator", u"IDD_TXTOPTIONS2"},
            {105, ComboBox, u"Frame", u"IDD_TXTOPTIONS2"},
            {2663, DropDownList, u"Header and footer lines", u"IDD_TXTOPTIONS2"},
            {125, CheckBox, u"Leave out group lines", u"IDD_TXTOPTIONS2"},
            {4365, DropDownList, u"Character set"},
            {6437, CheckBox, u"All pages in one file"},
        }},
    },
});
// clang-format on
