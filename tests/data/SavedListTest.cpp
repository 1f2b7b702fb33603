// SavedList keeps the capacity and change count the saved form of a list records, with the
// growth and counting rules of the list class the files come from.
#include <gtest/gtest.h>

#include "data/records/SavedList.h"

namespace qv::test {
namespace {

struct GrowthCase {
    int adds;
    int64_t capacity;
};

class SavedListGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(SavedListGrowthTest, CapacityStartsAtNothingThenFourThenDoubles) {
    SavedList<int> list;
    for (int i = 0; i < GetParam().adds; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), GetParam().capacity);
    EXPECT_EQ(list.Version(), GetParam().adds);
    EXPECT_EQ(static_cast<int>(list.size()), GetParam().adds);
}

INSTANTIATE_TEST_SUITE_P(Adds, SavedListGrowthTest,
                         ::testing::Values(GrowthCase{0, 0}, GrowthCase{1, 4}, GrowthCase{4, 4},
                                           GrowthCase{5, 8}, GrowthCase{8, 8}, GrowthCase{9, 16},
                                           GrowthCase{17, 32}, GrowthCase{101, 128}),
                         [](const auto& info) { return "Adds" + std::to_string(info.param.adds); });

TEST(SavedListTest, EveryChangeOfTheListCountsOnce) {
    SavedList<int> list;
    list.Add(1);            // 1
    list.Insert(0, 0);      // 2
    list.Insert(99, 2);     // 3: past the end appends
    list.Set(1, 10);        // 4
    list.RemoveAt(0);       // 5
    list.RemoveRange(0, 0); // nothing removed: not counted
    list.RemoveAt(7);       // no such entry: not counted
    list[0] = 11;           // the entry changes, not the list
    EXPECT_EQ(list.Version(), 5);
    EXPECT_EQ(list.Items(), (std::vector<int>{11, 2}));
}

TEST(SavedListTest, ClearKeepsTheCapacityAndRemoveRangeStopsAtTheEnd) {
    SavedList<int> list;
    for (int i = 0; i < 9; ++i) list.Add(i);
    list.RemoveRange(5, 100);
    EXPECT_EQ(list.size(), 5u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.Capacity(), 16);
    EXPECT_EQ(list.Version(), 11);
}

TEST(SavedListTest, ChangeCountWrapsLikeA32BitCounter) {
    auto list = SavedList<int>::FromSaved({1}, 4, 2147483647);
    list.Add(2);
    EXPECT_EQ(list.Version(), -2147483647 - 1);
}

TEST(SavedListTest, ASavedCapacityBelowTheCountIsRaised) {
    const auto list = SavedList<int>::FromSaved({1, 2, 3}, 1, 0);
    EXPECT_EQ(list.Capacity(), 3);
}

}  // namespace
}  // namespace qv::test
