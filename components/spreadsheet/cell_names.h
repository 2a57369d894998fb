// Cells by name, as "B7".
#pragma once

#include "platform/types.h"

#include <optional>

/// "A" for 0, "Z" for 25, "AA" for 26.
std::string ColumnName(int column);
std::string CellName(int row, int column);

struct CCellAddress
{
    int row, column;
};

/// The zero-based place of a name such as "B7"; none for a name that is not one or lies beyond the limits.
std::optional<CCellAddress> ParseCellName(std::string_view name, int maxRows, int maxColumns);

/// The shortest text that reads back as the same number.
std::string NumberText(double value);
