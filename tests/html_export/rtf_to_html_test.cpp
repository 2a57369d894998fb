/*
 * The tests feed RTF source to the converter and compare the result code and the HTML it writes.
 * Most go through Convert, which makes a new converter each time, so nothing carries over between
 * cases; the tests on reuse hold on to one converter instead. An owner supplies the width, font,
 * colour and code characters that the RTF itself leaves open, and without one the converter falls
 * back on its own defaults.
 */
#include "html_export/rtf/rtf_to_html.h"
#include "platform/encoding.h"
#include "platform/text.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr CStringView kSpacer =
    u"<table style=\"border:0;\" cellpadding=\"0\" cellspacing=\"0\"><tr><td></td></tr></table>";

struct CConversion
{
    int result;
    std::string html;
};

CConversion Convert(CStringView rtf, std::optional<CRTFOwner> owner = std::nullopt, double width = 0)
{
    CRTFToHTMLConverter converter(std::move(owner), width);
    CString html;
    const int result = converter.Convert(rtf, html);
    return {result, ToUtf8(html)};
}

/// The text with its tags left out, but for line breaks.
std::string TextOf(const std::string& html)
{
    std::string text;
    for (std::size_t at = 0; at < html.size(); ++at)
    {
        // A "<" in the text arrives as &lt;, so a bare one starts a tag. For a tag that is left
        // out, at moves to its ">" and the loop steps past it; a line break is copied character by
        // character.
        if (html[at] != '<' || html.compare(at, 6, "<br />") == 0)
            text += html[at];
        else
            at = html.find('>', at);
    }
    return text;
}

// The odd colour and the named font make it visible in the output when a value came from the
// owner.
CRTFOwner HtmlOwner(std::int64_t widthPixels = 500, bool percentaged = false)
{
    return {CRTFOwner::Family::HTML, widthPixels, 96, percentaged, u"Arial", RGB(1, 2, 3), {u'\u00B6', u'\t'}};
}

TEST(RTFToHTML, WritesAParagraphTableWithItsSpans)
{
    // RTF counts font sizes in half points, so 20 becomes 10pt, and the line height follows it.
    EXPECT_EQ(Convert(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello}").html,
              "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"width:100%;\"><tr>"
              "<td style=\"line-height:10pt;text-align:left;\"><span style=\"font-family:Arial;\">"
              "<span style=\"color:#000000\"><span style=\"font-size:10pt;\">Hello</span></span></span>"
              "</td></tr></table>\r\n");
}

TEST(RTFToHTML, AnswersWhyATextCannotBeRead)
{
    // Input that stops inside a control word is reported as the end of the file, although its
    // group is open as well.
    const std::pair<CStringView, int> cases[] = {
        {u"{\\rtf1 a}", RtfResult::OK},
        {u"{\\rtf1 a}}", RtfResult::StackUnderflow},
        {u"{\\rtf1 a", RtfResult::UnmatchedBrace},
        {u"{\\'4g}", RtfResult::InvalidHex},
        {u"{a\\", RtfResult::EndOfFile},
        {u"{\\fs-", RtfResult::EndOfFile},
    };
    for (const auto& [rtf, result] : cases)
        EXPECT_EQ(Convert(rtf).result, result) << ToUtf8(rtf);
}

TEST(RTFToHTML, WritesTheCharactersOfTheText)
{
    // RTF writes code units as signed 16-bit numbers: -10179 is 0xD83D and -8704 is 0xDE00, which
    // together make U+1F600. The character after such a number is its fallback and is skipped. In
    // a Japanese font two bytes form one character, and a lone first byte is dropped. A control
    // word ends after 29 letters and the rest becomes text. The four bytes after \bin4 are data,
    // so the braces among them open or close nothing.
    const std::pair<CStringView, std::string> cases[] = {
        {u"{\\u8364?}", "€"},
        {u"{\\u-10179?\\u-8704?}", "😀"},
        {u"{\\u40857?\\uc1\\u54620?}", "龙한"},
        {u"{\\u228?}", "ä"},
        {u"{\\u8364\\'80!}", "€!"},
        // A control word is one unit of the fallback, as a character is.
        {u"{\\u8364\\par x}", "€x"},
        {u"{\\'e4\\ldblquote\\{\\}\\\\}", "ä“{}\\"},
        {u"{{\\fonttbl{\\f1\\fcharset128 MS Gothic;}}\\f1 \\'82\\'a0}", "あ"},
        {u"{{\\fonttbl{\\f1\\fcharset128 MS Gothic;}}\\f1 x\\'82}", "x"},
        {u"{a<b>&c \u9F99\u00E4\U0001F600}", "a&lt;b&gt;&amp;c 龙ä😀"},
        {u"{x{\\*\\foo hidden}y\\foo z}", "xyz"},
        {u"{\\abcdefghijklmnopqrstuvwxyzabcdefghi x}", "defghi x"},
        {u"{{\\pict\\bin4 a{}b}c}", "c"},
        // Characters that equal the job's codes are text like any other.
        {u"{a\u00B6b\tc}", "a\xC2\xB6"
                           "b\tc"},
        // A half of a surrogate pair alone is no character. Word puts a line end between "\\u" and its fallback at
        // times, which is no part of either.
        {u"{\\u-10240\r\n?}", "\xEF\xBF\xBD"},
        {u"{\\u-8704?a}", "\xEF\xBF\xBD"
                          "a"},
        {u"{\\u-10179?\\par\\u-8704?}", "\xEF\xBF\xBD<br />\xEF\xBF\xBD"},
    };
    for (const auto& [rtf, text] : cases)
    {
        const CConversion conversion = Convert(rtf, HtmlOwner());
        EXPECT_EQ(conversion.result, RtfResult::OK) << ToUtf8(rtf);
        // The line end belongs to the converter, which writes one after its last table.
        EXPECT_EQ(TextOf(conversion.html), text + "\r\n") << ToUtf8(rtf);
    }
}

