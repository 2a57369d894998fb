#include "components/spreadsheet/escaped_text.h"

#include "platform/format.h"
#include "platform/text.h"
#include "platform/xml_text.h"

#include <optional>

namespace
{
constexpr std::size_t kEscapeLength = 7; // "_xHHHH_"

int HexValue(char16_t character)
{
    return character >= u'0' && character <= u'9'   ? character - u'0'
           : character >= u'a' && character <= u'f' ? character - u'a' + 10
           : character >= u'A' && character <= u'F' ? character - u'A' + 10
                                                    : -1;
}

/// The character that an escape at the place stands for; none where no escape starts.
std::optional<char16_t> EscapeAt(CStringView text, std::size_t at)
{
    if (text.size() - at < kEscapeLength || text[at] != u'_' || text[at + 1] != u'x' ||
        text[at + kEscapeLength - 1] != u'_')
        return std::nullopt;
    int value = 0;
    for (std::size_t digit = at + 2; digit < at + kEscapeLength - 1; ++digit)
    {
        const int nibble = HexValue(text[digit]);
        if (nibble < 0)
            return std::nullopt;
        value = value << 4 | nibble;
    }
    return static_cast<char16_t>(value);
}

/// Whether an escape, or what some readers take for one, starts at the place: "_x", one to four hexadecimal digits
/// and "_". LibreOffice reads "_x1F_" as a control character too.
bool LooksLikeEscape(CStringView text, std::size_t at)
{
    if (text.size() - at < 4 || text[at] != u'_' || text[at + 1] != u'x')
        return false;
    std::size_t digits = 0;
    while (digits < 4 && at + 2 + digits < text.size() && HexValue(text[at + 2 + digits]) >= 0)
        ++digits;
    return digits > 0 && at + 2 + digits < text.size() && text[at + 2 + digits] == u'_';
}

/// What XML 1.0 does not allow: the control characters other than tab, line feed and carriage return, U+FFFE,
/// U+FFFF and half of a surrogate pair.
bool IsBarredFromXml(CStringView text, std::size_t at)
{
    const char16_t character = text[at];
    if (IsHighSurrogate(character))
        return at + 1 >= text.size() || !IsLowSurrogate(text[at + 1]);
    if (IsLowSurrogate(character))
        return at == 0 || !IsHighSurrogate(text[at - 1]);
    return !IsXmlCharacter(character);
}
} // namespace

CString EscapeSpreadsheetText(CStringView text)
{
    const auto needsEscape = [text](std::size_t at) { return IsBarredFromXml(text, at) || LooksLikeEscape(text, at); };
    std::size_t at = 0;
    while (at < text.size() && !needsEscape(at))
        ++at;
    CString escaped(text.substr(0, at));
    for (; at < text.size(); ++at)
    {
        if (needsEscape(at))
            AppendFormat(escaped, u"_x%04X_", static_cast<int>(text[at]));
        else
            escaped.push_back(text[at]);
    }
    return escaped;
}

CString UnescapeSpreadsheetText(CStringView text)
{
    CString result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        if (const std::optional<char16_t> character = EscapeAt(text, at))
        {
            result.push_back(*character);
            at += kEscapeLength;
        }
        else
            result.push_back(text[at++]);
    }
    return result;
}
