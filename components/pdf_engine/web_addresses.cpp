/*
 * Scans a text once from left to right for words that begin with a known scheme, and returns their
 * positions and lengths in ascending order, without overlap.
 */
#include "components/pdf_engine/web_addresses.h"

#include "platform/text.h"

namespace
{
constexpr CStringView kSchemes[] = {u"https://", u"http://", u"ftp://", u"mailto:", u"www."};

bool StartsWithNoCase(CStringView text, CStringView prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsAddress(char16_t unit)
{
    return unit <= u' ' || unit == u'"' || unit == u'<' || unit == u'>' || unit == 0xA0;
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
        const auto scheme =
            std::ranges::find_if(kSchemes, [&](CStringView prefix) { return StartsWithNoCase(rest, prefix); });
        if (scheme == std::end(kSchemes))
            continue;
        std::size_t end = at;
        while (end < text.size() && !EndsAddress(text[end]))
            ++end;
        // Punctuation at the end belongs to the sentence around the address; inside the address it
        // stays.
        while (end > at && CStringView(u".,;:!?)'").find(text[end - 1]) != CStringView::npos)
            --end;
        if (end - at > scheme->size())
            found.push_back({at, end - at});
        // The unit at end is a separator or trimmed punctuation, so the loop's step may skip it.
        at = end;
    }
    return found;
}
