#include "components/spreadsheet/book_codecs.h"

#include <cstdarg>

std::string AsciiFormat(const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1)));
}

void CBook::Save(CStringView path)
{
    for (const auto& sheet : m_listSheets)
        sheet->FitColumns();
    // Both writers put the finished file in the target's place and leave the target alone when they fail: what
    // stands there then is the user's own file.
    if (m_kind == BookKind::XLSX)
        WriteXlsxBook(*this, path);
    else
        WriteBiffBook(*this, path);
}

bool CBook::Load(CStringView path)
{
    Clear();
    bool loaded = false;
    try
    {
        loaded = m_kind == BookKind::XLSX ? ReadXlsxBook(*this, path) : ReadBiffBook(*this, path);
    }
    catch (const std::exception&)
    {
        loaded = false;
    }
    if (!loaded)
        Clear();
    return loaded;
}
