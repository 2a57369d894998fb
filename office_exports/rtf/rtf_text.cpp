/*
 * Builds RTF fragments for names, bookmarks and link fields. A name is escaped first and then
 * walked unit by unit, with line ends, control characters and units beyond ASCII each treated
 * apart. Link texts go into their fields unchanged, so callers must pass them as RTF already.
 */
#include "office_exports/rtf/rtf_text.h"

#include "frame/string_helpers.h"
#include "platform/format.h"

void AppendUnicodeEscape(CString& out, char16_t unit)
{
    AppendFormat(out, u"\\u%d?", static_cast<std::int16_t>(unit));
}

std::size_t GetLineEndLength(CStringView text, std::size_t at)
{
    if (text[at] == u'\n')
        return 1;
    if (text[at] != u'\r')
        return 0;
    return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

CString EncodeName(CStringView name)
{
    CString escaped(name), encoded;
    EscapeRTF(escaped);
    for (std::size_t at = 0; at < escaped.size(); ++at)
    {
        const char16_t unit = escaped[at];
        if (const std::size_t lineEnd = GetLineEndLength(escaped, at); lineEnd > 0)
        {
            encoded += u' ';
            // The loop's own step passes the last unit of the line end, so CR LF gives one blank,
            // not two.
            at += lineEnd - 1;
        }
        else if (IsControlCharacter(unit))
            continue;
        else if (unit < 0x80)
            encoded += unit;
        else
            AppendUnicodeEscape(encoded, unit);
    }
    return encoded;
}

CString WriteLinkMark(const CPropertyNode& node)
{
    const int index = node.GetInt(u"Link.IDX.Destination");
    // The index destination wins when both are set; 0 stands for none.
    const int identifier = index != 0 ? index : node.GetInt(u"Link.TOC.Destination");
    return identifier == 0 ? CString() : Format(uR"({\*\bkmkstart bid%d}{\*\bkmkend bid%d})", identifier, identifier);
}

CString WriteLinkField(int identifier, CStringView text)
{
    return Format(uR"({\field{\*\fldinst { HYPERLINK  \\l "bid%d" }}{\fldrslt {%s}}})", identifier, text);
}

CString WriteHyperlinkField(CStringView address, CStringView text)
{
    // Inside a field instruction these two would end the address or start a switch.
    CString argument(address);
    ReplaceAll(argument, u"\"", u"%22");
    // Doubled for the field's syntax; EncodeName adds the escaping for RTF itself and so has to
    // come after.
    ReplaceAll(argument, u"\\", u"\\\\");
    return Format(uR"({\field{\*\fldinst { HYPERLINK "%s" }}{\fldrslt {%s}}})", EncodeName(argument), text);
}
