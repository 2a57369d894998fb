#include "components/spreadsheet/formula_text.h"

#include "components/spreadsheet/cell_names.h"

namespace
{
bool IsNameCharacter(char character)
{
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_' || character == '.' ||
           character == '\\';
}

bool IsUpper(char character)
{
    return character >= 'A' && character <= 'Z';
}

bool IsDigitCharacter(char character)
{
    return character >= '0' && character <= '9';
}

/// A reference at the place, "$A$1" in any of its forms: its length, or 0 when there is none.
std::size_t MatchReference(std::string_view text, std::size_t at, bool& columnFixed, std::string& letters,
                           bool& rowFixed, std::string& digits)
{
    std::size_t end = at;
    columnFixed = end < text.size() && text[end] == '$';
    end += columnFixed ? 1 : 0;
    const std::size_t lettersStart = end;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])) && end - lettersStart < 4)
        ++end;
    letters = std::string(text.substr(lettersStart, end - lettersStart));
    rowFixed = end < text.size() && text[end] == '$';
    end += rowFixed ? 1 : 0;
    const std::size_t digitsStart = end;
    while (end < text.size() && IsDigitCharacter(text[end]))
        ++end;
    digits = std::string(text.substr(digitsStart, end - digitsStart));
    if (letters.empty() || letters.size() > 3 || digits.empty())
        return 0;
    // A name or a function that begins like a reference goes on with letters, digits or a bracket.
    if (end < text.size() && (IsNameCharacter(text[end]) || text[end] == '('))
        return 0;
    return end - at;
}
} // namespace

std::string MoveFormula(std::string_view formula, int rows, int columns, int maxRows, int maxColumns)
{
    std::string moved;
    for (std::size_t at = 0; at < formula.size();)
    {
        const char character = formula[at];
        if (character == '"' || character == '\'')
        {
            // Strings and quoted sheet names stay as they are.
            const std::size_t end = formula.find(character, at + 1);
            const std::size_t stop = end == std::string_view::npos ? formula.size() : end + 1;
            moved.append(formula.substr(at, stop - at));
            at = stop;
            continue;
        }
        if (at > 0 && IsNameCharacter(formula[at - 1]))
        {
            moved.push_back(character);
            ++at;
            continue;
        }
        bool columnFixed = false, rowFixed = false;
        std::string letters, digits;
        const std::size_t length = MatchReference(formula, at, columnFixed, letters, rowFixed, digits);
        std::string upper = letters;
        for (char& letter : upper)
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        const std::optional<CCellAddress> cell = length > 0 && std::all_of(upper.begin(), upper.end(), IsUpper)
                                                     ? ParseCellName(upper + digits, maxRows, maxColumns)
                                                     : std::nullopt;
        if (!cell)
        {
            moved.push_back(character);
            ++at;
            continue;
        }
        const int row = cell->row + (rowFixed ? 0 : rows);
        const int column = cell->column + (columnFixed ? 0 : columns);
        if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns)
            moved += "#REF!";
        else
            moved += (columnFixed ? "$" : "") + ColumnName(column) + (rowFixed ? "$" : "") + std::to_string(row + 1);
        at += length;
    }
    return moved;
}
