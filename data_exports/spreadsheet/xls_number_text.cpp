/*
 * Decides whether a report's text is a number and reads it. ParseNumericText first checks the
 * separators and the characters, then rebuilds the text with "." as decimal separator and without
 * thousands separators, and lets the C library convert the result. Strict reading goes through
 * ReadWholeNumber, which accepts no remainder but blanks; lenient reading takes what it can get.
 */
#include "data_exports/spreadsheet/xls_number_text.h"

#include "platform/encoding.h"
#include "platform/text.h"

#include <cstdlib>
#include <limits>

namespace
{
constexpr double kNoNumber = std::numeric_limits<double>::max();

/// With one thousands separator, each one after the first lies four places after the one before.
bool AreSeparatorsInPlace(CStringView text, CStringView thousands)
{
    // A thousands separator that is empty or longer than one character is not checked at all.
    if (thousands.size() != 1)
        return true;
    std::size_t previous = CStringView::npos;
    for (std::size_t at = text.find(thousands[0]); at != CStringView::npos; at = text.find(thousands[0], at + 1))
    {
        if (at == 0)
            continue;
        // Three digits and the separator itself make four: "1,234,567" has commas at 1 and 5 and
        // passes, "1,23,456" has them at 1 and 4 and fails.
        if (previous != CStringView::npos && at != previous + 4)
            return false;
        previous = at;
    }
    return true;
}

bool HasOnlyDigits(CStringView text, CStringView decimal, CStringView thousands)
{
    CString digits;
    for (const char16_t character : text)
    {
        const bool isDropped = (!decimal.empty() && character == decimal[0]) ||
                               (!thousands.empty() && character == thousands[0]) ||
                               CStringView(u"eE+-").find(character) != CStringView::npos;
        if (!isDropped)
            digits.push_back(character);
    }
    // Blanks around the digits are allowed, blanks between them are not. A text without digits,
    // such as "-" or an empty one, fails here.
    const CStringView trimmed = Trim(digits);
    return !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), IsDigit);
}

std::string Rebuild(CStringView text, CStringView decimal, CStringView thousands)
{
    std::string rebuilt;
    bool hasDigit = false;
    for (const char16_t character : text)
    {
        // With "." for thousands and "," for decimals, "1.234,5" becomes "1234.5". Blanks go only
        // while no digit has been seen, so "- 5" becomes "-5".
        if (thousands.size() == 1 && character == thousands[0])
            continue;
        hasDigit = hasDigit || IsDigit(character);
        if (decimal.size() == 1 && character == decimal[0])
            rebuilt.push_back('.');
        else if (hasDigit || character != u' ')
            AppendUtf8(rebuilt, CStringView(&character, 1));
    }
    return rebuilt;
}
} // namespace

bool ReadWholeNumber(const std::string& text, double& value)
{
    // Reports write their numbers in decimals; what else the C library reads ("0x10", "infinity") is a text.
    if (text.find_first_not_of("0123456789+-.eE \t") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == 0;
}

bool ParseNumericText(CStringView text, double& value, CStringView decimalSeparator, CStringView thousandsSeparator,
                      bool lenient)
{
    // The value stays at this mark whenever a check or the strict reading fails. HasOnlyDigits
    // refuses an empty text, so back() below always has a character to return.
    value = kNoNumber;
    if (!AreSeparatorsInPlace(text, thousandsSeparator) || !HasOnlyDigits(text, decimalSeparator, thousandsSeparator) ||
        text.back() == u'E')
        return false;
    std::string rebuilt = Rebuild(text, decimalSeparator, thousandsSeparator);
    if (!lenient)
    {
        // A text is never taken for a number that it is not: 2024-05-01 is no 2024.
        double whole = 0;
        if (!ReadWholeNumber(rebuilt, whole))
            return false;
        value = whole;
        return true;
    }
    value = std::strtod(rebuilt.c_str(), nullptr);
    // A zero may mean that nothing could be read, so characters are dropped from the front until
    // something else appears: "--5" gives -5. A real "0.0" runs down to the empty text and stays
    // 0.
    while (value == 0 && !rebuilt.empty())
    {
        rebuilt.erase(0, 1);
        value = std::strtod(rebuilt.c_str(), nullptr);
    }
    return value != kNoNumber;
}
