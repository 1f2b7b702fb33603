// The configuration store: the cache's set and typed reads with their log texts, the star and
// building counts, and the ranking insertion with its bound.
#include <gtest/gtest.h>

#include "core/hub/GameField.h"
#include "data/ConfigManager.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

// Exercises a store with three parts: a cache of values of any type under text keys, star and
// building counts over the levels in gameData, and a ranking kept in gameData->leader. Each test
// gets its own store and log capture, so entries and log lines start empty. The cache is read with
// GetClassT for shared objects and GetStructT for plain values; an absent key is silent, while a
// wrong type logs an error. The count and ranking tests build gameData themselves, except where
// they check what happens without it.
class ConfigManagerTest : public ::testing::Test {
protected:
    ConfigManager config;  // a store of its own, not the process-wide one
    LogCapture log;
};

// ---- cache -----------------------------------------------------------------------------------

TEST_F(ConfigManagerTest, SetAddsThenReplacesWithoutALog) {
    config.Set("UIBuildInfo", 1);
    config.Set("UIBuildInfo", 2);
    EXPECT_EQ(config.GetStructT<int>("UIBuildInfo"), 2);
    EXPECT_EQ(config.Cache().size(), 1u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ConfigManagerTest, SetWithoutCoverKeepsTheOldEntryAndWarns) {
    config.Set("UIBuildInfo", 1);
    // The last argument forbids replacing, so the value stays 1 and the refused 2 leaves a
    // warning.
    config.Set("UIBuildInfo", 2, false);
    EXPECT_EQ(config.GetStructT<int>("UIBuildInfo"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "ConfigManager.Set: The key of UIBuildInfo already exists.");
    EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
}

TEST_F(ConfigManagerTest, GetClassTReturnsTheSharedObject) {
    auto result = std::make_shared<LeaderParameters>(LeaderParameters{1, 20, 30, 4.5f, "", ""});
    config.Set(GameField::OverParameters, result);
    // Compares pointers: the caller gets the stored object itself, not an equal copy, so changes
    // made through it are seen by other readers.
    EXPECT_EQ(config.GetClassT<LeaderParameters>(GameField::OverParameters), result);
}

TEST_F(ConfigManagerTest, GetClassTOfNothingIsNullWithoutALog) {
    // An empty entry, a null pointer and an absent key look the same to the caller, so null can't
    // tell whether the key was set.
    config.Set(GameField::LevelParameters, std::any());  // a free game: nothing
    config.Set("empty pointer", std::shared_ptr<LeaderParameters>());
    EXPECT_EQ(config.GetClassT<LeaderParameters>(GameField::LevelParameters), nullptr);
    EXPECT_EQ(config.GetClassT<LeaderParameters>("empty pointer"), nullptr);
    EXPECT_EQ(config.GetClassT<LeaderParameters>("absent"), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ConfigManagerTest, GetClassTOfAnotherTypeLogsTheConversionError) {
    // Entries are stored as shared_ptr but asked for by the type pointed to, so the error names
    // LeaderParameters as wanted and a shared_ptr to StarData as found.
    config.Set(GameField::OverParameters, std::make_shared<StarData>("1001"));
    EXPECT_EQ(config.GetClassT<LeaderParameters>(GameField::OverParameters), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "ConfigManager.GetClassT: Type qv::LeaderParameters conversion error . error:the entry "
              "holds a std::shared_ptr<qv::StarData>.");
    EXPECT_EQ(log.Lines()[0].type, LogType::Error);
}

TEST_F(ConfigManagerTest, GetStructTOfAnAbsentKeyIsEmptyNotZero) {
    config.Set(GameField::OpenMap, 0);
    // A stored 0 comes back as an optional holding 0. Callers must test whether there is a value,
    // not whether it is zero.
    EXPECT_EQ(config.GetStructT<int>(GameField::OpenMap), std::optional<int>(0));
    EXPECT_EQ(config.GetStructT<int>("absent"), std::nullopt);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ConfigManagerTest, GetStructTOfAnotherTypeLogsTheConversionError) {
    // The stored type must match exactly: a float is not turned into an int, even though C++ could
    // convert it.
    config.Set(GameField::OpenMap, 2.5f);
    EXPECT_EQ(config.GetStructT<int>(GameField::OpenMap), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "ConfigManager.GetStructT: Type int conversion error . error:the entry holds a float.");
}

TEST(ConfigManagerSingletonTest, OneStoreForTheProcess) {
    EXPECT_EQ(&ConfigManager::Current(), &ConfigManager::Current());
}

// ---- stars and buildings ---------------------------------------------------------------------

struct CountCase {
    std::vector<int> stars;
    int starNum;
    int buildNum;
};

// Sums the stars and counts the levels with three: stars of 3, 2, 0 and 3 give 8 stars and 2
// buildings.
class StarCountTest : public ConfigManagerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StarCountTest, StarsAddUpAndOnlyThreeStarLevelsAreBuilt) {
    config.gameData = std::make_shared<GameData>();
    int n = 0;
    for (int stars : GetParam().stars) {
        // Gives the levels the names 1001, 1002 and so on, so that no two share one.
        StarData level(std::to_string(1001 + n++));
        level.star = stars;
        config.gameData->levels.Add(level);
    }
    EXPECT_EQ(config.GetStarNum(), GetParam().starNum);
    EXPECT_EQ(config.GetBuildNum(), GetParam().buildNum);
}

// The last case has three stars in total but none of its levels has three, so nothing is built.
INSTANTIATE_TEST_SUITE_P(Levels, StarCountTest,
                         ::testing::Values(CountCase{{}, 0, 0}, CountCase{{2}, 2, 0}, CountCase{{3}, 3, 1},
                                           CountCase{{3, 2, 0, 3}, 8, 2}, CountCase{{1, 1, 1}, 3, 0}));

TEST_F(ConfigManagerTest, WithoutGameDataTheCountsAreZero) {
    EXPECT_EQ(config.GetStarNum(), 0);
    EXPECT_EQ(config.GetBuildNum(), 0);
}

// ---- ranking ---------------------------------------------------------------------------------

LeaderParameters Result(float high, int time, int num) { return LeaderParameters{0, num, time, high, "", ""}; }

// Lists height first, as the ranking compares it. LeaderParameters has its members in another
// order, which Result takes care of.
struct Entry {
    float high;
    int time;
    int num;
};

// Greater height ranks first, then shorter time, then more blocks, and a full tie puts the new
// result ahead of the old. For example, {10, 30, 9} against {10, 30, 12} and {8, 20, 12} matches
// the first in height and time but has fewer blocks, so it lands at rank 2.
struct RankCase {
    const char* name;
    std::vector<Entry> before;
    Entry result;
    int rank;
};

// The stored list before is best first; "rank" is where the result lands (1-based).
const RankCase kRankCases[] = {
    {"IntoAnEmptyList", {}, {7, 50, 10}, 1},
    {"EqualHeightLongerTimeGoesAfter", {{10, 30, 12}, {8, 20, 12}}, {10, 40, 12}, 2},
    {"EqualHeightAndTimeMoreBlocksGoesFirst", {{10, 30, 12}, {8, 20, 12}}, {10, 30, 15}, 1},
    {"FullTieGoesFirst", {{10, 30, 12}, {8, 20, 12}}, {10, 30, 12}, 1},
    {"EqualHeightAndTimeFewerBlocksGoesAfter", {{10, 30, 12}, {8, 20, 12}}, {10, 30, 9}, 2},
    {"EqualHeightShorterTimeGoesFirst", {{10, 30, 12}, {8, 20, 12}}, {10, 25, 1}, 1},
    {"BetweenTwoHeights", {{10, 30, 12}, {8, 20, 12}}, {9, 99, 1}, 2},
    {"BelowEveryoneIsAppended", {{10, 30, 12}, {8, 20, 12}}, {5, 10, 40}, 3},
    {"AboveEveryone", {{10, 30, 12}, {8, 20, 12}}, {11, 90, 1}, 1},
    // Several entries of one height stay ordered by time.
    {"AfterTwoOfTheSameHeight", {{10, 30, 12}, {10, 35, 12}, {8, 20, 12}}, {10, 40, 12}, 3},
    {"BetweenTwoOfTheSameHeight", {{10, 30, 12}, {10, 35, 12}}, {10, 32, 12}, 2},
};

class RankingTest : public ConfigManagerTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankingTest, ResultLandsAtItsRankAndTheListStaysOrdered) {
    const auto& c = GetParam();
    config.gameData = std::make_shared<GameData>();
    // Adds straight to the list without ranking, so the rows must already be in order.
    for (const auto& e : c.before) config.gameData->leader.Add(Result(e.high, e.time, e.num));

    // Not a possible rank, so a call that left it untouched would fail the check below.
    int order = -1;
    const auto best = config.AddLeaderParameter(Result(c.result.high, c.result.time, c.result.num), order);
    EXPECT_EQ(order, c.rank);
    const auto& stored = config.gameData->leader;
    ASSERT_EQ(stored.size(), c.before.size() + 1);
    // Ranks count from 1 and the list from 0, so rank 2 is read at index 1.
    EXPECT_EQ(stored[static_cast<size_t>(c.rank - 1)], Result(c.result.high, c.result.time, c.result.num));
    for (size_t i = 1; i < stored.size(); ++i) {
        const auto& a = stored[i - 1];
        const auto& b = stored[i];
        // Checks height and time only; the order by number of blocks is covered by the expected
        // ranks.
        EXPECT_TRUE(a.high > b.high || (a.high == b.high && a.time <= b.time)) << "out of order at " << i;
    }
    EXPECT_EQ(best, std::vector<LeaderParameters>(stored.begin(), stored.end()));  // fewer than five
}

INSTANTIATE_TEST_SUITE_P(Cases, RankingTest, ::testing::ValuesIn(kRankCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigManagerTest, RankingMakesGameDataWhenThereIsNone) {
    int order = 0;
    config.AddLeaderParameter(Result(3, 10, 4), order);
    ASSERT_NE(config.gameData, nullptr);
    EXPECT_EQ(config.gameData->leader.size(), 1u);
    EXPECT_EQ(order, 1);
}

TEST_F(ConfigManagerTest, RankingReturnsTheBestFive) {
    int order = 0;
    // Heights rise from 0 to 7, so each new result goes in at the front. order is overwritten by
    // each call, and just the last one is checked.
    for (int i = 0; i < 8; ++i) config.AddLeaderParameter(Result(static_cast<float>(i), 10, 1), order);
    const auto best = config.AddLeaderParameter(Result(3.5f, 10, 1), order);
    // 3.5 comes after 7, 6, 5 and 4, which makes it the last of the five returned; 3 and those
    // below are left out.
    EXPECT_EQ(order, 5);
    ASSERT_EQ(best.size(), 5u);
    EXPECT_EQ(best[0].high, 7.0f);
    EXPECT_EQ(best[4].high, 3.5f);
}

TEST_F(ConfigManagerTest, TheStoredRankingKeepsItsBestHundred) {
    int order = 0;
    // Heights 100 to 199 fill the ranking exactly to its bound without dropping any.
    for (int i = 0; i < 100; ++i) config.AddLeaderParameter(Result(100.0f + static_cast<float>(i), 10, 1), order);
    ASSERT_EQ(config.gameData->leader.size(), 100u);

    config.AddLeaderParameter(Result(1.0f, 10, 1), order);  // worse than all: ranked, then dropped
    // The rank is worked out before the list is cut, so it can be greater than the list's size and
    // must not be used as an index unchecked.
    EXPECT_EQ(order, 101);
    EXPECT_EQ(config.gameData->leader.size(), 100u);
    EXPECT_EQ(config.gameData->leader[99].high, 100.0f);

    config.AddLeaderParameter(Result(500.0f, 10, 1), order);  // best: the worst entry goes
    EXPECT_EQ(order, 1);
    EXPECT_EQ(config.gameData->leader.size(), 100u);
    EXPECT_EQ(config.gameData->leader[0].high, 500.0f);
    // 500 pushes out 100, which leaves 101 as the lowest.
    EXPECT_EQ(config.gameData->leader[99].high, 101.0f);
    // Results added at the bound do not make the storage keep growing.
    EXPECT_EQ(config.gameData->leader.Capacity(), 128);
}

}  // namespace
}  // namespace qv::test
