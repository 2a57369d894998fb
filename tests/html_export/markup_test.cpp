/*
 * These tests pin down how plain text, attribute values, marked links and whole HTML documents
 * become markup that can stand inside an exported page. The functions under test work on strings
 * alone, so each case is a pair of input and expected output. The link tests hand the escaper to
 * the converter, which shows how the two work together: the converter finds the markers and has
 * the text around and inside them escaped.
 */
#include "html_export/markup/html_body.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/hyperlink_markup.h"
#include "platform/encoding.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace
{
// Default codes make the pilcrow a line break and the tab a blank that does not break.
CString Escape(CStringView text, const CTextCodes& codes = {})
{
    return EscapeHtml(text, GetHtml401EntityTable(), codes);
}

TEST(HtmlEscaping, WritesMarkupCharactersCodesAndNamedCharactersAsHtml)
{
    // Quotes stay as they are in running text. Line ends and control characters vanish, since a
    // break comes from the code character alone. A character that the table does not name is
    // written unchanged, and a surrogate pair must stay whole.
    const std::pair<CStringView, CStringView> cases[] = {
        {u"", u""},
        {u"a<b> & \"c\"", u"a&lt;b&gt; &amp; \"c\""},
        {u"one\u00B6two\tthree\r\nfour\u0001", u"one<br>two&nbsp;threefour"},
        {u"\u2227\u2228\u22A5\u22A6", u"&and;&or;&perp;\u22A6"},
        {u"\u0152\u0192\u2033\u20AC\u00A0\u00FF", u"\u0152\u0192\u2033&euro;&nbsp;&yuml;"},
        {u"\U0001F600 \u9F99", u"\U0001F600 \u9F99"},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(Escape(text), html) << ToUtf8(text);
    EXPECT_EQ(GetHtml401EntityTable().size(), 239u);
}

TEST(HtmlEscaping, FollowsTheJobsCodeCharacters)
{
    // Once the job sets other codes, the pilcrow is an ordinary character again and gets its
    // entity.
    EXPECT_EQ(Escape(u"a|b~c\u00B6", {u'|', u'~'}), u"a<br>b&nbsp;c&para;");
}

TEST(HtmlEscaping, WritesXhtmlBreaksAndKeepsALeadingBlank)
{
    const CHtmlTextForm xhtml{.lineBreak = u"<br />", .keepsLeadingBlank = true};
    EXPECT_EQ(EscapeHtml(u" a \u00B6b", GetHtml401EntityTable(), {}, xhtml), u"&nbsp;a <br />b");
    // The control character is dropped but still takes the first place, so the blank behind it
    // stays plain.
    EXPECT_EQ(EscapeHtml(u"\u0001 a", GetHtml401EntityTable(), {}, xhtml), u" a") << "only the very first place counts";
}

TEST(HtmlEscaping, KeepsAttributeValuesInsideTheirQuotes)
{
    // A quote would end the attribute, so here it is escaped, unlike in text. Line ends go unless
    // the second argument keeps them.
    EXPECT_EQ(EscapeAttribute(u"x\" onclick=\"<b>&\r\n"), u"x&quot; onclick=&quot;&lt;b&gt;&amp;");
    EXPECT_EQ(EscapeAttribute(u"a\r\nb", true), u"a\r\nb");
    // Characters with a meaning in CSS or HTML are taken out one by one; the letters after them
    // remain.
    EXPECT_EQ(ToCssName(u"Arial;\"><script>{}"), u"Arialscript");
}

TEST(HyperlinkMarkup, TurnsEveryMarkedLinkIntoAnAnchor)
{
    const CTextEscaper escape = [](CStringView text) { return Escape(text); };
    const std::pair<CStringView, CStringView> cases[] = {
        {u"see <!--begin:hyperlink=\"example.com/a\"-->manual<!--end:hyperlink--> & more",
         u"see <a href=\"http://example.com/a\">manual</a> &amp; more"},
        {u"<!--BEGIN:HYPERLINK=\"\"https://x.org\"\"-->X<!--End:Hyperlink-->", u"<a href=\"https://x.org\">X</a>"},
        {u"<!--begin:hyperlink=\"mailto:a@b\"-->a<!--end:hyperlink--> < "
         u"<!--begin:hyperlink=\"ftp://f\"-->f\u00B6g<!--end:hyperlink-->",
         u"<a href=\"mailto:a@b\">a</a> &lt; <a href=\"ftp://f\">f<br>g</a>"},
        {u"<!--begin:hyperlink=\"x\" onmouseover=\"alert(1)\"--><b>b</b><!--end:hyperlink-->",
         u"<a href=\"http://x&quot; onmouseover=&quot;alert(1)\">&lt;b&gt;b&lt;/b&gt;</a>"},
        {u"<!--begin:hyperlink=\"open\"-->no end", u"&lt;!--begin:hyperlink=\"open\"--&gt;no end"},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(ConvertHyperlinkMarkup(text, kTextDelimiters, escape), html) << ToUtf8(text);
}

TEST(HyperlinkMarkup, LeavesHtmlAsItIsButForTheLinks)
{
    // Here the markers themselves are spelled with entities, and no escaper is given because the
    // rest is already HTML. Escaping it again would turn &amp; into &amp;amp;.
    EXPECT_EQ(ConvertHyperlinkMarkup(u"<b>&amp;lt;</b>&lt;!--begin:hyperlink=\"a\"b\"--&gt;t&lt;!--end:hyperlink--&gt;",
                                     kHtmlDelimiters, nullptr),
              u"<b>&amp;lt;</b><a href=\"http://a&quot;b\">t</a>");
}

TEST(HyperlinkMarkup, ConvertsEachOfThousandsOfLinks)
{
    CString text;
    for (int link = 0; link < 20000; ++link)
        text += u"x <!--begin:hyperlink=\"a.b\"-->y<!--end:hyperlink-->";
    const CString html = ConvertHyperlinkMarkup(text, kTextDelimiters, [](CStringView t) { return Escape(t); });
    EXPECT_EQ(CountOccurrences(html, u"<a href=\"http://a.b\">y</a>"), 20000);
}

TEST(HtmlBody, KeepsOnlyTheBodysContentWhenBothTagsAreThere)
{
    // Without a complete pair of tags the input comes back whole. Of two bodies the last one
    // counts.
    const std::pair<CStringView, CStringView> cases[] = {
        {u"<html><BODY bgcolor=x>Hi</BODY></html>", u"Hi"},
        {u"<html><body>Hi</html>", u"<html><body>Hi</html>"},
        {u"x<BODY", u"x<BODY"},
        {u"<Body a>1</Body><body>2</body>", u"2"},
        {u"plain", u"plain"},
    };
    for (const auto& [html, body] : cases)
        EXPECT_EQ(ExtractHtmlBody(html), body) << ToUtf8(html);
}
} // namespace
