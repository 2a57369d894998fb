// rvexport workbook: the tables of a workbook through the module's ten reading functions, as one JSON document.
#include "api/workbook_functions.h"
#include "engine/host/export_module.h"
#include "engine/rvexport/commands.h"
#include "platform/debug_output.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"

#include <iostream>

namespace
{
/// The module's reading functions, by name.
struct CWorkbookFunctions
{
    // Finds all the functions before a workbook is opened, so a module that lacks one is refused
    // with nothing to clean up.
    explicit CWorkbookFunctions(HMODULE module)
        : open(Resolve<decltype(XlsOpenWorkbook)>(module, "XlsOpenWorkbook")),
          close(Resolve<decltype(XlsCloseWorkbook)>(module, "XlsCloseWorkbook")),
          tables(Resolve<decltype(XlsGetTables)>(module, "XlsGetTables")),
          columnNames(Resolve<decltype(XlsGetColumnNames)>(module, "XlsGetColumnNames")),
          types(Resolve<decltype(XlsGetTypes)>(module, "XlsGetTypes")),
          firstColumn(Resolve<decltype(XlsGetFirstColumnIndex)>(module, "XlsGetFirstColumnIndex")),
          firstRow(Resolve<decltype(XlsGetFirstRowIndex)>(module, "XlsGetFirstRowIndex")),
          lastColumn(Resolve<decltype(XlsGetLastColumnIndex)>(module, "XlsGetLastColumnIndex")),
          lastRow(Resolve<decltype(XlsGetLastRowIndex)>(module, "XlsGetLastRowIndex")),
          cellContent(Resolve<decltype(XlsGetCellContent)>(module, "XlsGetCellContent"))
    {
    }

    // The pointer's type comes from the declaration and its address from the text name. The
    // compiler cannot compare the two, so each pair in the constructor must name the same
    // function.
    template <class Function>
    static Function* Resolve(HMODULE module, const char* name)
    {
        Function* function = GetFunction<Function>(module, name);
        if (!function)
            throw CException(u"The export module has no function " + FromUtf8(name) + u".");
        return function;
    }

    decltype(XlsOpenWorkbook)* open;
    decltype(XlsCloseWorkbook)* close;
    decltype(XlsGetTables)* tables;
    decltype(XlsGetColumnNames)* columnNames;
    decltype(XlsGetTypes)* types;
    decltype(XlsGetFirstColumnIndex)* firstColumn;
    decltype(XlsGetFirstRowIndex)* firstRow;
    decltype(XlsGetLastColumnIndex)* lastColumn;
    decltype(XlsGetLastRowIndex)* lastRow;
    decltype(XlsGetCellContent)* cellContent;
};

/// Asks for the size first, then for the text.
template <class Ask>
CString FetchText(Ask&& ask)
{
    // A negative size is a failure and zero an empty text. Otherwise the size has to count the
    // terminator, because the buffer gets exactly that many units and is read back up to its first
    // NUL: "abc" needs 4.
    const std::int32_t needed = ask(nullptr, 0);
    if (needed < 0)
        throw CException(u"The workbook does not answer.");
    if (needed == 0)
        return {};
    std::vector<char16_t> buffer(static_cast<std::size_t>(needed));
    // The second call answers differently from the first: zero is success and anything else a
    // failure.
    if (ask(buffer.data(), needed) != 0)
        throw CException(u"The workbook does not answer.");
    return CString(buffer.data());
}

std::string Json(CStringView text)
{
    std::string json = "\"";
    for (const char character : ToUtf8(text))
    {
        // Where char is signed, the bytes of a non-ASCII character are negative and would pass for
        // control characters; as unsigned values they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\')
            json += {'\\', character};
        else if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        }
        else
            json.push_back(character);
    }
    return json + "\"";
}

// With `asNumbers` the parts go out without quotes or checks, so the caller vouches that each is a
// valid JSON number.
std::string JsonList(const std::vector<CStringView>& parts, bool asNumbers)
{
    std::string json = "[";
    for (std::size_t index = 0; index < parts.size(); ++index)
        json += (index > 0 ? ", " : "") + (asNumbers ? ToUtf8(parts[index]) : Json(parts[index]));
    return json + "]";
}

std::vector<CStringView> Fields(CStringView text)
{
    // An empty text means no fields, and so becomes [] instead of a list with one empty string.
    // The views point into `text`, which must outlive them.
    return text.empty() ? std::vector<CStringView>() : Split(text, u'\t');
}

