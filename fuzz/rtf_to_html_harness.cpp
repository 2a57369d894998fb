#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "html_export/rtf/rtf_to_html.h"

namespace
{
/// Whether every tag is one that the converter writes: the text's own characters never become markup.
bool HasOnlyOwnTags(CStringView html)
{
    constexpr CStringView kTags[] = {u"<table ", u"</table>", u"<tr>",   u"</tr>",   u"<td ",
                                     u"<td>",    u"</td>",    u"<span ", u"</span>", u"<br />"};
    for (std::size_t at = html.find(u'<'); at != CStringView::npos; at = html.find(u'<', at + 1))
    {
        if (std::ranges::none_of(kTags, [&](CStringView tag) { return html.substr(at).starts_with(tag); }))
            return false;
    }
    return true;
}

/// Whether every element that opens closes again, so that the fragment can stand in an XHTML document.
bool ClosesWhatItOpens(CStringView html)
{
    const auto count = [&](CStringView tag)
    {
        std::size_t found = 0;
        for (std::size_t at = html.find(tag); at != CStringView::npos; at = html.find(tag, at + 1))
            ++found;
        return found;
    };
    return count(u"<span ") == count(u"</span>") && count(u"<table ") == count(u"</table>") &&
           count(u"<tr>") == count(u"</tr>") && count(u"<td") == count(u"</td>");
}
} // namespace

void ConvertRtfToHtml(CByteView input)
{
    // The first byte chooses how the owner lays the text out, so that both geometries are reached.
    if (input.empty())
        return;
    const std::uint8_t layout = input.front();
    std::optional<CRTFOwner> owner;
    if (layout & 1)
        owner = CRTFOwner{(layout & 2) ? CRTFOwner::Family::XHTML : CRTFOwner::Family::HTML,
                          (layout & 4) ? 0 : 640,
                          (layout & 8) ? 300 : 96,
                          (layout & 16) != 0,
                          u"Arial",
                          RGB(1, 2, 3),
                          {u'\u00B6', u'\t'}};
    CRTFToHTMLConverter converter(owner, (layout & 32) ? 0 : 50.0);
    const CString rtf = WidenBytes(input.subspan(1));
    for (int pass = 0; pass < 2; ++pass)
    {
        CString html;
        if (converter.Convert(rtf, html) == RtfResult::OK)
        {
            Require(HasOnlyOwnTags(html), "the text's characters are escaped");
            Require(ClosesWhatItOpens(html), "every element closes");
        }
    }
}
