// The shipped level tables: the list and every level's own table read through the level
// manager without a complaint, the tutorials sit on the first levels, every block names a
// template that ships, the list fills whole map pages from easy to hard, and the pictures,
// outlines and place names each level needs are built.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "LevelTestKit.h"
#include "core/hub/Facade.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LevelManager.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

// Runs a real LevelManager on the tables of the built data folder. The list is already loaded when
// a test body starts, and the log has been capturing since before that, so complaints from loading
// can be checked as well.
class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Facade::ResetForTests();
        ConfigManager::Current().gameData = std::make_shared<GameData>();
        auto& texts = LocalizationManager::Current();
        // The languages have to exist before Start, which stores each level's Chinese and English
        // name under them.
        if (texts.GetLanguages().empty()) texts.AddCSVConfig("key,Chinese,English\na,A,B\nb,C,D\n");
        levels = std::make_unique<LevelManager>(ReadBuiltTable);
        levels->Start();
    }
    // The manager goes first, while the progress record and the Facade it was started with are
    // still there.
    void TearDown() override {
        levels.reset();
        ConfigManager::Current().gameData.reset();
        Facade::ResetForTests();
    }

    // Null means that no table could be read; it would also hide a callback that never ran.
    std::shared_ptr<const LevelInfo> Info(const std::string& id) {
        std::shared_ptr<const LevelInfo> got;
        levels->GetLevelInfo(id, [&](std::shared_ptr<const LevelInfo> info) { got = std::move(info); });
        return got;
    }

    // Fails once for each captured warning or error and lets plain log lines pass. It sees only
    // what has been logged so far, so call it after the reads it is meant to judge.
    void ExpectNoComplaint(const std::string& what) {
        for (const auto& line : log.Lines())
            if (line.type != LogType::Log) ADD_FAILURE() << what << ": " << line.message;
    }

    LogCapture log;
    std::unique_ptr<LevelManager> levels;
};

TEST_F(ShippedLevelsTest, ListNumbersTheLevelsFromOneWithPlacesAndNames) {
    ExpectNoComplaint("level list");
    const auto& list = levels->GetLevel();
    // Stops the test here on a short list, as front() is called on it further down.
    ASSERT_GE(list.size(), 12u);
    std::set<std::string> continents;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& [number, id] = list[i];
        EXPECT_EQ(number, static_cast<int32_t>(i) + 1) << "the map expects the numbers 1 to N";
        // The next line dereferences the continent, so a missing one has to end the test.
        ASSERT_TRUE(levels->Continent(id)) << id;
        continents.insert(*levels->Continent(id));
        EXPECT_TRUE(levels->Country(id)) << id;
        for (const char* language : {"Chinese", "English"}) {
            // This switches the process-wide language, and English stays selected after the loop.
            LocalizationManager::Current().SetCurrentLanguage(language);
            EXPECT_NE(LocalizationManager::Current()[id], "") << id << " has no " << language << " name";
        }
    }
    EXPECT_EQ(list.front().second, "great_wall") << "the guide button replays level 1 as the great wall";
    // Comparing whole sets catches both a continent without levels and a misspelt one, which would
    // show up as an extra entry.
    EXPECT_EQ(continents, (std::set<std::string>{"africa", "asia", "europe", "north_america", "oceania", "south_america"}));
}

TEST_F(ShippedLevelsTest, EveryLevelTableReadsAndNamesShippedTemplates) {
    for (const auto& [number, id] : levels->GetLevel()) {
        const auto info = Info(id);
        ASSERT_TRUE(info) << id << " has no table";
        EXPECT_EQ(info->id, id);
        EXPECT_TRUE(info->portrait);
        EXPECT_GT(info->height, 0) << id;
        EXPECT_GT(info->scale, 0) << id << ": the metre unit divides by it";
        EXPECT_EQ(info->num, static_cast<int32_t>(info->fixation.size())) << id << ": the count judged is the blocks given";
        if (number <= 5) {
            EXPECT_LE(info->fixation.size(), 6u) << id << ": early levels stay small";
        }
        for (const BlockInfo& block : info->fixation) {
            // A template may come from the blocks shared by all levels or from the level's own
            // package. A block named arch in level pyramid is looked for as blocks/arch.json and
            // Level/pyramid/arch.json.
            const bool common = std::filesystem::exists(LevelGenDir() / "packages" / "blocks" / (block.block + ".json"));
            const bool own = std::filesystem::exists(LevelGenDir() / "packages" / "Level" / id / (block.block + ".json"));
            EXPECT_TRUE(common || own) << id << " names the missing template " << block.block;
            EXPECT_EQ(block.color.a, 1);
        }
    }
    const auto last = Info(levels->GetLevel().back().second);
    ASSERT_TRUE(last);
    EXPECT_GE(last->fixation.size(), 10u) << "the last level is a big build";
    // Comes last because tables are read on request: only now does the log hold the complaints of
    // every table in the loop.
    ExpectNoComplaint("level tables");
}

