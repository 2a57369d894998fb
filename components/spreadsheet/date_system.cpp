// Books count their days from the end of 1899 or, in the 1904 date system, from the first day of 1904. Readers
// deliver every date as a serial of the first system.
#include "components/spreadsheet/book_codecs.h"

namespace
{
/// The days from 1899-12-31 to 1904-01-01, counting the 29th of February 1900 that the first system has.
constexpr double kDaysFrom1900To1904 = 1462;

/// What the built-in formats show, those of East Asian scripts included; 46 ("[h]:mm:ss") is a length of time.
ShownTime BuiltInShownTime(int id)
{
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
        return ShownTime::TimeOfDay;
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return ShownTime::Date;
    return ShownTime::None;
}

/// Whether a bracket's text counts elapsed hours, minutes or seconds ("h", "mm").
bool IsElapsedTime(CStringView text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(),
                       [](char16_t unit) { return CStringView(u"hHmMsS").find(unit) != CStringView::npos; });
}

char16_t Lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}
} // namespace

ShownTime FindShownTime(int id, CStringView code)
{
    if (const ShownTime builtIn = BuiltInShownTime(id); builtIn != ShownTime::None)
        return builtIn;
    // Only the first section counts; quoted text, escaped characters, the characters that "_" and "*" size
    // and bracketed colours or locales are no part of what the format shows. An elapsed time ("[h]:mm") is a
    // length of time, not a point in it. Without a day, month or year, "m" is a minute.
    bool showsDay = false, showsClock = false, showsM = false;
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
            if (IsElapsedTime(code.substr(at + 1, end == CStringView::npos ? CStringView::npos : end - at - 1)))
                return ShownTime::None;
            at = end == CStringView::npos ? code.size() : end;
        }
        else if (unit == u'd' || unit == u'y')
            showsDay = true;
        else if (unit == u'h' || unit == u's')
            showsClock = true;
        else if (unit == u'm')
            showsM = true;
    }
    return showsDay || (showsM && !showsClock) ? ShownTime::Date : showsClock ? ShownTime::TimeOfDay : ShownTime::None;
}

double CDateSystem::Number(double value, int format)
{
    if (!m_bCounts1904 || format < 0 || static_cast<std::size_t>(format) >= m_pBook->GetFormats().size())
        return value;
    if (m_listShownTime.size() != m_pBook->GetFormats().size())
        m_listShownTime.resize(m_pBook->GetFormats().size());
    std::optional<ShownTime>& shown = m_listShownTime[static_cast<std::size_t>(format)];
    if (!shown)
    {
        const int id = m_pBook->GetFormat(format).numberFormat;
        shown = FindShownTime(id, m_pBook->GetCustomNumberFormat(id).value_or(CString()));
    }
    // A time of day within the first day holds the same number in either system: 0.25 is six o'clock.
    const bool moves = *shown == ShownTime::Date || (*shown == ShownTime::TimeOfDay && value >= 1);
    return moves ? value + kDaysFrom1900To1904 : value;
}
