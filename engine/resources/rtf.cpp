#include "engine/resources/resource_tables.h"

using enum ControlKind;

// The picture format list borrows the picture exporters' names for JPEG and PNG, 2403 and 2407.
// clang-format off
static const CResourceSet kRTF({
    .texts = {
        {2802, u"Rich Text Format (RTF)"},
        {2803, u"RTF document|*.rtf||"},
        {2804, u"RTF document|*.rtf|ZIP archive|*.zip||"},
    },
    .icons = {SheetIcon(101, RGB(82, 110, 180))},
    .dialogs = {
        {205, u"RTF Options", {
            {105, DropDownList, u"Picture resolution"},
            {116, DropDownList, u"Picture format"},
            {103, DropDownList, u"Colour depth"},
            {133, CheckBox, u"Positioned frames instead of text boxes"},
        }},
    },
});
// clang-format on
