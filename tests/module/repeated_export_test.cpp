// An exporter object that has exported once exports again as well as a new one would.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include <ranges>
#include <regex>

namespace
{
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
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("out/" + folder)))
        {
            if (entry.is_regular_file())
                files.emplace_back(entry.path().lexically_relative(Path("out/" + folder)), Read(entry.path()));
        }
        std::ranges::sort(files);
        return files;
    }
};

TEST_P(RepeatedExport, WritesTheSameFilesTheSecondTime)
{
    const std::string report = NumberedPagesReport(3), file = "r." + GetParam().extension;
    const CExportOutcome first = Export(report, "first/" + file);
    ASSERT_THAT(first, Succeeds());
    const CExportOutcome second = Export(report, "second/" + file);
    ASSERT_THAT(second, Succeeds());

    Strings firstNames = NamesOf(first), secondNames = NamesOf(second);
    const bool counted = GetParam().repeat == CKind::Repeat::Counted;
    for (std::string& name : firstNames)
        name.replace(0, std::string("first").size(), "second");
    if (counted)
    {
        for (Strings* names : {&firstNames, &secondNames})
            std::ranges::transform(*names, names->begin(), WithoutNumbers);
    }
    EXPECT_EQ(firstNames, secondNames);

    auto before = Contents("first"), after = Contents("second");
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        if (counted)
        {
            for (auto* written : {&before[i], &after[i]})
                *written = {WithoutNumbers(written->first), WithoutNumbers(written->second)};
        }
        EXPECT_EQ(before[i].first, after[i].first);
        if (GetParam().repeat != CKind::Repeat::Stamped)
        {
            EXPECT_TRUE(before[i].second == after[i].second) << before[i].first << " differs";
            continue;
        }
        ASSERT_EQ(before[i].second.size(), after[i].second.size()) << before[i].first;
        const auto differing =
            std::ranges::count_if(std::views::iota(std::size_t{0}, before[i].second.size()),
                                  [&](std::size_t at) { return before[i].second[at] != after[i].second[at]; });
        EXPECT_LE(differing, 80) << before[i].first << ": more than its time stamps differ";
    }
    EXPECT_THAT(List("tmp"), testing::IsEmpty()) << "no temporary file outlives an export";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, RepeatedExport, testing::ValuesIn(AllKinds()), KindName);
} // namespace
