// The random integer source: bounds, degenerate ranges and reproducible seeding.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "platform/app/RandomSource.h"

namespace qv::test {
namespace {

std::vector<int> Draw(RandomSource& random, int count, int a, int b) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Range(a, b));
    return values;
}

struct RangeCase {
    int a, b;
};

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysInHalfOpenRangeAndReachesBothEnds) {
    const auto [a, b] = GetParam();
    RandomSource random(42);
    std::set<int> seen;
    for (int value : Draw(random, 2000, a, b)) {
        ASSERT_GE(value, a);
        ASSERT_LT(value, b);
        seen.insert(value);
    }
    if (static_cast<long long>(b) - a <= 10) {
        EXPECT_EQ(seen.size(), static_cast<size_t>(b - a)) << "every value of a small range shows";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 5}, RangeCase{0, 1}, RangeCase{-3, 3},
                                           RangeCase{7, 9},
                                           RangeCase{std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()}));

TEST(RandomSourceTest, EmptyOrReversedRangeGivesLowerBound) {
    RandomSource random(1);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(-1, -5), -1);
}

TEST(RandomSourceTest, SameSeedSameSequence) {
    RandomSource first(12345), second(12345), other(54321);
    const auto a = Draw(first, 50, 0, 1000);
    EXPECT_EQ(a, Draw(second, 50, 0, 1000));
    EXPECT_NE(a, Draw(other, 50, 0, 1000));
    first.Reseed(12345);
    EXPECT_EQ(a, Draw(first, 50, 0, 1000)) << "reseeding restarts the sequence";
    EXPECT_EQ(first.Seed(), 12345u);
}

TEST(RandomSourceTest, SeededSequenceIsFixedAcrossBuilds) {
    // The engine (mt19937_64, fixed by the C++ standard) and the reduction to a range are our
    // own, so a seed means the same run with every compiler and library.
    RandomSource random(7);
    EXPECT_EQ(Draw(random, 8, 0, 5), (std::vector<int>{0, 0, 3, 1, 1, 3, 4, 3}));
}

}  // namespace
}  // namespace qv::test