TEST(RTFToHTML, KeepsFontNamesInsideTheirStyle)
{
    // The first semicolon of the RTF ends the name; quotes and angle brackets are removed from
    // what comes before it.
    const CConversion conversion = Convert(u"{{\\fonttbl{\\f0 Evil\"><script>;}}\\f0 t}");
    EXPECT_THAT(conversion.html, Not(HasSubstr("<script")));
    EXPECT_THAT(conversion.html, HasSubstr("font-family:Evilscript;"));
}

TEST(RTFToHTML, BreaksLinesWithinAParagraphAndStartsTablesForNewParagraphs)
{
    // A \par alone is a break within the table. Only when \pard resets the paragraph does a second
    // table start, and then no break is written.
    EXPECT_THAT(Convert(u"{a\\par b}").html, HasSubstr("a<br />b"));
    const std::string html = Convert(u"{a\\par\\pard b}").html;
    EXPECT_EQ(CountOccurrences(FromUtf8(html), u"<table"), 2);
    EXPECT_THAT(html, Not(HasSubstr("<br />")));
    EXPECT_THAT(Convert(u"{\\qc x}").html, HasSubstr("text-align:center;"));
    EXPECT_THAT(Convert(u"{\\qd x}").html, HasSubstr("text-align:left;"));
}

TEST(RTFToHTML, MakesIndentsFromSpacerCells)
{
    // 1440 twips are one inch, 96 pixels, which leaves 404 of the owner's 500 for the text.
    EXPECT_THAT(Convert(u"{\\li1440 x}", HtmlOwner()).html,
                HasSubstr(ToUtf8(Concat({u"<tr><td style=\"width:96;line-height:12pt;\">", kSpacer,
                                         u"</td><td style=\"width:404;line-height:12pt;text-align:left;\">"}))));
    // A paragraph that ends because the next one begins keeps its own right indent.
    EXPECT_THAT(Convert(u"{\\ri720 a\\par\\pard b}", HtmlOwner()).html,
                HasSubstr(ToUtf8(Concat({u"a</td></tr><td style=\"width:48;\">", kSpacer}))));
    // 720 twips are 48 pixels, 12% of 400. With an owner of no width the share has to be 0 and not
    // the result of a division by zero.
    EXPECT_THAT(Convert(u"{\\li720\\ri720 x}", HtmlOwner(400, true)).html,
                HasSubstr("<td style=\"width:12.000%;line-height:12pt;\">"));
    const std::string zeroWidth = Convert(u"{\\li720\\ri720 x}", HtmlOwner(0, true)).html;
    EXPECT_THAT(zeroWidth, HasSubstr("width:0.000%;"));
    EXPECT_THAT(zeroWidth, Not(HasSubstr("nan")));
    EXPECT_THAT(zeroWidth, Not(HasSubstr("inf")));
}

TEST(RTFToHTML, ClosesAndReopensSpansAsPropertiesChange)
{
    // HTML spans cannot overlap, so the end of the bold group closes all four open spans and opens
    // again those that still apply.
    const std::string group = Convert(u"{{\\b bold} plain}").html;
    EXPECT_THAT(group, HasSubstr("bold</span></span></span></span><span style=\"font-family:;\">"));
    EXPECT_THAT(group, HasSubstr("<span style=\"font-size:12pt;\"><span style=\"color:#000000\"> plain</span>"));

    // Bold is the outer of the two styles. Ending it closes the italic span too, which must then
    // be opened anew for the z.
    const std::string nested = Convert(u"{\\b x\\i y\\b0 z}").html;
    EXPECT_THAT(nested, HasSubstr("y</span></span></span></span></span><span style=\"font-family:;\">"
                                  "<span style=\"font-size:12pt;\"><span style=\"color:#000000\">"
                                  "<span style=\"font-style:italic;\">z"));

    // The empty entry before the first semicolon is colour 0, so red is 1. Index 7 is not in the
    // table and falls back to the owner's colour.
    EXPECT_THAT(Convert(u"{{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\cf7 y}", HtmlOwner()).html,
                HasSubstr("<span style=\"color:#ff0000\">x</span><span style=\"color:#010203\">y"));
}

