#include "components/spreadsheet/biff_formula_text.h"

#include "components/spreadsheet/biff_cursor.h"
#include "components/spreadsheet/biff_functions.h"
#include "components/spreadsheet/cell_names.h"
#include "platform/encoding.h"

namespace
{
std::string Quoted(const CString& text)
{
    std::string quoted = "\"";
    for (const char character : ToUtf8(text))
    {
        quoted.push_back(character);
        if (character == '"')
            quoted.push_back('"');
    }
    return quoted + "\"";
}

std::string ErrorText(std::uint8_t code)
{
    switch (code)
    {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}

std::string SheetPrefix(const CFormulaContext& context, std::size_t index)
{
    if (index >= context.externSheets.size())
        return "#REF!";
    const auto [first, last] = context.externSheets[index];
    const auto nameOf = [&](int sheet) -> std::string
    {
        return sheet >= 0 && static_cast<std::size_t>(sheet) < context.sheetNames.size()
                   ? ToUtf8(context.sheetNames[static_cast<std::size_t>(sheet)])
                   : std::string("#REF");
    };
    std::string name = nameOf(first);
    if (last != first)
        name += ":" + nameOf(last);
    const bool plain = std::all_of(name.begin(), name.end(),
                                   [](char character)
                                   {
                                       return std::isalnum(static_cast<unsigned char>(character)) || character == '_' ||
                                              character == '.' || character == ':';
                                   });
    if (!plain)
    {
        std::string quoted = "'";
        for (const char character : name)
        {
            quoted.push_back(character);
            if (character == '\'')
                quoted.push_back('\'');
        }
        name = quoted + "'";
    }
    return name + "!";
}

/// Turns a formula's tokens back into its text, relative to the cell it belongs to.
class CFormulaText
{
public:
    CFormulaText(const CFormulaContext& context, int row, int column)
        : m_context(context), m_nRow(row), m_nColumn(column)
    {
    }

    /// None for a formula with tokens that its text cannot be told from.
    std::optional<std::string> Render(CByteView tokens)
    {
        CRecord record;
        record.data.assign(tokens.begin(), tokens.end());
        CCursor cursor(record);
        while (cursor.Left() > 0)
        {
            if (!Token(cursor))
                return std::nullopt;
        }
        if (m_stack.size() != 1)
            return std::nullopt;
        return m_stack.back();
    }

private:
    std::string Pop()
    {
        if (m_stack.empty())
            GiveUpBiff("a formula takes more operands than it has");
        std::string top = std::move(m_stack.back());
        m_stack.pop_back();
        return top;
    }

    void Binary(const char* operation)
    {
        const std::string right = Pop(), left = Pop();
        m_stack.push_back(left + operation + right);
    }

    struct CPlace
    {
        int row, column;
        bool rowRelative, columnRelative;

        std::string ColumnText() const { return (columnRelative ? "" : "$") + ColumnName(column); }
        std::string RowText() const { return (rowRelative ? "" : "$") + std::to_string(row + 1); }
    };

    /// The relative form of shared formulas holds offsets from the cell that the formula is read for.
    CPlace Resolve(std::uint16_t rowField, std::uint16_t columnField, bool isRelativeForm) const
    {
        CPlace place{rowField, columnField & 0xFF, (columnField & 0x8000) != 0, (columnField & 0x4000) != 0};
        if (isRelativeForm)
        {
            if (place.rowRelative)
                place.row = ((static_cast<std::int16_t>(rowField) + m_nRow) % 65536 + 65536) % 65536;
            if (place.columnRelative)
                place.column = ((static_cast<std::int8_t>(columnField & 0xFF) + m_nColumn) % 256 + 256) % 256;
        }
        return place;
    }

    std::string Cell(std::uint16_t rowField, std::uint16_t columnField, bool isRelativeForm) const
    {
        const CPlace place = Resolve(rowField, columnField, isRelativeForm);
        return place.ColumnText() + place.RowText();
    }

    /// An area over every row is written as its columns ("F:G"), one over every column as its rows ("6:7").
    std::string Area(CCursor& cursor, bool isRelativeForm) const
    {
        const auto firstRow = cursor.Read<std::uint16_t>(), lastRow = cursor.Read<std::uint16_t>();
        const auto firstColumn = cursor.Read<std::uint16_t>(), lastColumn = cursor.Read<std::uint16_t>();
        const CPlace first = Resolve(firstRow, firstColumn, isRelativeForm);
        const CPlace last = Resolve(lastRow, lastColumn, isRelativeForm);
        const bool everyRow = !first.rowRelative && !last.rowRelative && firstRow == 0 && lastRow == 0xFFFF;
        const bool everyColumn =
            !first.columnRelative && !last.columnRelative && (firstColumn & 0xFF) == 0 && (lastColumn & 0xFF) == 0xFF;
        if (everyRow && !everyColumn)
            return first.ColumnText() + ":" + last.ColumnText();
        if (everyColumn && !everyRow)
            return first.RowText() + ":" + last.RowText();
        return first.ColumnText() + first.RowText() + ":" + last.ColumnText() + last.RowText();
    }

    void Function(int index, std::size_t count)
    {
        if (count > m_stack.size())
            GiveUpBiff("a formula takes more operands than it has");
        std::vector<std::string> arguments(m_stack.end() - static_cast<std::ptrdiff_t>(count), m_stack.end());
        m_stack.resize(m_stack.size() - count);
        std::string name;
        if (index == 255 && !arguments.empty())
        {
            // A function of an add-in: its name is the first argument.
            name = arguments.front();
            arguments.erase(arguments.begin());
        }
        else if (const CBiffFunction* function = FindBiffFunction(index))
            name = function->name;
        else
            GiveUpBiff("a formula calls an unknown function");
        std::string call = name + "(";
        for (std::size_t argument = 0; argument < arguments.size(); ++argument)
            call += (argument > 0 ? "," : "") + arguments[argument];
        m_stack.push_back(call + ")");
    }

    bool Token(CCursor& cursor)
    {
        const auto token = cursor.Read<std::uint8_t>();
        // Reference tokens come in three classes; their base is the same.
        const std::uint8_t base = token >= 0x20 ? static_cast<std::uint8_t>((token & 0x1F) | 0x20) : token;
        static const char* const kOperators[] = {
            "+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>", " ", ",", ":"};
        if (token >= 0x03 && token <= 0x11)
        {
            Binary(kOperators[token - 0x03]);
            return true;
        }
        switch (base)
        {
        case 0x12:
            m_stack.push_back("+" + Pop());
            return true;
        case 0x13:
            m_stack.push_back("-" + Pop());
            return true;
        case 0x14:
            m_stack.push_back(Pop() + "%");
            return true;
        case 0x15:
            m_stack.push_back("(" + Pop() + ")");
            return true;
        case 0x16:
            m_stack.emplace_back();
            return true;
        case 0x17:
            m_stack.push_back(Quoted(cursor.UnicodeString(false)));
            return true;
        case 0x19:
            return Attribute(cursor);
        case 0x1C:
            m_stack.push_back(ErrorText(cursor.Read<std::uint8_t>()));
            return true;
        case 0x1D:
            m_stack.push_back(cursor.Read<std::uint8_t>() != 0 ? "TRUE" : "FALSE");
            return true;
        case 0x1E:
            m_stack.push_back(std::to_string(cursor.Read<std::uint16_t>()));
            return true;
        case 0x1F:
            m_stack.push_back(NumberText(cursor.Double()));
            return true;
        case 0x21:
        {
            const int index = cursor.Read<std::uint16_t>();
            const CBiffFunction* function = FindBiffFunction(index);
            if (!function || function->arguments < 0)
                return false;
            Function(index, static_cast<std::size_t>(function->arguments));
            return true;
        }
        case 0x22:
        {
            const std::size_t count = cursor.Read<std::uint8_t>() & 0x7F;
            Function(cursor.Read<std::uint16_t>() & 0x7FFF, count);
            return true;
        }
        case 0x23:
        {
            const std::size_t index = cursor.Read<std::uint16_t>();
            cursor.Skip(2);
            m_stack.push_back(index >= 1 && index <= m_context.names.size() ? ToUtf8(m_context.names[index - 1])
                                                                            : std::string("#NAME?"));
            return true;
        }
        case 0x24:
        case 0x2C:
        {
            const auto row = cursor.Read<std::uint16_t>();
            m_stack.push_back(Cell(row, cursor.Read<std::uint16_t>(), base == 0x2C));
            return true;
        }
        case 0x25:
        case 0x2D:
            m_stack.push_back(Area(cursor, base == 0x2D));
            return true;
        case 0x26:
        case 0x27:
            cursor.Skip(6);
            return true;
        case 0x28:
        case 0x29:
            cursor.Skip(2);
            return true;
        case 0x2A:
            cursor.Skip(4);
            m_stack.push_back("#REF!");
            return true;
        case 0x2B:
            cursor.Skip(8);
            m_stack.push_back("#REF!");
            return true;
        case 0x39:
            cursor.Skip(6);
            m_stack.push_back("#NAME?");
            return true;
        case 0x3A:
        {
            const std::size_t sheet = cursor.Read<std::uint16_t>();
            const auto row = cursor.Read<std::uint16_t>();
            m_stack.push_back(SheetPrefix(m_context, sheet) + Cell(row, cursor.Read<std::uint16_t>(), false));
            return true;
        }
        case 0x3B:
        {
            const std::size_t sheet = cursor.Read<std::uint16_t>();
            m_stack.push_back(SheetPrefix(m_context, sheet) + Area(cursor, false));
            return true;
        }
        case 0x3C:
            cursor.Skip(6);
            m_stack.push_back("#REF!");
            return true;
        case 0x3D:
            cursor.Skip(10);
            m_stack.push_back("#REF!");
            return true;
        default:
            return false;
        }
    }

    bool Attribute(CCursor& cursor)
    {
        const auto flags = cursor.Read<std::uint8_t>();
        const auto data = cursor.Read<std::uint16_t>();
        if ((flags & 0x04) != 0)
            cursor.Skip((static_cast<std::size_t>(data) + 1) * 2);
        if ((flags & 0x10) != 0)
            m_stack.push_back("SUM(" + Pop() + ")");
        return true;
    }

    const CFormulaContext& m_context;
    int m_nRow, m_nColumn;
    std::vector<std::string> m_stack;
};
} // namespace

std::optional<std::string> RenderBiffFormula(const CFormulaContext& context, CByteView tokens, int row, int column)
{
    return CFormulaText(context, row, column).Render(tokens);
}
