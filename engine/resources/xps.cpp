#include "engine/resources/resource_tables.h"

// clang-format off
static const CResourceSet kXPS({
    .texts = {
        {2892, u"XPS"},
        {2893, u"XPS document|*.xps||"},
        {2894, u"XPS document|*.xps|ZIP archive|*.zip||"},
    },
    .icons = {SheetIcon(110, RGB(41, 128, 185))},
});
// clang-format on
