#include "engine/resources/resource_tables.h"

// clang-format off
static const CResourceSet kTTY({
    .texts = {
        {2872, u"Text printer"},
    },
    .icons = {SheetIcon(109, RGB(80, 80, 80))},
});
// clang-format on
