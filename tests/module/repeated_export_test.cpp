// An exporter object that has exported once exports again as well as a new one would.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include <functional>
#include <numeric>
#include <regex>

namespace
{
// Turns each run of digits into one mark, so a counter may also grow in length: "r9.htm" and
// "r10.htm" both become "r#.htm".
std::string WithoutNumbers(const std::string& text)
{
    return std::regex_replace(text, std::regex("[0-9]+"), "#");
}

class RepeatedExport : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    RepeatedExport() : CExportTest(GetParam().format) {}

    /// The files of a folder below "out", each with its content.
    std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) const
    {
        std::vector<std::pair<std::string, std::string>> files;
        // Names are taken relative to the folder, so that "first/r.htm" and "second/r.htm" compare
        // as the same "r.htm". The iterator gives no fixed order, hence the sort before the lists
        // are compared by index.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("out/" + folder)))
        {
            if (entry.is_regular_file())
                files.emplace_back(entry.path().lexically_relative(Path("out/" + folder)), Read(entry.path()));
        }
        std::ranges::sort(files);
        return files;
    }
};

// Exports one report twice with the same exporter into two folders, then compares names and
// contents as strictly as the kind's repeat value permits: byte for byte, with the numbers masked,
// or with a limit on differing bytes.
TEST_P(RepeatedExport, WritesTheSameFilesTheSecondTime)
{
    const std::string report = NumberedPagesReport(3), file = "r." + GetParam().extension;
    const CExportOutcome first = Export(report, "first/" + file);
    ASSERT_THAT(first, Succeeds());
    const CExportOutcome second = Export(report, "second/" + file);
    ASSERT_THAT(second, Succeeds());

    Strings firstNames = NamesOf(first), secondNames = NamesOf(second);
    const bool counted = GetParam().repeat == CKind::Repeat::Counted;
    // The listed names start with the folder of their export, so "first/r.pdf" becomes
    // "second/r.pdf" before the comparison.
    for (std::string& name : firstNames)
        name.replace(0, std::string("first").size(), "second");
    if (counted)
    {
        for (Strings* names : {&firstNames, &secondNames})
            std::ranges::transform(*names, names->begin(), WithoutNumbers);
    }
    EXPECT_EQ(firstNames, secondNames);

    auto before = Contents("first"), after = Contents("second");
    // The loops below index both lists with one counter, so a difference in length must end the
    // test here.
    ASSERT_EQ(before.size(), after.size());
    if (counted)
    {
        for (auto* files : {&before, &after})
            for (auto& [name, content] : *files)
                content = WithoutNumbers(content), name = WithoutNumbers(name);
    }
    if (GetParam().repeat != CKind::Repeat::Stamped)
    {
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_EQ(before[i].first, after[i].first);
            EXPECT_TRUE(before[i].second == after[i].second) << before[i].first << " differs";
        }
    }
    else
    {
        // Files stamped with the time differ in their stamps. Where a stamp lies in a compressed stream, a new
        // second changes much of the stream, so one pair of exports that straddles a second is tried again.
        const auto mostDiffering = [](const auto& one, const auto& other)
        {
            // Holds the highest count for a single file, not the sum over the files. A different
            // name or length gives the largest possible value, which no limit admits.
            std::size_t most = 0;
            for (std::size_t i = 0; i < one.size(); ++i)
            {
                if (one[i].first != other[i].first || one[i].second.size() != other[i].second.size())
                    return std::numeric_limits<std::size_t>::max();
                // Counts the positions at which the bytes differ: "10:41" against "10:52" gives 2.
                // The equal lengths checked above keep the read of the second file within its
                // bounds.
                most = std::max<std::size_t>(most, std::transform_reduce(one[i].second.begin(), one[i].second.end(),
                                                                         other[i].second.begin(), std::size_t{0},
                                                                         std::plus<>(), std::not_equal_to<>()));
            }
            return most;
        };
        std::size_t differing = mostDiffering(before, after);
        if (differing > 80)
        {
            // The third export is compared with the second, its neighbour in time, rather than
            // with the first, which lies further back.
            ASSERT_THAT(Export(report, "third/" + file), Succeeds());
            differing = mostDiffering(after, Contents("third"));
        }
        EXPECT_LE(differing, 80u) << "more than its time stamps differ";
    }
    EXPECT_THAT(List("tmp"), testing::IsEmpty()) << "no temporary file outlives an export";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, RepeatedExport, testing::ValuesIn(AllKinds()), KindName);
} // namespace
