#include "components/spreadsheet/shown_length.h"

#include "platform/format.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace
{
constexpr int kMostDecimals = 30;

bool IsDateLetter(char16_t unit)
{
    return CStringView(u"dDmMyYhHsS").find(unit) != CStringView::npos;
}

struct CFormatParts
{
    std::size_t literal = 0; ///< characters shown as they stand
    std::size_t pattern = 0; ///< characters of the pattern, literals aside, for dates and times
    int decimals = 0;
    bool grouped = false, percent = false, date = false;
};

/// The first section of a format code, which positive numbers show in.
CFormatParts ReadFirstSection(CStringView code)
{
    CFormatParts parts;
    bool inDecimals = false;
    for (std::size_t at = 0; at < code.size() && code[at] != u';'; ++at)
    {
        const char16_t unit = code[at];
        if (unit == u'"')
        {
            const std::size_t end = code.find(u'"', at + 1);
            const std::size_t stop = end == CStringView::npos ? code.size() : end;
            parts.literal += stop - at - 1;
            at = stop;
        }
        else if (unit == u'[')
        {
            // A colour, a condition or a locale shows nothing.
            const std::size_t end = code.find(u']', at + 1);
            at = end == CStringView::npos ? code.size() : end;
        }
        else if (unit == u'\\' || unit == u'_')
        {
            // An escaped character, or a blank as wide as the next one.
            parts.literal += at + 1 < code.size() ? 1 : 0;
            ++at;
        }
        else if (unit == u'*')
            ++at;
        else if (IsDateLetter(unit))
        {
            parts.date = true;
            ++parts.pattern;
        }
        else if (unit == u'0' || unit == u'#' || unit == u'?')
        {
            ++parts.pattern;
            if (inDecimals)
                ++parts.decimals;
        }
        else if (unit == u'.')
        {
            inDecimals = true;
            ++parts.pattern;
        }
        else if (unit == u',')
            parts.grouped = parts.grouped || !inDecimals;
        else if (unit == u'%')
        {
            parts.percent = true;
            ++parts.literal;
        }
        else
            ++parts.literal;
    }
    return parts;
}
} // namespace

std::size_t GetShownNumberLength(double number, CStringView formatCode)
{
    if (formatCode.empty() || formatCode == u"General")
        return Format(u"%g", number).size();
    const CFormatParts parts = ReadFirstSection(formatCode);
    if (parts.date)
        return parts.pattern + parts.literal;

    char digits[400];
    const double shown = std::fabs(parts.percent ? number * 100 : number);
    const int length = std::snprintf(digits, sizeof digits, "%.*f", std::min(parts.decimals, kMostDecimals), shown);
    if (length <= 0)
        return parts.literal;
    const auto written = std::min(static_cast<std::size_t>(length), sizeof digits - 1);
    const std::string_view whole(digits, written);
    const std::size_t integerDigits = std::min(whole.find('.'), written);
    const std::size_t separators = parts.grouped && integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    return written + separators + (number < 0 ? 1 : 0) + parts.literal;
}

std::size_t GetShownTextLength(CStringView line)
{
    std::size_t length = 0;
    // By code unit: a character beyond the first plane takes two, which counts it as wide already.
    for (const char16_t unit : line)
        length += IsWideCharacter(unit) ? 2 : 1;
    return length;
}
