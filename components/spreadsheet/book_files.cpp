#include "components/spreadsheet/book_codecs.h"

#include "platform/encoding.h"
#include "platform/paths.h"

#include <filesystem>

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
    m_loadReport = {};
    std::error_code error;
    if (!std::filesystem::exists(ToNativePath(path), error))
    {
        m_loadReport.refusal = u"the file does not exist";
        return false;
    }
    if (std::filesystem::is_directory(ToNativePath(path), error))
    {
        m_loadReport.refusal = u"it is a folder, not a file";
        return false;
    }
    try
    {
        if (m_kind == BookKind::XLSX)
            ReadXlsxBook(*this, path, m_loadReport);
        else
            ReadBiffBook(*this, path, m_loadReport);
        // A book of which nothing but its sheets' names could be read is no book read with gaps.
        if (m_loadReport.omissions.empty() || m_nCells > 0)
            return true;
        m_loadReport.refusal = u"nothing of it can be read; left out " + m_loadReport.omissions.front();
    }
    catch (const CUnreadableBook& unreadable)
    {
        m_loadReport.refusal = FromUtf8(unreadable.reason);
    }
    catch (const std::bad_alloc&)
    {
        m_loadReport.refusal = u"the workbook needs more memory than there is";
    }
    catch (const std::exception&)
    {
        m_loadReport.refusal = u"not a workbook that can be read";
    }
    m_loadReport.omissions.clear();
    Clear();
    return false;
}
