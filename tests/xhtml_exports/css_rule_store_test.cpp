/*
 * Checks the style sheet text that comes out of a CCssRuleStore once selectors and their
 * declaration blocks have gone in. Each test fills a fresh store and compares Write() with an
 * exact string, so the order of the rules counts as much as their content. A block keeps the place
 * where it was first added.
 */
#include "xhtml_exports/xhtml/css_rule_store.h"

#include <gtest/gtest.h>

namespace
{
constexpr CStringView kPage = u"{height:297.0mm;page-break-after:always;}";

TEST(CssRuleStore, JoinsTheSelectorsOfOneBlockOnce)
{
    CCssRuleStore store;
    store.AddRule(u"#txt1", u"{color:red;}");
    store.AddRule(u"#txt2", u"{color:blue;}");
    store.AddRule(u"#txt3", u"{color:red;}");
    store.AddRule(u"#txt1", u"{color:red;}");
    // Neither an empty selector nor an empty block leaves a trace in the output.
    store.AddRule(u"", u"{color:green;}");
    store.AddRule(u"#txt4", u"");
    EXPECT_EQ(store.Write(), u"#txt1,#txt3{color:red;}#txt2{color:blue;}");
}

TEST(CssRuleStore, ReusesAClassThatCarriesTheSameBlock)
{
    CCssRuleStore store;
    EXPECT_EQ(store.AddClass(u".cl1", u"{font-size:10pt;}"), std::nullopt);
    // The result names the class to use instead, and .cl5 never reaches the sheet. With nullopt
    // the caller keeps its own name, as .cl1 does when added again.
    EXPECT_EQ(store.AddClass(u".cl5", u"{font-size:10pt;}"), u".cl1");
    EXPECT_EQ(store.AddClass(u".cl1", u"{font-size:10pt;}"), std::nullopt);
    // An id is no class: it joins the rule, and cannot stand in for one.
    EXPECT_EQ(store.AddClass(u"#p7", u"{font-size:10pt;}"), std::nullopt);
    EXPECT_EQ(store.AddClass(u"#p8", u"{color:red;}"), std::nullopt);
    EXPECT_EQ(store.AddClass(u".cl9", u"{color:red;}"), std::nullopt);
    EXPECT_EQ(store.Write(), u".cl1,#p7{font-size:10pt;}#p8,.cl9{color:red;}");
}

TEST(CssRuleStore, TakesThePageBreakFromTheLastPageOnly)
{
    struct Case
    {
        int pages;
        CStringView expected;
    };
    const Case cases[] = {
        {1, u"#page1 a{color: inherit;}#page1{height:297.0mm;}"},
        {3, u"#page1,#page2{height:297.0mm;page-break-after:always;}#page1 a{color: inherit;}#page3{height:297.0mm;}"},
    };
    for (const Case& test : cases)
    {
        CCssRuleStore store;
        for (int page = 1; page <= test.pages; ++page)
            store.AddRule(u"#page" + CString(1, static_cast<char16_t>(u'0' + page)), kPage);
        store.AddRule(u"#page1 a", u"{color: inherit;}");
        // The last page moves to a new block at the end, behind "#page1 a".
        store.RemovePageBreak(u"#page" + CString(1, static_cast<char16_t>(u'0' + test.pages)));
        EXPECT_EQ(store.Write(), test.expected) << test.pages << " pages";
        EXPECT_EQ(store.GetCount(), 2u + (test.pages > 1));
    }
}
} // namespace
