/*
 * Strips link markers by copying the stretches around and inside them, so that the address goes
 * and the link text stays.
 */
#include "frame/hyperlink_text.h"

#include "platform/text.h"

namespace
{
constexpr CStringView kBegin = u"<!--begin:hyperlink=\"";
constexpr CStringView kAddressEnd = u"\"-->";
constexpr CStringView kEnd = u"<!--end:hyperlink-->";
} // namespace

CString RemoveHyperlinkMarkup(CStringView text)
{
    CString out;
    std::size_t rest = 0;
    for (;;)
    {
        const std::size_t begin = FindNoCase(text, kBegin, rest);
        const std::size_t addressEnd = begin == CStringView::npos ? begin : FindNoCase(text, kAddressEnd, begin);
        const std::size_t end =
            addressEnd == CStringView::npos ? addressEnd : FindNoCase(text, kEnd, addressEnd + kAddressEnd.size());
        // A begin marker that finds no end proves that no complete one follows, as any later end
        // would have matched here too.
        if (end == CStringView::npos)
            break;
        out.append(text.substr(rest, begin - rest));
        out.append(text.substr(addressEnd + kAddressEnd.size(), end - addressEnd - kAddressEnd.size()));
        rest = end + kEnd.size();
    }
    out.append(text.substr(rest));
    return out;
}