TEST_F(ShippedLevelsTest, TutorialsSitOnTheFirstLevels) {
    const auto first = Info("great_wall");
    // Both conditions are needed before front(), which is undefined on an empty list.
    ASSERT_TRUE(first && !first->fixation.empty());
    EXPECT_EQ(first->fixation.front().events, std::vector<std::string>{"move"}) << "level 1 teaches the drag";
    EXPECT_LE(first->fixation.size(), 6u);
    // Collected over both levels, so one block with the rotate event on either of them is enough.
    bool rotate = false;
    for (int32_t number : {2, 3}) {
        const auto info = Info((*levels)[number]);
        ASSERT_TRUE(info);
        for (const BlockInfo& b : info->fixation)
            rotate |= std::find(b.events.begin(), b.events.end(), "rotate") != b.events.end();
    }
    EXPECT_TRUE(rotate) << "level 2 or 3 teaches the turn";
}

/// How hard a build is for a child: every block to place, every metre to reach (half as much)
/// and every block that has to be turned in the tray.
float Difficulty(const ReferenceBuild& build) {
    // The remainder makes a full turn count as unturned: 360 gives 0, while 90 or -90 does not.
    // Six blocks, a height of 4 and one turned block score 6 + 2 + 1 = 9.
    const auto turned = std::count_if(build.blocks.begin(), build.blocks.end(),
                                      [](const ReferenceBlock& b) { return std::fmod(b.rotation, 360.0f) != 0; });
    return static_cast<float>(build.blocks.size()) + build.height / 2 + static_cast<float>(turned);
}

TEST_F(ShippedLevelsTest, ListFillsTheMapPagesAndRunsFromEasyToHard) {
    const auto& list = levels->GetLevel();
    EXPECT_EQ(list.size() % 6, 0u) << "the map shows six buildings a page; a page left part empty looks unfinished";
    // Keyed by id, so two builds sharing an id would collapse into one entry and fail the size
    // check below. That check matters because operator[] answers 0 for an id it does not know.
    std::map<std::string, float> difficulty;
    for (const ReferenceBuild& build : ReferenceBuilds()) difficulty[build.id] = Difficulty(build);
    ASSERT_EQ(difficulty.size(), list.size()) << "every level comes from a reference build";
    // Levels 1 and 2 are the drag and turn lessons; from level 3 on each is at least as hard as the last.
    for (size_t i = 3; i < list.size(); ++i)
        EXPECT_GE(difficulty[list[i].second], difficulty[list[i - 1].second])
            << "level " << list[i].first << " (" << list[i].second << ") is easier than level " << list[i - 1].first << " ("
            << list[i - 1].second << ")";
}

TEST_F(ShippedLevelsTest, EveryLevelHasItsPicturesOutlineAndPlaceNames) {
    // A missing Language table becomes an empty text, so each place name is then reported as not
    // found instead of the test crashing.
    const auto language = ReadWholeFile(BuiltConfigDir() / "Language.csv").value_or("");
    const auto build = LevelGenDir() / "packages" / "build";
    for (const auto& [number, id] : levels->GetLevel()) {
        // Three pictures per level: two named after the level and one after its continent, which
        // levels of the same continent share.
        for (const std::string& sprite : {"album_" + id, "refer_" + id, *levels->Continent(id)})
            EXPECT_TRUE(std::filesystem::exists(build / (sprite + ".png"))) << sprite;
        const auto package = LevelGenDir() / "packages" / "Level" / id;
        EXPECT_TRUE(std::filesystem::exists(package / ("line_" + id + ".json"))) << id;
        EXPECT_TRUE(std::filesystem::exists(package / ("line_" + id + ".png"))) << id;
        // The line break before the key and the comma after it make this match a whole first cell,
        // so a key that is only part of a longer one does not count. The first line of the table
        // is never matched.
        for (const std::string& key : {*levels->Continent(id), *levels->Country(id)})
            EXPECT_NE(language.find("\n" + key + ","), std::string::npos) << key << " is not in the Language table";
    }
    // The packs are sampled, not checked for every level: the shared build pack and that of level
    // 1.
    const auto packs = std::filesystem::path(QUORVEL_BUILT_DATA_DIR) / "StreamingAssets" / "android";
    EXPECT_TRUE(std::filesystem::exists(packs / "build.pak"));
    EXPECT_TRUE(std::filesystem::exists(packs / "Level" / "great_wall.pak"));
}

}  // namespace
}  // namespace qv::test
