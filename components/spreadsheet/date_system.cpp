// Books count their days from the end of 1899 or, in the 1904 date system, from the first day of 1904. Readers
// deliver every date as a serial of the first system, so that a caller need not know which one a book chose.
#include "components/spreadsheet/book_codecs.h"

#include <utility>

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

void ShiftTo1900DateSystem(CBook& book)
{
    // Whether each cell format shows a date, decided once per format.
    std::vector<signed char> isDate(book.GetFormats().size(), -1);
    const auto showsDate = [&](std::int32_t format)
    {
        if (format < 0 || static_cast<std::size_t>(format) >= isDate.size())
            return false;
        signed char& known = isDate[static_cast<std::size_t>(format)];
        if (known < 0)
        {
            const int id = std::as_const(book).GetFormat(format).numberFormat;
            known = IsDateFormat(id, book.GetCustomNumberFormat(id).value_or(CString())) ? 1 : 0;
        }
        return known == 1;
    };
    for (std::size_t index = 0; index < book.GetSheetCount(); ++index)
    {
        for (std::vector<CSheet::CCell>& row : book.GetSheet(index)->EditRows())
        {
            for (CSheet::CCell& cell : row)
            {
                if (cell.type == CellType::Number && showsDate(cell.format))
                    cell.number += kDaysFrom1900To1904;
            }
        }
    }
}
