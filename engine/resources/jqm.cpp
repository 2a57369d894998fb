#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kJQM({
    .texts = {
        {2680, u"Mobile list pages"},
        {2990, u"a"},
        {2991, u"b"},
        {2992, u"c"},
        {2993, u"d"},
        {2994, u"e"},
        {2995, u"---"},
    },
    .icons = {SheetIcon(161, RGB(52, 152, 219))},
    .dialogs = {
        {217, u"Mobile Options", {
            {105, DropDownList, u"Picture resolution"},
            {103, DropDownList, u"Colour depth"},
            {170, DropDownList, u"Page theme"},
            {171, DropDownList, u"Header theme"},
            {172, DropDownList, u"Divider theme"},
            {173, CheckBox, u"Search field above each list"},
        }},
    },
});
// clang-format on
