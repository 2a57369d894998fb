// Books count their days from the end of 1899 or, in the 1904 date system, from the first day of 1904. Readers
// deliver every date as a serial of the first system.
#include "components/spreadsheet/book_codecs.h"

namespace
{
/// The days from 1899-12-31 to 1904-01-01, counting the 29th of February 1900 that the first system has.
constexpr double kDaysFrom1900To1904 = 1462;

/// The built-in formats that show a date or a time of day, those of East Asian scripts included.
bool IsBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

char16_t Lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}
} // namespace

bool IsDateFormat(int id, CStringView code)
{
    if (IsBuiltInDateFormat(id))
        return true;
    // Only the first section counts; quoted text, escaped characters, the characters that "_" and "*" size
    // and bracketed colours or locales are no part of what the format shows. An elapsed time ("[h]:mm") is a
    // length of time, not a point in it.
    bool showsDate = false, showsTime = false;
    for (std::size_t at = 0; at < code.size(); ++at)
    {
        const char16_t unit = Lower(code[at]);
        if (unit == u';')
            break;
        if (unit == u'"')
        {
            const std::size_t end = code.find(u'"', at + 1);
            at = end == CStringView::npos ? code.size() : end;
        }
        else if (unit == u'\\' || unit == u'_' || unit == u'*')
            ++at;
        else if (unit == u'[')
        {
            const std::size_t end = code.find(u']', at + 1);
            at = end == CStringView::npos ? code.size() : end;
        }
        else if (unit == u'd' || unit == u'y')
            showsDate = true;
        else if (unit == u'm' || unit == u'h' || unit == u's')
            showsTime = true; // "m" is a month or a minute: either way a point in time
    }
    return showsDate || showsTime;
}

double CDateSystem::Number(double value, int format)
{
    if (!m_bCounts1904 || format < 0 || static_cast<std::size_t>(format) >= m_pBook->GetFormats().size())
        return value;
    if (m_listIsDate.size() != m_pBook->GetFormats().size())
        m_listIsDate.resize(m_pBook->GetFormats().size(), -1);
    signed char& isDate = m_listIsDate[static_cast<std::size_t>(format)];
    if (isDate < 0)
    {
        const int id = m_pBook->GetFormat(format).numberFormat;
        isDate = IsDateFormat(id, m_pBook->GetCustomNumberFormat(id).value_or(CString())) ? 1 : 0;
    }
    return isDate == 1 ? value + kDaysFrom1900To1904 : value;
}
