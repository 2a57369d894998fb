#include "engine/host/export_module.h"
#include "platform/library.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/// The ids that stand in the list more than once.
template <class Resource>
std::set<int> RepeatedIds(const std::vector<Resource>& resources)
{
    std::set<int> seen, repeated;
    for (const Resource& resource : resources)
    {
        if (!seen.insert(resource.id).second)
            repeated.insert(resource.id);
    }
    return repeated;
}

// A text found twice would be whichever table the loader happened to add first.
TEST(ResourceModule, HoldsEveryIdOnce)
{
    const auto getResources = GetFunction<decltype(RavoraGetResources)>(GetEngineResources(), "RavoraGetResources");
    ASSERT_NE(getResources, nullptr);
    const CResourceTable& table = *getResources();
    EXPECT_GT(table.texts.size(), 100U);
    EXPECT_EQ(RepeatedIds(table.texts), std::set<int>()) << "texts";
    EXPECT_EQ(RepeatedIds(table.icons), std::set<int>()) << "icons";
    EXPECT_EQ(RepeatedIds(table.dialogs), std::set<int>()) << "dialogs";
}
} // namespace
