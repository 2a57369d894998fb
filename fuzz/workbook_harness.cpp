#include "data_exports/spreadsheet/workbook_reader.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "platform/text.h"

namespace
{
/// Opens the bytes as the engine's data access opens a workbook, and reads every table cell by cell.
void ReadWorkbook(CByteView input, const char* name)
{
    static const CInputFolder folder("workbook-input");
    const CString path = folder.Write(name, input);
    for (const bool firstRowIsHeader : {false, true})
    {
        CXLSReader reader;
        if (!reader.Load(path, firstRowIsHeader))
            return;
        // A book may hold no sheet at all, and so list no table.
        const CString tables = reader.GetTables();
        for (const CStringView table : tables.empty() ? std::vector<CStringView>() : Split(tables, u'\t'))
        {
            const CSheet* sheet = reader.FindSheet(table);
            Require(sheet, "each table listed is found");
            reader.GetColumnNames(*sheet);
            reader.GetTypes(*sheet);
            // Only the cells that hold something: a sheet may span far more places than it fills.
            const auto& rows = sheet->GetRows();
            for (std::size_t row = 0; row < rows.size(); ++row)
                for (const CSheet::CCell& cell : rows[row])
                    reader.GetCellContent(*sheet, static_cast<int>(row), static_cast<int>(cell.column));
        }
    }
}
} // namespace

void ReadXlsxWorkbook(CByteView input)
{
    ReadWorkbook(input, "book.xlsx");
}

void ReadXlsWorkbook(CByteView input)
{
    ReadWorkbook(input, "book.xls");
}