std::string DescribeTable(const CWorkbookFunctions& functions, std::int32_t handle, const CString& table)
{
    const LPCWSTR name = table.c_str();
    const CString columns = FetchText([&](char16_t* buffer, std::int32_t length)
                                      { return functions.columnNames(handle, name, buffer, length); });
    const CString types =
        FetchText([&](char16_t* buffer, std::int32_t length) { return functions.types(handle, name, buffer, length); });
    // The last row and column are exclusive: rows 1 to 4 give the rows 1, 2 and 3, and equal
    // bounds give an empty list.
    const std::int32_t firstRow = functions.firstRow(handle, name), lastRow = functions.lastRow(handle, name);
    const std::int32_t firstColumn = functions.firstColumn(handle, name),
                       lastColumn = functions.lastColumn(handle, name);
    // The rows carry no positions of their own. A reader adds firstRow and firstColumn to the
    // place in the arrays to find the cell.
    std::string json = "{\"name\": " + Json(table) + ", \"columns\": " + JsonList(Fields(columns), false) +
                       ", \"types\": " + JsonList(Fields(types), true) + ", \"firstRow\": " + std::to_string(firstRow) +
                       ", \"firstColumn\": " + std::to_string(firstColumn) + ", \"rows\": [";
    for (std::int32_t row = firstRow; row < lastRow; ++row)
    {
        json += row > firstRow ? ", [" : "[";
        for (std::int32_t column = firstColumn; column < lastColumn; ++column)
        {
            // Filled by the call but not passed on; the JSON has only the text of a cell, quoted
            // even when it is a number.
            std::int32_t numberFormat = 0;
            const CString text = FetchText(
                [&](char16_t* buffer, std::int32_t length) {
                    return functions.cellContent(handle, name, row, column, buffer, length, &numberFormat, nullptr, 0);
                });
            json += (column > firstColumn ? ", " : "") + Json(text);
        }
        json += "]";
    }
    return json + "]}";
}

/// The lines that the module writes to the debug output about one file: why it was refused, what was left out.
class CWorkbookNotes
{
public:
    // The separator is part of the prefix, so notes on "a.xls" do not take in lines about
    // "a.xlsx".
    explicit CWorkbookNotes(CString file) : m_sPrefix(std::move(file) + u": ")
    {
        SetDebugOutputListener(
            [this](CStringView line)
            {
                if (line.starts_with(m_sPrefix))
                    m_listLines.emplace_back(line);
            });
    }
    // The listener holds the address of this object, which therefore must stay in one place.
    CWorkbookNotes(const CWorkbookNotes&) = delete;
    CWorkbookNotes& operator=(const CWorkbookNotes&) = delete;
    // Without this the listener would go on writing to a list that no longer exists.
    ~CWorkbookNotes() { SetDebugOutputListener({}); }

    const std::vector<CString>& Lines() const { return m_listLines; }

private:
    CString m_sPrefix;
    std::vector<CString> m_listLines;
};
} // namespace

void PrintWorkbook(const std::string& path, bool firstRowIsHeader)
{
    // Declared before the functions and so destroyed after them: their addresses are good only
    // while the module is loaded.
    const CExportModule module;
    const CWorkbookFunctions functions(module.GetHandle());
    std::int32_t handle = 0;
    {
        // Must listen before the workbook is opened, and from the same path text, or the prefix
        // would not match. The block ends the listening before the tables are read.
        const CWorkbookNotes notes(FromUtf8(path));
        handle = functions.open(FromUtf8(path).c_str(), firstRowIsHeader);
        // Valid handles start at 1. On a refusal the last note gives the reason, with a general
        // text when there is none.
        if (handle < 1)
            throw CException(
                (notes.Lines().empty() ? FromUtf8(path) + u": not a workbook that can be read" : notes.Lines().back()) +
                u".");
        // What the book left out goes beside its tables, which are still what could be read.
        for (const CString& line : notes.Lines())
            std::cerr << "rvexport: " << ToUtf8(line) << ".\n";
    }
    // Collected whole and printed after the workbook is closed, so a failure halfway leaves no
    // partial document on standard output.
    std::string json = "{\"tables\": [";
    try
    {
        const CString tables =
            FetchText([&](char16_t* buffer, std::int32_t length) { return functions.tables(handle, buffer, length); });
        bool first = true;
        for (const CStringView table : Fields(tables))
        {
            // A field ends at a tab or at the end of the list, not at a terminator of its own, so
            // it is copied before its address goes to the module.
            json += (first ? "" : ", ") + DescribeTable(functions, handle, CString(table));
            first = false;
        }
    }
    catch (...)
    {
        // A failed fetch throws past the normal close below, so the handle is given back here
        // first.
        functions.close(handle);
        throw;
    }
    functions.close(handle);
    std::cout << json << "]}\n";
}
