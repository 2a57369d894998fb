/*
 * Turns an option value into its place in one small array and back, so value 2 gives item 1 and
 * item 1 gives value 2.
 */
#include "data_exports/header_footer_list.h"

#include <algorithm>
#include <iterator>

namespace
{
/// In the order of the list's items.
constexpr int kValues[] = {1, 2, 0};
} // namespace

int HeaderFooterList::ItemOf(int value)
{
    const auto* found = std::ranges::find(kValues, value);
    return found == std::end(kValues) ? 0 : static_cast<int>(found - std::begin(kValues));
}

std::optional<int> HeaderFooterList::ValueAt(int item)
{
    if (item < 0 || item >= static_cast<int>(std::size(kValues)))
        return std::nullopt;
    return kValues[item];
}
