#include "engine/resources/resource_tables.h"

// clang-format off
static const CResourceSet kSVG({
    .texts = {
        {2684, u"SVG (Scalable Vector Graphics)"},
        {2685, u"SVG drawing|*.svg||"},
        {2687, u"SVG drawing|*.svg|ZIP archive|*.zip||"},
    },
    .icons = {SheetIcon(163, RGB(243, 156, 18))},
});
// clang-format on
