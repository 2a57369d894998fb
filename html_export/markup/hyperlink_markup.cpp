#include "html_export/markup/hyperlink_markup.h"

#include "html_export/markup/html_escaping.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/web_addresses.h"

#include <optional>

namespace
{
struct CMarkedLink
{
    std::size_t begin;    ///< where the begin marker starts
    CStringView address;  ///< between the begin marker's quotes
    CStringView linkText; ///< between the markers
    std::size_t end;      ///< just after the end marker
};

/// The earliest complete link at or after `from`. When the first begin marker has no complete link behind it, no
/// later one has either, so one search per link suffices.
std::optional<CMarkedLink> FindLink(CStringView text, const CHyperlinkDelimiters& delimiters, std::size_t from)
{
    const CString beginMarker = Concat({delimiters.open, u"!--begin:hyperlink=\""});
    const CString addressEnd = Concat({u"\"--", delimiters.close});
    const CString endMarker = Concat({delimiters.open, u"!--end:hyperlink--", delimiters.close});

    const std::size_t begin = FindNoCase(text, beginMarker, from);
    if (begin == CStringView::npos)
        return std::nullopt;
    const std::size_t addressStart = begin + beginMarker.size();
    const std::size_t addressStop = FindNoCase(text, addressEnd, addressStart);
    if (addressStop == CStringView::npos)
        return std::nullopt;
    const std::size_t linkStart = addressStop + addressEnd.size();
    const std::size_t linkStop = FindNoCase(text, endMarker, linkStart);
    if (linkStop == CStringView::npos)
        return std::nullopt;
    return CMarkedLink{begin, text.substr(addressStart, addressStop - addressStart),
                       text.substr(linkStart, linkStop - linkStart), linkStop + endMarker.size()};
}

/// The address in its double quotes, made safe for the attribute.
CString QuoteAddress(CStringView address, bool isHtml)
{
    // Quotes that the author put around the address already count as the attribute's own.
    if (address.starts_with(u'"'))
        address.remove_prefix(1);
    if (address.ends_with(u'"'))
        address.remove_suffix(1);
    CString quoted = u"\"";
    if (isHtml)
    {
        CString value = GetWebAddressTarget(address);
        ReplaceAll(value, u"\"", u"&quot;");
        quoted += value;
    }
    else
        quoted += EscapeAttribute(GetWebAddressTarget(address));
    quoted += u'"';
    return quoted;
}
} // namespace

CString ConvertHyperlinkMarkup(CStringView text, const CHyperlinkDelimiters& delimiters, const CTextEscaper& escape,
                               CStringView anchorAttributes)
{
    const auto append = [&](CString& out, CStringView piece)
    {
        if (escape)
            out += escape(piece);
        else
            out += piece;
    };

    CString out;
    std::size_t rest = 0;
    while (const std::optional<CMarkedLink> link = FindLink(text, delimiters, rest))
    {
        append(out, text.substr(rest, link->begin - rest));
        out += Format(u"<a href=%s%s>", QuoteAddress(link->address, !escape), anchorAttributes);
        append(out, link->linkText);
        out += u"</a>";
        rest = link->end;
    }
    append(out, text.substr(rest));
    return out;
}
