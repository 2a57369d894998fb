#include "office_exports/rtf/rtf_text.h"

#include "frame/string_helpers.h"
#include "platform/format.h"

void AppendUnicodeEscape(CString& out, char16_t unit)
{
    AppendFormat(out, u"\\u%d?", static_cast<std::int16_t>(unit));
}

CString EncodeName(CStringView name)
{
    CString escaped(name), encoded;
    EscapeRTF(escaped);
    for (const char16_t unit : escaped)
    {
        if (unit < 0x80)
            encoded += unit;
        else
            AppendUnicodeEscape(encoded, unit);
    }
    return encoded;
}

CString WriteLinkMark(const CPropertyNode& node)
{
    const int index = node.GetInt(u"Link.IDX.Destination");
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
    ReplaceAll(argument, u"\\", u"\\\\");
    return Format(uR"({\field{\*\fldinst { HYPERLINK "%s" }}{\fldrslt {%s}}})", EncodeName(argument), text);
}
