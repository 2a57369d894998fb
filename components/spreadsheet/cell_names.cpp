/*
 * Turns zero-based cell places into one-based names and back, keeping no state.
 */
#include "components/spreadsheet/cell_names.h"

#include <charconv>

std::string ColumnName(int column)
{
    std::string name;
    // Letters have no zero digit, hence the minus one: column 27 gives rest 28, "B", then rest 1,
    // "A", so "AB".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return name;
}

std::string CellName(int row, int column)
{
    return ColumnName(column) + std::to_string(row + 1);
}

std::optional<CCellAddress> ParseCellName(std::string_view name, int maxRows, int maxColumns)
{
    std::size_t at = 0;
    std::int64_t column = 0, row = 0;
    for (; at < name.size() && name[at] >= 'A' && name[at] <= 'Z'; ++at)
    {
        column = column * 26 + (name[at] - 'A' + 1);
        // Checked after each letter, so that a long name cannot overflow the sum.
        if (column > maxColumns)
            return std::nullopt;
    }
    const std::size_t digits = at;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at)
    {
        row = row * 10 + (name[at] - '0');
        if (row > maxRows)
            return std::nullopt;
    }
    // Refuses "B", "7", "B7x" and "B0", as rows count from 1.
    if (digits == 0 || at == digits || at != name.size() || row == 0)
        return std::nullopt;
    return CCellAddress{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

std::string NumberText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    // to_chars writes no terminating null, so its end pointer bounds the text.
    return std::string(buffer, result.ptr);
}
