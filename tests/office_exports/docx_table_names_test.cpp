#include "office_exports/docx/docx_table_names.h"

#include <gtest/gtest.h>

namespace
{
struct CNamed
{
    std::u16string name;
    bool isNew;
    bool operator==(const CNamed&) const = default;
};

std::vector<CNamed> NameAll(const std::vector<CTableNames::CTable>& tables, int floatingMode,
                            bool allPagesOneFile = true)
{
    CTableNames names;
    std::vector<CNamed> named;
    for (const CTableNames::CTable& table : tables)
    {
        names.Name(table, allPagesOneFile, floatingMode);
        named.push_back({names.GetName(), names.IsNewTable()});
    }
    return named;
}

TEST(DocxTableNames, NameTheSequenceOfATableThatGoesOn)
{
    // One-character IDs count on; a longer ID starts afresh, its first character naming it.
    EXPECT_EQ(NameAll({{u"7"}, {u"7"}}, 0), (std::vector<CNamed>{{u"7.1", false}, {u"7.2", false}}));
    EXPECT_EQ(NameAll({{u"17"}, {u"17"}}, 0), (std::vector<CNamed>{{u"1.1", false}, {u"1.1", false}}));
    EXPECT_EQ(NameAll({{u"7"}, {u"8"}, {u"7"}}, 0),
              (std::vector<CNamed>{{u"7.1", false}, {u"8.1", false}, {u"7.1", false}}));
}

TEST(DocxTableNames, NumberEachIDOnceWhenTablesFloat)
{
    // The same ID again goes on from its first part; a new one is a new table.
    EXPECT_EQ(NameAll({{u"40"}, {u"40"}, {u"41"}, {u"40"}}, 1),
              (std::vector<CNamed>{{u"1", true}, {u"1", false}, {u"2", true}, {u"1", true}}));
    // Each project type numbers on its own IDs, from the one running number.
    EXPECT_EQ(NameAll({{u"40", false, 1}, {u"40", false, 2}}, 1), (std::vector<CNamed>{{u"1", true}, {u"2", true}}));
}

TEST(DocxTableNames, StartANewTableWhereNothingCanGoOn)
{
    const std::vector<CNamed> twoNew{{u"1", true}, {u"1", true}};
    EXPECT_EQ(NameAll({{u"4"}, {u""}}, 1), twoNew) << "a table without an ID";
    EXPECT_EQ(NameAll({{u"4", false, 5}, {u"4", false, 5}}, 1), twoNew) << "a project of fixed rows";
    EXPECT_EQ(NameAll({{u"4"}, {u"4>2"}}, 1), twoNew) << "a table inside another keeps the outer name";
    EXPECT_EQ(NameAll({{u"4"}, {u"X", true}}, 1), (std::vector<CNamed>{{u"1", true}, {u"X", true}})) << "a crosstab";
    EXPECT_EQ(NameAll({{u"4"}, {u"4"}}, 1, false), (std::vector<CNamed>{{u"", true}, {u"", true}}))
        << "each page a document of its own";
}
} // namespace
