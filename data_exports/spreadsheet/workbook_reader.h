// One workbook open for the engine's data access: its sheets as tables.
#pragma once

#include "components/spreadsheet/book.h"

#include <map>

class CXLSReader
{
public:
    /// The kind follows the file's name alone: "xlsx" at its end, in any letter case, else a binary book.
    bool Load(CStringView path, bool firstRowIsHeader);
    void Close() { m_pBook.reset(); }

    /// Lists the tables, and makes their names known.
    CString GetTables();
    /// None for a table that was never listed.
    const CSheet* FindSheet(CStringView table) const;

    CString GetColumnNames(const CSheet& sheet) const;
    CString GetTypes(const CSheet& sheet) const;

    struct CContent
    {
        CString text;
        int numberFormat = 0;
        std::optional<CString> formatText; ///< for number cells
    };
    CContent GetCellContent(const CSheet& sheet, int row, int column) const;

private:
    CString BuildTableName(const CString& sheetName);

    std::unique_ptr<CBook> m_pBook;
    bool m_bFirstRowIsHeader = false;
    std::map<CString, CString> m_mapTableNames; ///< table name: sheet name
};

/// A number as the general format shows it, in as few digits as give it back: six where six are enough.
CString GeneralNumberText(double value);
