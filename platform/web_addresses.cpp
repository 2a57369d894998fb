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

bool HasScheme(CStringView text)
{
    return std::ranges::any_of(kSchemes, [&](CStringView scheme) { return StartsWithNoCase(text, scheme); });
}

/// The length of the scheme or "www." that starts an address, or 0.
std::size_t GetPrefixLength(CStringView text)
{
    for (const CStringView scheme : kSchemes)
        if (StartsWithNoCase(text, scheme))
            return scheme.size();
    return StartsWithNoCase(text, kWorldWideWeb) ? kWorldWideWeb.size() : 0;
}

bool EndsAddress(char16_t unit)
{
    return unit <= u' ' || unit == u'"' || unit == u'<' || unit == u'>' || unit == 0xA0;
}

/// The end of the address that starts the text: the sentence's punctuation after it is not the address's, nor a
/// closing parenthesis that closes one opened before the address.
std::size_t FindAddressEnd(CStringView text)
{
    std::size_t end = 0;
    int open = 0;
    while (end < text.size() && !EndsAddress(text[end]))
    {
        open += text[end] == u'(' ? 1 : text[end] == u')' ? -1 : 0;
        ++end;
    }
    while (end > 0)
    {
        const char16_t last = text[end - 1];
        if (last == u')' && open < 0)
            ++open;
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
} // namespace

std::vector<CWebAddress> FindWebAddresses(CStringView text)
{
    std::vector<CWebAddress> found;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // An address starts a word.
        if (at > 0 && !EndsAddress(text[at - 1]) && text[at - 1] != u'(')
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
    return HasScheme(address) ? CString(address) : Concat({u"http://", address});
}