TEST(RTFToHTML, GivesEachFamilyItsFormOfTabsAndFonts)
{
    CRTFOwner xhtml = HtmlOwner();
    xhtml.family = CRTFOwner::Family::XHTML;
    xhtml.codes = {u'|', u'~'};
    // An XHTML object takes a tab and a line feed as the job's codes, which its texts carry; characters that equal
    // the codes stay what they are, and an HTML object writes every character as it stands.
    EXPECT_THAT(Convert(u"{a\\tab b\\line c|d~e}", xhtml).html, HasSubstr("a~b<br />c|d~e"));
    CRTFOwner html = HtmlOwner();
    html.codes = {u'|', u'~'};
    EXPECT_THAT(Convert(u"{a\\tab b\\line c|d~e}", html).html, HasSubstr("a\tb<br />c|d~e"));
    // The font table is missing, so the owner's font is used; the width of 50 appears as
    // millimetres in the span's style.
    EXPECT_THAT(Convert(u"{\\f0 x}", xhtml, 50).html,
                HasSubstr("<span style=\"font-family:Arial;word-wrap:break-word;width:50.0mm;display:block;"
                          "white-space:pre-wrap;word-break:keep-all;\">"));
}

TEST(RTFToHTML, CarriesBreaksIntoTheNextTextButNotAFailure)
{
    // A break is held back until text follows, even if that text comes with the next call.
    CRTFToHTMLConverter converter;
    CString first, second;
    ASSERT_EQ(converter.Convert(u"{a\\par}", first), RtfResult::OK);
    ASSERT_EQ(converter.Convert(u"{b}", second), RtfResult::OK);
    EXPECT_THAT(ToUtf8(second), HasSubstr("\"><br />b"));

    // The failed input leaves two groups open with bold and italic set. The next result must equal
    // that of a new converter, so none of this may remain.
    CRTFToHTMLConverter reused;
    CString failed, clean;
    EXPECT_EQ(reused.Convert(u"{\\b{\\i a", failed), RtfResult::UnmatchedBrace);
    ASSERT_EQ(reused.Convert(u"{x}", clean), RtfResult::OK);
    EXPECT_EQ(ToUtf8(clean), Convert(u"{x}").html);
}

TEST(RTFToHTML, KeepsAFontNameToALengthOfAFaceHoweverItIsSpelled)
{
    // Both spellings mean 300 times the letter A, since \'41 is its hex code. The limit therefore
    // has to count characters and not source text: 254 of them are kept, and then the final Z.
    CString plain, escaped;
    for (int letter = 0; letter < 300; ++letter)
    {
        plain += u'A';
        escaped += u"\\'41";
    }
    const std::string expected = "font-family:" + std::string(254, 'A') + "Z;";
    for (const CString& name : {plain, escaped})
    {
        const CConversion conversion = Convert(u"{{\\fonttbl{\\f0 " + name + u"Z;}}\\f0 t}");
        EXPECT_THAT(conversion.html, HasSubstr(expected));
    }
}

TEST(RTFToHTML, KeepsItsTablesSmallWhateverNumbersTheTextUses)
{
    // A table grown to fit such an index would need two billion entries. The text must still be
    // written, without the font or colour.
    const CConversion conversion =
        Convert(u"{{\\fonttbl{\\f2000000000 Big;}}{\\colortbl;\\red1\\green1\\blue1;}\\f2000000000\\cf99999999 y}");
    EXPECT_EQ(conversion.result, RtfResult::OK);
    EXPECT_THAT(conversion.html, HasSubstr(">y<"));
}

TEST(RTFToHTML, TakesAParameterBeyondTheLargestNumberAsThatNumber)
{
    // The number stops at 2147483647, and half of it, cut to a whole, is 1073741823. The negative
    // one mirrors it, so the limit applies before the sign; the smallest 32-bit number would give
    // 1073741824.
    EXPECT_THAT(Convert(u"{\\fs9999999999999999999 y}").html, HasSubstr("<span style=\"font-size:1073741823pt;\">"));
    EXPECT_THAT(Convert(u"{\\fs-9999999999999999999 y}").html, HasSubstr("<span style=\"font-size:-1073741823pt;\">"));
}
} // namespace
