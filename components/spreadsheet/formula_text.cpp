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
/// One end of a range of whole columns ("$F") or whole rows ("6"): whether it is fixed, and its text.
struct CLineEnd
{
    bool fixed = false;
    std::string text;
};

/// The end at the place, of letters for columns or of digits for rows: its length, or 0 when there is none.
std::size_t MatchLineEnd(std::string_view text, std::size_t at, bool isColumn, CLineEnd& end)
{
    std::size_t stop = at;
    end.fixed = stop < text.size() && text[stop] == '$';
    stop += end.fixed ? 1 : 0;
    const std::size_t start = stop;
    while (stop < text.size() && stop - start < 7 &&
           (isColumn ? std::isalpha(static_cast<unsigned char>(text[stop])) != 0 : IsDigitCharacter(text[stop])))
        ++stop;
    end.text = std::string(text.substr(start, stop - start));
    for (char& letter : end.text)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return end.text.empty() ? 0 : stop - at;
}

/// A range of whole columns ("F:G", "$B:B") or whole rows ("6:7") at the place, moved by the distance: its length
/// and its new text, or 0 when none starts there.
std::size_t MoveLineRange(std::string_view text, std::size_t at, int rows, int columns, int maxRows, int maxColumns,
                          std::string& moved)
{
    for (const bool isColumn : {true, false})
    {
        CLineEnd first, last;
        const std::size_t firstLength = MatchLineEnd(text, at, isColumn, first);
        if (firstLength == 0 || at + firstLength >= text.size() || text[at + firstLength] != ':')
            continue;
        const std::size_t lastLength = MatchLineEnd(text, at + firstLength + 1, isColumn, last);
        const std::size_t end = at + firstLength + 1 + lastLength;
        // What goes on with a name's characters, or a bracket, is a name or a call.
        if (lastLength == 0 || (end < text.size() && (IsNameCharacter(text[end]) || text[end] == '(')))
            continue;
        std::string result;
        for (const CLineEnd* line : {&first, &last})
        {
            const std::optional<CCellAddress> place =
                ParseCellName(isColumn ? line->text + "1" : "A" + line->text, maxRows, maxColumns);
            if (!place)
                return 0;
            const int index =
                isColumn ? place->column + (line->fixed ? 0 : columns) : place->row + (line->fixed ? 0 : rows);
            if (index < 0 || index >= (isColumn ? maxColumns : maxRows))
            {
                moved = "#REF!";
                return end - at;
            }
            result += std::string(line == &last ? ":" : "") + (line->fixed ? "$" : "") +
                      (isColumn ? ColumnName(index) : std::to_string(index + 1));
        }
        moved = result;
        return end - at;
    }
    return 0;
}

/// The place after the bracket that closes the one at the place, nested brackets included.
std::size_t SkipBrackets(std::string_view text, std::size_t at)
{
    int depth = 0;
    for (; at < text.size(); ++at)
    {
        if (text[at] == '\'')
            ++at;
        else if (text[at] == '[')
            ++depth;
        else if (text[at] == ']' && --depth == 0)
            return at + 1;
    }
    return text.size();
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
        if (character == '[')
        {
            // What a table's brackets hold names its columns ("Sales[[#This Row],[Q1]]"), and an external
            // book's its index: neither moves. A quote in them takes the next character as it is.
            const std::size_t stop = SkipBrackets(formula, at);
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
        std::string range;
        if (const std::size_t length = MoveLineRange(formula, at, rows, columns, maxRows, maxColumns, range))
        {
            moved += range;
            at += length;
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
