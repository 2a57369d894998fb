#include "fuzz/harnesses.h"
#include "tests/support/sandbox.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace
{
namespace fs = std::filesystem;

/// Each fuzz target has a few valid inputs that it starts from, and keeps each input that once broke its reader.
class ReplayedInputs : public testing::TestWithParam<CHarness>
{
};

CByteArray ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return CByteArray(std::istreambuf_iterator<char>(file), {});
}

TEST_P(ReplayedInputs, AreReadWithoutFault)
{
    EXPECT_TRUE(fs::is_directory(fs::path(SourcePath("fuzz/seeds")) / GetParam().name))
        << "a harness has seeds, and its fuzz target is named after their folder";
    std::size_t count = 0;
    for (const char* kept : {"fuzz/seeds", "tests/fuzz/fixtures"})
    {
        // A target whose reader was never broken has no folder of fixtures.
        std::error_code missing;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(SourcePath(kept)) / GetParam().name, missing))
        {
            SCOPED_TRACE(entry.path().string());
            GetParam().run(ReadBytes(entry.path()));
            ++count;
        }
    }
    EXPECT_GT(count, 0U);
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, ReplayedInputs, testing::ValuesIn(kHarnesses),
                         [](const testing::TestParamInfo<CHarness>& harness) { return harness.param.name; });
} // namespace
