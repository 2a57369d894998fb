/*
 * Cuts the content out of a whole HTML document so that it can stand inside other markup; a text
 * lacking either tag passes through uncut.
 */
#include "html_export/markup/html_body.h"

namespace
{
/// The first of the forms that the text holds, tried in their order.
std::size_t FindFirstForm(CStringView text, std::initializer_list<CStringView> forms, std::size_t from = 0)
{
    for (const CStringView form : forms)
    {
        if (const std::size_t at = text.find(form, from); at != CStringView::npos)
            return at;
    }
    return CStringView::npos;
}
} // namespace

CString ExtractHtmlBody(CStringView html)
{
    const std::size_t startTag = FindFirstForm(html, {u"<BODY", u"<body", u"<Body"});
    if (startTag == CStringView::npos)
        return CString(html);
    // The start tag is searched without its ">" since it may carry attributes: "<body
    // class=x>Hi</body>" leaves "Hi".
    const std::size_t startTagEnd = html.find(u'>', startTag);
    if (startTagEnd == CStringView::npos)
        return CString(html);
    const std::size_t start = startTagEnd + 1;
    const std::size_t end = FindFirstForm(html, {u"</BODY>", u"</body>", u"</Body>"}, start);
    if (end == CStringView::npos)
        return CString(html);
    return CString(html.substr(start, end - start));
}
