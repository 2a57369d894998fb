// The list of the text and spreadsheet options dialogs that says what becomes of tables' header and footer lines.
#pragma once

#include <optional>

namespace HeaderFooterList
{
constexpr int ControlId = 2663;
constexpr int FirstText = 2664;

/// The list's item for a value of the line filter's option; item 0 for a value that it does not know.
int ItemOf(int value);

/// The option value of an item: drop them ("1"), keep the first block ("2"), write them all ("0"). None for no item.
std::optional<int> ValueAt(int item);
} // namespace HeaderFooterList
