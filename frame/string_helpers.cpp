/*
 * Stateless text conversions: hexadecimal output, field extraction, RTF escaping and line type
 * names.
 */
#include "frame/string_helpers.h"

#include "api/report_objects.h"
#include "platform/text.h"

CString ToHexString(CByteView bytes)
{
    constexpr CStringView kDigits = u"0123456789ABCDEF";
    CString text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// With ';', "a;b;" gives "a" for 1 and "b;" for 2 and beyond, while "a;b" gives nothing for 3. An
// index below 1 gives nothing.
std::optional<CString> GetDelimitedField(CStringView text, int index, char16_t separator)
{
    for (; index > 0; --index)
    {
        const std::size_t end = text.find(separator);
        if (end == CStringView::npos)
            return index == 1 ? std::optional(CString(text)) : std::nullopt;
        if (end + 1 == text.size())
            return CString(text);
        if (index == 1)
            return CString(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return std::nullopt;
}

void EscapeRTF(CString& text)
{
    // Backslashes go first; otherwise the one added for "{" would itself be doubled.
    ReplaceAll(text, u"\\", u"\\\\");
    ReplaceAll(text, u"{", u"\\{");
    ReplaceAll(text, u"}", u"\\}");
}

CStringView GetLineTypeName(int lineType)
{
    constexpr CStringView kNames[] = {u"None", u"Header", u"Body", u"Footer", u"GroupHeader", u"GroupFooter"};
    // The range check guards the array index, and the names must keep the order of the LineType
    // values.
    return lineType >= LineType::None && lineType <= LineType::GroupFooter ? kNames[lineType - LineType::None] : u"?";
}
