/*
 * Presents the sheets of one book as tables, with lists of names, columns and types going out as
 * text joined by tabs. Load comes first, since listing and reading work on the book it leaves
 * behind. GetTables then records which sheet each table name stands for, and FindSheet relies on
 * that record to find the sheet for the other calls.
 */
#include "data_exports/spreadsheet/workbook_reader.h"

#include "platform/debug_output.h"
#include "platform/format.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
// Separators go by index, so an empty part keeps its place: an empty one and "a" give a tab and
// then "a".
CString Joined(const CStringList& parts)
{
    CString joined;
    for (std::size_t index = 0; index < parts.size(); ++index)
    {
        if (index > 0)
            joined += u'\t';
        joined += parts[index];
    }
    return joined;
}

/// printf's %g, with as many significant digits as asked for.
std::string GeneralText(double value, int digits)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}
} // namespace

CString GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return u"[error]";
    // Six digits where they give the value back; otherwise as many as it takes.
    std::string text = GeneralText(value, 6);
    // Each try is read back and compared: 1234567 gives "1.23457e+06" at six digits, which
    // differs, and "1234567" at seven. Seventeen digits are enough for any finite double, which
    // bounds the loop.
    for (int digits = 7; digits <= 17 && std::strtod(text.c_str(), nullptr) != value; ++digits)
        text = GeneralText(value, digits);
    CString result;
    for (const char character : text)
        result.push_back(static_cast<char16_t>(character));
    return result;
}

bool CXLSReader::Load(CStringView path, bool firstRowIsHeader)
{
    m_bFirstRowIsHeader = firstRowIsHeader;
    // A path under four characters is taken whole, as the unsigned subtraction would wrap.
    const CString end = ToLower(path.substr(path.size() < 4 ? 0 : path.size() - 4));
    m_pBook = std::make_unique<CBook>(end == u"xlsx" ? BookKind::XLSX : BookKind::XLS);
    // The functions can answer only -1: the system's debug output says why, and what a loaded book left out.
    const bool loaded = m_pBook->Load(path);
    const CLoadReport& report = m_pBook->GetLoadReport();
    if (!loaded)
        OutputDebugString(Concat({path, u": ", report.refusal}));
    for (const CString& omission : report.omissions)
        OutputDebugString(Concat({path, u": left out ", omission}));
    // Released last, because the report used above comes from the book.
    if (!loaded)
        m_pBook.reset();
    return loaded;
}

CString CXLSReader::BuildTableName(const CString& sheetName)
{
    CString table = sheetName;
    // The list of tables is parted by tabs, so a tab in a sheet's name would cut its table in two.
    std::replace_if(
        table.begin(), table.end(), [](char16_t unit) { return unit == u' ' || unit == u'\t'; }, u'_');
    // Space and tab become the same underscore, so the way back cannot be computed and is stored
    // for FindSheet.
    m_mapTableNames.emplace(table, sheetName);
    return table;
}

CString CXLSReader::GetTables()
{
    CStringList tables;
    for (std::size_t index = 0; const CSheet* sheet = m_pBook->GetSheet(index); ++index)
        tables.push_back(BuildTableName(sheet->GetName()));
    return Joined(tables);
}

const CSheet* CXLSReader::FindSheet(CStringView table) const
{
    const auto found = m_mapTableNames.find(CString(table));
    // Names outlast Close, so a known table may have no book behind it.
    if (found == m_mapTableNames.end() || !m_pBook)
        return nullptr;
    for (std::size_t index = 0; const CSheet* sheet = m_pBook->GetSheet(index); ++index)
    {
        if (sheet->GetName() == found->second)
            return sheet;
    }
    return nullptr;
}

CString CXLSReader::GetColumnNames(const CSheet& sheet) const
{
    const CCellBounds bounds = sheet.GetValueBounds();
    CStringList names;
    // The last column is exclusive, and numbering starts at the first one in the bounds: 2 to 5
    // without a header gives 0, 1 and 2.
    for (int column = bounds.firstColumn; column < bounds.lastColumn; ++column)
        names.push_back(m_bFirstRowIsHeader ? GetCellContent(sheet, bounds.firstRow, column).text
                                            : Format(u"%d", column - bounds.firstColumn));
    return Joined(names);
}

CString CXLSReader::GetTypes(const CSheet& sheet) const
{
    const CCellBounds bounds = sheet.GetValueBounds();
    // One row decides the types: the first, or the one below the header. A formula counts as a
    // string, in line with GetCellContent, which hands out what ReadFormula gives.
    const int row = bounds.firstRow + (m_bFirstRowIsHeader ? 1 : 0);
    CStringList types;
    for (int column = bounds.firstColumn; column < bounds.lastColumn; ++column)
    {
        const CSheet::CCell* cell = sheet.FindCell(row, column);
        const int type = cell && cell->isFormula ? static_cast<int>(CellType::String)
                                                 : static_cast<int>(sheet.GetCellType(row, column));
        types.push_back(Format(u"%d", type));
    }
    return Joined(types);
}

// A missing cell gives empty text, format 0 and no formatText. Formulas are answered before the
// switch, so their cell type plays no part.
CXLSReader::CContent CXLSReader::GetCellContent(const CSheet& sheet, int row, int column) const
{
    CContent content;
    const CSheet::CCell* cell = sheet.FindCell(row, column);
    if (!cell)
        return content;
    // A unique_ptr does not pass on the method's const, so as_const is what makes this a call on a
    // const book.
    const int numberFormat = std::as_const(*m_pBook).GetFormat(cell->format).numberFormat;
    if (cell->isFormula)
    {
        content.text = *sheet.ReadFormula(row, column);
        content.numberFormat = numberFormat;
        return content;
    }
    switch (cell->type)
    {
    case CellType::Number:
        // A number in a cell formatted as text still shows its digits.
        content.text = GeneralNumberText(cell->number);
        content.numberFormat = numberFormat;
        // Without a custom format, formatText is empty but present; it stays unset for a number
        // formatted as text.
        if (numberFormat != kTextNumberFormat)
            content.formatText = m_pBook->GetCustomNumberFormat(numberFormat).value_or(CString());
        break;
    case CellType::String:
        content.text = m_pBook->GetString(cell->string);
        content.numberFormat = numberFormat;
        break;
    case CellType::Boolean:
        content.text = cell->boolean ? u"true" : u"false";
        content.numberFormat = numberFormat;
        break;
    case CellType::Error:
        content.text = u"[error]";
        break;
    default:
        break;
    }
    return content;
}
