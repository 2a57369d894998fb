#include "platform/web_addresses.h"

#include "platform/text.h"

namespace
{
constexpr CStringView kSchemes[] = {u"https://", u"http://", u"ftp://", u"mailto:"};
constexpr CStringView kWorldWideWeb = u"www.";

bool StartsWithNoCase(CStringView text, CStringView prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

/// The length of the scheme or "www." that starts an address, or 0.
std::size_t GetPrefixLength(CStringView text)
{
    for (const CStringView scheme : kSchemes)
        if (StartsWithNoCase(text, scheme))
            return scheme.size();
    return StartsWithNoCase(text, kWorldWideWeb) ? kWorldWideWeb.size() : 0;
}

/// The quotation marks of the world's scripts, which open a quotation in one language and close it in another
/// ("„…“", "“…”", "»…«"), and the brackets and full stops of the scripts that write no blank between words: no
/// address holds them unencoded.
constexpr CStringView kQuotationMarks =
    u"\u2018\u2019\u201A\u201C\u201D\u201E\u00AB\u00BB\u2039\u203A\u300C\u300D\u300E\u300F";
constexpr CStringView kClosingMarks = u"\uFF09\u3011\u3015\u3009\u300B\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F";
constexpr CStringView kOpeningMarks = u"([{'\uFF08\u3010\u3014\u3008\u300A";

bool EndsAddress(char16_t unit)
{
    return unit <= u' ' || unit == u'"' || unit == u'<' || unit == u'>' || unit == 0xA0 ||
           kQuotationMarks.find(unit) != CStringView::npos || kClosingMarks.find(unit) != CStringView::npos;
}

/// An address starts a word: after a blank, a quotation mark or an opening bracket, never inside a word.
bool MayPrecedeAddress(char16_t unit)
{
    return EndsAddress(unit) || kOpeningMarks.find(unit) != CStringView::npos;
}

/// The end of the address that starts the text: the sentence's punctuation after it is not the address's, nor a
/// closing parenthesis or square bracket that closes one opened before the address.
std::size_t FindAddressEnd(CStringView text)
{
    std::size_t end = 0;
    int parentheses = 0;
    int brackets = 0;
    while (end < text.size() && !EndsAddress(text[end]))
    {
        parentheses += text[end] == u'(' ? 1 : text[end] == u')' ? -1 : 0;
        brackets += text[end] == u'[' ? 1 : text[end] == u']' ? -1 : 0;
        ++end;
    }
    while (end > 0)
    {
        const char16_t last = text[end - 1];
        if (last == u')' && parentheses < 0)
            ++parentheses;
        else if (last == u']' && brackets < 0)
            ++brackets;
        else if (CStringView(u".,;:!?'").find(last) == CStringView::npos)
            break;
        --end;
    }
    return end;
}

constexpr bool IsAsciiLetter(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

/// A host name of letters, digits, dots and hyphens whose last label, the domain, is two to six letters.
bool IsHostName(CStringView host)
{
    const std::size_t dot = host.rfind(u'.');
    if (dot == CStringView::npos || dot == 0)
        return false;
    const CStringView domain = host.substr(dot + 1);
    return domain.size() >= 2 && domain.size() <= 6 && std::ranges::all_of(domain, IsAsciiLetter) &&
           std::ranges::all_of(host, [](char16_t unit)
                               { return IsAsciiLetter(unit) || IsDigit(unit) || unit == u'.' || unit == u'-'; });
}

/// Schemes that run a script or carry a document of their own instead of leading somewhere: a report's text may
/// name them, but a link never goes there.
constexpr CStringView kScriptSchemes[] = {u"javascript:", u"vbscript:", u"data:"};

/// Whether the address starts with its scheme: "mailto:", or any scheme followed by "//" ("https://", "file:///").
/// A "://" further on belongs to the address ("www.example.org/go?to=https://example.com") and names none.
bool NamesScheme(CStringView address)
{
    if (StartsWithNoCase(address, u"mailto:"))
        return true;
    const std::size_t colon = address.find(u':');
    if (colon == 0 || colon == CStringView::npos || address.substr(colon + 1, 2) != u"//" ||
        !IsAsciiLetter(address[0]) ||
        std::ranges::any_of(kScriptSchemes, [&](CStringView scheme) { return StartsWithNoCase(address, scheme); }))
        return false;
    return std::ranges::all_of(
        address.substr(1, colon - 1), [](char16_t unit)
        { return IsAsciiLetter(unit) || IsDigit(unit) || CStringView(u"+-.").find(unit) != CStringView::npos; });
}
} // namespace

std::vector<CWebAddress> FindWebAddresses(CStringView text)
{
    std::vector<CWebAddress> found;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        if (at > 0 && !MayPrecedeAddress(text[at - 1]))
            continue;
        const CStringView rest = text.substr(at);
        const std::size_t prefix = GetPrefixLength(rest);
        if (prefix == 0)
            continue;
        const std::size_t length = FindAddressEnd(rest);
        if (length > prefix)
            found.push_back({at, length});
        at += std::max<std::size_t>(length, 1) - 1;
    }
    return found;
}

bool IsWebAddress(CStringView text)
{
    if (text.empty() || FindAddressEnd(text) != text.size())
        return false;
    if (const std::size_t prefix = GetPrefixLength(text); prefix > 0)
        return text.size() > prefix;
    return IsHostName(text.substr(0, text.find(u'/')));
}

CString GetWebAddressTarget(CStringView address)
{
    return NamesScheme(address) ? CString(address) : Concat({u"http://", address});
}
