/*
 * Checks the text helpers and the regular expression class against small tables of inputs with
 * known answers. Hex output, RTF escaping and field lookup are plain calls, while a CRegExp
 * carries its pattern, options and any error text from construction into later matches. A pattern
 * that cannot be compiled still gives an object, which then matches nothing.
 */
#include "frame/regexp.h"
#include "frame/string_helpers.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

#include <gmock/gmock.h>

#include <chrono>

using testing::ElementsAre;

namespace
{
TEST(StringHelpers, WriteBytesAsHexAndEscapeRTF)
{
    // The length 4 is given because the literal begins with a NUL, at which a view built from the
    // pointer alone would end. The literal is split before the a, since \xFFa would be read as one
    // hex escape.
    EXPECT_EQ(ToHexString(AsBytes(std::string_view("\x00\x9F\xFF"
                                                   "a",
                                                   4))),
              u"009FFF61");

    CString rtf = u"\\{a}";
    EscapeRTF(rtf);
    EXPECT_EQ(rtf, u"\\\\\\{a\\}");
}

TEST(StringHelpers, FindDelimitedFields)
{
    struct CCase
    {
        CStringView text;
        int index;
        std::optional<CString> field;
    };
    // Fields count from 1, and an empty text has one empty field. Past the end the answer is
    // nullopt, but a text that ends in the delimiter gives its last field with that delimiter, for
    // index 5 as for index 2.
    const CCase cases[] = {
        {u"A:1|B|C", 1, u"A:1"}, {u"A:1|B|C", 3, u"C"}, {u"A:1|B|C", 4, std::nullopt}, {u"A|B|", 2, u"B|"},
        {u"A|B|", 5, u"B|"},     {u"", 1, u""},         {u"", 2, std::nullopt},        {u"A", 0, std::nullopt},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(GetDelimitedField(test.text, test.index, u'|'), test.field)
            << ToUtf8(test.text) << " #" << test.index;
}

TEST(RegularExpressions, MatchWithTheirOptionsAndListTheGroups)
{
    CStringList groups = {u"old"};
    const CRegExp link(u"<a href=\"([^\"]*)\"(x)?>(.*?)</a>", CRegExp::Caseless);
    ASSERT_TRUE(link.Match(u"see <A HREF=\"http://x.org/?a&b\">here</a> and there", &groups));
    // The old entry is gone. The group (x)? took no part, yet keeps an empty entry, so the group
    // after it stays at index 3.
    EXPECT_THAT(groups, ElementsAre(u"<A HREF=\"http://x.org/?a&b\">here</a>", u"http://x.org/?a&b", u"", u"here"));

    struct CCase
    {
        CStringView pattern;
        int options;
        CStringView text;
        bool matches;
    };
    const CCase cases[] = {
        {u"^b", 0, u"a\nb", false},
        {u"^b", CRegExp::Multiline, u"a\nb", true},
        {u"a.b", 0, u"a\nb", false},
        {u"a.b", CRegExp::DotAll, u"a\nb", true},
        {u"a b", CRegExp::Extended, u"ab", true},
        {u"b", CRegExp::Anchored, u"ab", false},
        {u"^a", CRegExp::NotBeginningOfLine, u"a", false},
        {u"x*", CRegExp::NotEmpty, u"ab", false},
        {u"😀+", 0, u"x😀😀", true},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(CRegExp(test.pattern, test.options).Match(test.text), test.matches) << ToUtf8(test.pattern);
}

TEST(RegularExpressions, BeyondTheMatchersLimitsNothingMatches)
{
    const CRegExp broken(u"(unclosed", 0);
    EXPECT_FALSE(broken.GetErrorText().empty());
    EXPECT_FALSE(broken.Match(u"(unclosed"));

    const std::u16string tooDeep = std::u16string(1000, u'(') + u"a" + std::u16string(1000, u')');
    const CRegExp nested(tooDeep, 0);
    EXPECT_FALSE(nested.GetErrorText().empty());
    EXPECT_FALSE(nested.Match(u"a"));

    // Backtracks beyond every limit: the answer is no match, and it comes soon.
    const CRegExp runaway(u"(a|aa)+(b|c)+$", 0);
    // The thread's processor time is measured, so a busy machine does not fail the test.
    const auto start = ThreadCpuTime();
    EXPECT_FALSE(runaway.Match(std::u16string(80, u'a') + u"!"));
    EXPECT_LT(ThreadCpuTime() - start, std::chrono::seconds(10)) << "the matcher's limits are a fraction of a second";
    EXPECT_TRUE(runaway.Match(u"aab"));
}
} // namespace
