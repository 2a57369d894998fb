// The module's plain functions that read XLS and XLSX workbooks as tables, one table per sheet.
//
// A text result is 0 when the text and its terminator fit into the buffer, else the size that the buffer needs, with
// nothing copied; -1 for an unknown handle or table. Tables are named after their sheets, with underscores for
// blanks, and resolve once XlsGetTables has listed them. Last rows and columns end half-open ranges.
#pragma once

#include "platform/types.h"

extern "C"
{
    /// A handle of 1 or more, or -1 when the file is no workbook of the kind that its name ends in.
    std::int32_t XlsOpenWorkbook(LPCWSTR path, bool firstRowIsHeader);
    std::int32_t XlsCloseWorkbook(std::int32_t handle);

    /// The table names, separated by tabs.
    std::int32_t XlsGetTables(std::int32_t handle, char16_t* buffer, std::int32_t length);
    std::int32_t XlsGetColumnNames(std::int32_t handle, LPCWSTR table, char16_t* buffer, std::int32_t length);

    /// The cell types of the first data row, separated by tabs: 0 empty, 1 number, 2 string or formula, 3 boolean,
    /// 4 blank, 5 error.
    std::int32_t XlsGetTypes(std::int32_t handle, LPCWSTR table, char16_t* buffer, std::int32_t length);

    std::int32_t XlsGetFirstColumnIndex(std::int32_t handle, LPCWSTR table);
    std::int32_t XlsGetFirstRowIndex(std::int32_t handle, LPCWSTR table);
    std::int32_t XlsGetLastColumnIndex(std::int32_t handle, LPCWSTR table);
    std::int32_t XlsGetLastRowIndex(std::int32_t handle, LPCWSTR table);

    /// The cell's text, its number format id and, for a number, the text of the book's own format of that id.
    std::int32_t XlsGetCellContent(std::int32_t handle, LPCWSTR table, std::int32_t row, std::int32_t column,
                                   char16_t* buffer, std::int32_t length, std::int32_t* numberFormat,
                                   char16_t* formatBuffer, std::int32_t formatLength);
}
