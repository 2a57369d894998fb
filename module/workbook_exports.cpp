// The exported functions over the open workbooks. Any thread may call them; the list is guarded, a reader is not.
#include "api/workbook_functions.h"
#include "data_exports/spreadsheet/workbook_reader.h"
#include "platform/text.h"

#include <list>
#include <mutex>

namespace
{
struct COpenWorkbook
{
    std::shared_ptr<CXLSReader> reader;
    std::int32_t handle;
};

std::mutex g_openWorkbooksLock;
std::list<COpenWorkbook> g_openWorkbooks;
std::int32_t g_nLastHandle = 0;

constexpr std::int32_t kUnknown = -1;

std::shared_ptr<CXLSReader> FindWorkbook(std::int32_t handle)
{
    const std::lock_guard lock(g_openWorkbooksLock);
    for (const COpenWorkbook& workbook : g_openWorkbooks)
    {
        if (workbook.handle == handle)
            return workbook.reader;
    }
    return nullptr;
}

std::int32_t TextResult(CStringView text, char16_t* buffer, std::int32_t length)
{
    const auto needed = static_cast<std::int64_t>(text.size()) + 1;
    if (!buffer || length < needed)
        return static_cast<std::int32_t>(std::min<std::int64_t>(needed, INT32_MAX));
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return 0;
}

/// Runs the body on the table's sheet; -1 when there is none. Nothing throws across the module's edge.
template <class Body>
std::int32_t OnTable(std::int32_t handle, LPCWSTR table, Body&& body)
{
    try
    {
        const std::shared_ptr<CXLSReader> reader = FindWorkbook(handle);
        const CSheet* sheet = reader && table ? reader->FindSheet(ViewOf(table)) : nullptr;
        return sheet ? body(*reader, *sheet) : kUnknown;
    }
    catch (const std::exception&)
    {
        return kUnknown;
    }
}
} // namespace

std::int32_t XlsOpenWorkbook(LPCWSTR path, bool firstRowIsHeader)
{
    try
    {
        auto reader = std::make_shared<CXLSReader>();
        if (!path || !reader->Load(ViewOf(path), firstRowIsHeader))
            return kUnknown;
        const std::lock_guard lock(g_openWorkbooksLock);
        g_openWorkbooks.push_back({std::move(reader), ++g_nLastHandle});
        return g_nLastHandle;
    }
    catch (const std::exception&)
    {
        return kUnknown;
    }
}

std::int32_t XlsCloseWorkbook(std::int32_t handle)
{
    const std::lock_guard lock(g_openWorkbooksLock);
    const auto found = std::find_if(g_openWorkbooks.begin(), g_openWorkbooks.end(),
                                    [handle](const COpenWorkbook& workbook) { return workbook.handle == handle; });
    if (found == g_openWorkbooks.end())
        return kUnknown;
    found->reader->Close();
    g_openWorkbooks.erase(found);
    return 0;
}

std::int32_t XlsGetTables(std::int32_t handle, char16_t* buffer, std::int32_t length)
{
    try
    {
        const std::shared_ptr<CXLSReader> reader = FindWorkbook(handle);
        return reader ? TextResult(reader->GetTables(), buffer, length) : kUnknown;
    }
    catch (const std::exception&)
    {
        return kUnknown;
    }
}

std::int32_t XlsGetColumnNames(std::int32_t handle, LPCWSTR table, char16_t* buffer, std::int32_t length)
{
    return OnTable(handle, table,
                   [&](const CXLSReader& reader, const CSheet& sheet)
                   { return TextResult(reader.GetColumnNames(sheet), buffer, length); });
}

std::int32_t XlsGetTypes(std::int32_t handle, LPCWSTR table, char16_t* buffer, std::int32_t length)
{
    return OnTable(handle, table,
                   [&](const CXLSReader& reader, const CSheet& sheet)
                   { return TextResult(reader.GetTypes(sheet), buffer, length); });
}

std::int32_t XlsGetFirstColumnIndex(std::int32_t handle, LPCWSTR table)
{
    return OnTable(handle, table, [](const CXLSReader&, const CSheet& sheet) { return sheet.GetFirstColumn(); });
}

std::int32_t XlsGetFirstRowIndex(std::int32_t handle, LPCWSTR table)
{
    return OnTable(handle, table, [](const CXLSReader&, const CSheet& sheet) { return sheet.GetFirstRow(); });
}

std::int32_t XlsGetLastColumnIndex(std::int32_t handle, LPCWSTR table)
{
    return OnTable(handle, table, [](const CXLSReader&, const CSheet& sheet) { return sheet.GetLastColumn(); });
}

std::int32_t XlsGetLastRowIndex(std::int32_t handle, LPCWSTR table)
{
    return OnTable(handle, table, [](const CXLSReader&, const CSheet& sheet) { return sheet.GetLastRow(); });
}

std::int32_t XlsGetCellContent(std::int32_t handle, LPCWSTR table, std::int32_t row, std::int32_t column,
                               char16_t* buffer, std::int32_t length, std::int32_t* numberFormat,
                               char16_t* formatBuffer, std::int32_t formatLength)
{
    return OnTable(handle, table,
                   [&](const CXLSReader& reader, const CSheet& sheet)
                   {
                       const CXLSReader::CContent content = reader.GetCellContent(sheet, row, column);
                       if (numberFormat)
                           *numberFormat = content.numberFormat;
                       // A format text that does not fit leaves the format buffer empty.
                       if (content.formatText && formatBuffer && formatLength > 0 &&
                           TextResult(*content.formatText, formatBuffer, formatLength) != 0)
                           formatBuffer[0] = 0;
                       return TextResult(content.text, buffer, length);
                   });
}
