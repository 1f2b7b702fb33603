// The level list, the world map and the building info in the real game booted headless, played
// as a child would: from home into the list, a level's start dialog cancelled and started, the
// guide, the map's pages and locks, a building's popup and its seen flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "flows/FlowSupport.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/app/Application.h"
#include "platform/sdk/Analytics.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "screens/UILevel.h"
#include "screens/UIMap.h"
#include "share/ShareParameters.h"
#include "ui/PanelManager.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// These are panel names as the harness takes them: the same string finds a panel's widgets, taps
// them and asks whether it is showing.
constexpr const char* kList = "UILevel";
constexpr const char* kStart = "UIStartPortrait";
constexpr const char* kMap = "UIMap";
constexpr const char* kInfo = "UIBuildInfo";

/// A returning player with the given stars (by level number) saved, booted to the home screen.
class LevelScreens : public ::testing::Test {
protected:
    // The save must be on disk before the game starts, so it is written in the `beforeBoot` hook
    // and the home screen is then reached with those stars loaded. With an empty map the hook
    // writes no star records.
    void Boot(std::map<int, int> stars = {}) {
        GameBootOptions options;
        // `stars` is captured by value, so the hook owns its copy and does not depend on the
        // parameter's lifetime.
        options.beforeBoot = [this, stars](const fs::path&) {
            SaveReturningPlayer(Gender::Girl);
            if (!stars.empty()) {
                SaveStars(stars);
            }
            // The log is limited to two message names. A test can therefore compare entry counts
            // around a tap without panel messages getting into the sum.
            sent = std::make_unique<MessageLog>(std::vector<std::string>{Global::Game_Run, Global::Sound_Sfx});
        };
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    }
    /// Level number -> id, from the built level list.
    static std::map<int, std::string> BuiltLevelIds() {
        // The save is written before there is a running game to ask, so the ids come from the
        // built CSV instead of from `Levels()`. Tests name levels by number, while the saved
        // records are keyed by id.
        std::ifstream list(fs::path(QUORVEL_BUILT_DATA_DIR) / "Resources/Config/LevelConfig.csv");
        std::map<int, std::string> ids;
        std::string line;
        std::getline(list, line);  // the header
        while (std::getline(list, line)) {
            std::stringstream cells(line);
            std::string number, continent, id;
            // The first three cells are number, continent and id; further cells are ignored. A row
            // "7,x,y,z" gives ids[7] = "y", and a row with fewer than three cells is skipped.
            if (std::getline(cells, number, ',') && std::getline(cells, continent, ',') && std::getline(cells, id, ','))
                ids[std::stoi(number)] = id;
        }
        return ids;
    }
    static void SaveStars(const std::map<int, int>& stars) {
        const auto ids = BuiltLevelIds();
        GameData progress;
        for (const auto& [key, star] : stars) {
            // `at` throws for a level number that is not in the list, so a mistaken test setup
            // stops here instead of saving stars under an empty id.
            StarData record(ids.at(key));
            record.star = star;
            progress.levels.Add(record);
        }
        SaveLoadManager::Save(progress, GameData::File, SaveLoadManager::kFolder);
    }

    // Looked up again on each call and never stored, so a test that boots twice does not hold on
    // to the first game's manager. It needs a booted game.
    LevelManager& Levels() const { return *Singleton<Facade>::Current().GetManager<LevelManager>(); }
    int LevelCount() const { return static_cast<int>(Levels().LevelCount()); }
    Prefs& Preferences() const { return game->Frames().GetApp().GetPrefs(); }
    // What the list hands over to the start dialog. It is null as long as no level has been chosen
    // since boot, which the test of the missing record relies on.
    std::shared_ptr<LaunchParameters> Launched() const {
        return ConfigManager::Current().GetClassT<LaunchParameters>(GameField::LevelParameters);
    }

    // Must be called with the home screen showing, since it taps a home button. The two extra
    // frames let the panel run on before a test reads it.
    void OpenList() {
        ASSERT_TRUE(game->TapWidget("UIHome", "btn_levelmode/btn"));
        ASSERT_TRUE(game->StepUntilShowing(kList));
        game->Frames().StepFrames(2);
    }
    void OpenMap() {
        ASSERT_TRUE(game->TapWidget("UIHome", "Top/btns/btn_map"));
        ASSERT_TRUE(game->StepUntilShowing(kMap));
        game->Frames().StepFrames(2);
    }
    // Rows are named by level id and not by number, for example "Scroll
    // View/Viewport/Content/great_wall/ItemBg".
    static std::string RowPath(const std::string& id) { return "Scroll View/Viewport/Content/" + id + "/ItemBg"; }
    // The row shows its stars as a skeleton animation and not as text, so the name of the
    // animation on track 0 is read. Three stars play "4" and no stars play "1". The result is
    // empty when the node is missing or nothing is playing.
    std::string StarsPlayed(const std::string& id) const {
        Node* stars = game->Find(kList, RowPath(id) + "/Star");
        const TrackEntry* playing = stars ? stars->GetComponent<SkeletonGraphic>()->GetAnimationState().GetCurrent(0) : nullptr;
        return playing ? playing->Name() : "";
    }
    // The cast result is dereferenced unchecked, so call this only once the map has been opened.
    UIMap& Map() const { return *dynamic_cast<UIMap*>(game->Panel(kMap)); }
    // A missing node also gives false, so a false result alone does not prove that the button
    // exists.
    bool Interactable(const std::string& panel, const std::string& path) const {
        Node* node = game->Find(panel, path);
        return node && node->GetComponent<Button>()->Interactable();
    }
    // Pages count from 0 and items from 1, and item numbers run on across pages. With six to a
    // page, key 6 gives (6 - 1) / 6 = 0, "Map0/Item6", and key 7 gives "Map1/Item7".
    std::string Building(int key) const {
        return "Map" + std::to_string((key - 1) / UIMap::kPerPage) + "/Item" + std::to_string(key);
    }

    // The captured game log is printed just for a failed test. This runs before the members are
    // destroyed, so `logs` can still be read.
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : logs.Lines()) std::printf("log: %s\n", line.message.c_str());
    }

    // Members are destroyed in reverse order, so the game goes first while both recorders still
    // exist. Keep `game` declared last.
    LogCapture logs;
    std::unique_ptr<MessageLog> sent;
    std::unique_ptr<GameHarness> game;
};

TEST_F(LevelScreens, HomeToTheListToALevelCancelThenStart) {
    Boot({{1, 3}});
    OpenList();
    EXPECT_FALSE(game->Showing("UIHome"));
    Node* content = game->Find(kList, "Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    EXPECT_EQ(static_cast<int>(content->ChildCount()), LevelCount() + 3) << "every level and three spacers";
    const std::string second = Levels()[2];
    EXPECT_EQ(game->TextOf(kList, RowPath(second) + "/Language"), LocalizationManager::Current().Get(second));
    // The two counters differ: the first adds up stars, the second counts buildings finished with
    // three stars. One level with three stars gives 3 and 1.
    EXPECT_EQ(game->TextOf(kList, "Top/Items/star/Text"), "3");
    EXPECT_EQ(game->TextOf(kList, "Top/Items/build/Text"), "1");
    EXPECT_EQ(StarsPlayed(Levels()[1]), "4");
    EXPECT_EQ(StarsPlayed(second), "1");

    // The log is not cleared here, so the size just before the tap is kept and the difference is
    // checked.
    const size_t before = sent->Entries().size();
    ASSERT_TRUE(game->TapWidget(kList, RowPath(second)));
    ASSERT_TRUE(game->StepUntilShowing(kStart));
    EXPECT_TRUE(game->Showing(kList)) << "the list stays under the start dialog";
    ASSERT_EQ(sent->Entries().size(), before + 1) << "one sound for the tap";
    EXPECT_EQ(sent->Entries().back().body, "level_select");
    auto launch = Launched();
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->index, 2);
    EXPECT_EQ(launch->id, second);
    EXPECT_EQ(launch->star, 0);
    ASSERT_TRUE(launch->level);
    EXPECT_EQ(launch->level->id, second);
    EXPECT_TRUE(launch->needAD);
    EXPECT_EQ(game->TextOf(kStart, "level"), "Level 2");

    ASSERT_TRUE(game->TapWidget(kStart, "btn_cancel"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kStart));
    EXPECT_TRUE(game->Showing(kList));
    // -1 means not found: since boot, neither opening the dialog nor cancelling it has asked for a
    // game to run.
    EXPECT_EQ(sent->IndexOf(Global::Game_Run), -1);

    ASSERT_TRUE(game->TapWidget(kList, RowPath(second)));
    ASSERT_TRUE(game->StepUntilShowing(kStart));
    ASSERT_TRUE(game->TapWidget(kStart, "btn_start"));
    game->Frames().StepFrames(2);
    EXPECT_GE(sent->IndexOf(Global::Game_Run, "LevelPortraitGame"), 0);
    EXPECT_FALSE(game->Showing(kList));
    EXPECT_FALSE(game->Showing(kStart));
}

TEST_F(LevelScreens, TheHomeButtonsOfTheListAndTheMapLeadBackHome) {
    Boot();
    OpenList();
    ASSERT_TRUE(game->TapWidget(kList, "Top/btns/btn_home"));
    ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    EXPECT_FALSE(game->Showing(kList));
    // The events of the whole session are in this list, so the test searches it for a match
    // instead of expecting a certain position.
    const auto& events = Analytics::Recorded();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const AnalyticsEvent& e) {
        return e.kind == AnalyticsEvent::Kind::Progression && e.status == ProgressionStatus::Complete &&
               e.name == "mode_complete";
    })) << "leaving the list completes the level mode";
    OpenMap();
    EXPECT_FALSE(game->Showing("UIHome"));
    ASSERT_TRUE(game->TapWidget(kMap, "btn_back"));
    ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    EXPECT_FALSE(game->Showing(kMap));
}

TEST_F(LevelScreens, TheGuideReplaysTheFirstLevelWithItsMoveTutorialAndNoAdvert) {
    Boot({{1, 3}, {2, 3}});
    const std::string first = Levels()[1];  // "great_wall" today
    // Set to 1 first, so that the 0 read below can only come from the guide. The fallback of -1
    // there tells a key that was reset from one that is absent.
    Preferences().SetFloat(first + "move", 1);
    OpenList();
    ASSERT_TRUE(game->TapWidget(kList, "Top/btns/btn_guide"));
    ASSERT_TRUE(game->StepUntilShowing(kStart));
    EXPECT_EQ(Preferences().GetFloat(first + "move", -1), 0.0f);
    auto launch = Launched();
    ASSERT_TRUE(launch);
    // Levels 1 and 2 both have stars, so level 3 would be the current one; the guide goes to level
    // 1 regardless and carries its saved stars along.
    EXPECT_EQ(launch->index, 1);
    EXPECT_EQ(launch->id, first);
    EXPECT_EQ(launch->star, 3);
    EXPECT_FALSE(launch->needAD);
}

TEST_F(LevelScreens, ALevelWithoutARecordIsLoggedAndOpensNothing) {
    Boot();
    OpenList();
    auto* list = dynamic_cast<UILevel*>(game->Panel(kList));
    ASSERT_TRUE(list);
    // Called directly, because no row in the list carries an unknown id that could be tapped.
    list->OpenGame(4, "nonesuch", true);
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kStart));
    EXPECT_FALSE(Launched());
    EXPECT_GE(logs.Count("nonesuch"), 2);
}

TEST_F(LevelScreens, TheListOpensAtTheCurrentLevel) {
    // The first level without stars is the current one; with none played it is level 1.
    struct Case {
        std::map<int, int> stars;
        int current;
    };
    // In the second case the levels have 3, 1 and 2 stars. A single star is enough to count as
    // played, so level 4 is the current one.
    for (const Case& c : {Case{{}, 1}, Case{{{1, 3}, {2, 1}, {3, 2}}, 4}}) {
        Boot(c.stars);
        OpenList();
        // The position falls from 1 towards 0 as the level number rises. With 20 levels, level 1
        // would give 1 - 1/20 = 0.95, level 4 would give 0.8 and the last level 0.
        const float expected = 1.0f - static_cast<float>(c.current) / static_cast<float>(LevelCount());
        auto* scroll = game->Find(kList, "Scroll View")->GetComponent<ScrollRect>();
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), expected, 1e-4) << c.current;
        // `Boot` builds the new harness before its assignment would release the old one. Resetting
        // here keeps two games from existing at once.
        game.reset();
    }
}

TEST_F(LevelScreens, TheMapUnlocksAtThreeStarsAndPagesSixAtATime) {
    // Level 1 is unlocked, level 2 falls one star short and level 3 has no record. Level 8 is
    // complete on the second page, yet the map still opens on the first.
    Boot({{1, 3}, {2, 2}, {8, 3}});
    OpenMap();
    const int pages = MapPageCount(LevelCount());
    // `page` holds the number of pages, while `curret` is the index, from 0, of the page being
    // shown.
    EXPECT_EQ(Map().page, pages);
    for (int i = 0; i < pages; ++i) EXPECT_EQ(game->Showing(kMap) && game->Find(kMap, "Map" + std::to_string(i))->ActiveSelf(), i == 0);

    struct Case {
        int key;
        bool unlocked;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
        const std::string item = Building(c.key);
        EXPECT_EQ(Interactable(kMap, item), c.unlocked) << c.key;
        EXPECT_EQ(game->Find(kMap, item + "/icon")->ActiveSelf(), c.unlocked);
        EXPECT_EQ(game->Find(kMap, item + "/country")->ActiveSelf(), c.unlocked);
        EXPECT_EQ(game->Find(kMap, item + "/black")->ActiveSelf(), !c.unlocked);
    }
    const auto& texts = LocalizationManager::Current();
    EXPECT_EQ(game->TextOf(kMap, Building(1) + "/name"), "001 " + texts.Get(Levels()[1]));
    // The map puts the continent in `countryText`; the building popup puts the country in its own
    // text of that name.
    EXPECT_EQ(game->TextOf(kMap, Building(1) + "/countryText"), texts.Get(*Levels().Continent(Levels()[1])));
    EXPECT_EQ(game->TextOf(kMap, Building(2) + "/name"), "002 ???") << "two stars keep it locked";
    EXPECT_EQ(game->TextOf(kMap, Building(2) + "/countryText"), "???");
    // The tap returns true for a locked building too, so its result says nothing about a reaction.
    // The check that no popup opens does that.
    ASSERT_TRUE(game->TapWidget(kMap, Building(2)));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kInfo)) << "a locked building does not react";

    EXPECT_FALSE(Interactable(kMap, "btn_left"));
    EXPECT_TRUE(Interactable(kMap, "btn_right"));
    // Starting on page 0, pages - 1 taps reach the last one: with three pages, two taps lead to
    // index 2, where the right button goes dead.
    for (int i = 1; i < pages; ++i) {
        ASSERT_TRUE(game->TapWidget(kMap, "btn_right"));
        game->Frames().StepFrames(1);
    }
    EXPECT_EQ(Map().curret, pages - 1);
    EXPECT_TRUE(game->Find(kMap, "Map" + std::to_string(pages - 1))->ActiveSelf());
    EXPECT_FALSE(game->Find(kMap, "Map0")->ActiveSelf());
    EXPECT_TRUE(Interactable(kMap, "btn_left"));
    EXPECT_FALSE(Interactable(kMap, "btn_right"));
    ASSERT_TRUE(game->TapWidget(kMap, "btn_left"));
    game->Frames().StepFrames(1);
    EXPECT_EQ(Map().curret, pages - 2);
}

TEST_F(LevelScreens, AResultAsksForItsPageOnceAndTheMapKeepsIt) {
    Boot({{7, 3}});
    // The request is a level number and not a page index. The map works out (7 - 1) / 6 = 1, then
    // writes -1 back to mark the request as taken.
    ConfigManager::Current().Set(GameField::OpenMap, 7);
    OpenMap();
    EXPECT_EQ(Map().curret, 1) << "level 7 is on the second page";
    EXPECT_TRUE(game->Find(kMap, "Map1")->ActiveSelf());
    EXPECT_EQ(ConfigManager::Current().GetStructT<int>(GameField::OpenMap), -1) << "the request is cleared";
    EXPECT_TRUE(Interactable(kMap, Building(7)));

    ASSERT_TRUE(game->TapWidget(kMap, "btn_back"));
    ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    // The request is already -1 on this second opening, so page 1 can only come from what the map
    // remembered.
    OpenMap();
    EXPECT_EQ(Map().curret, 1) << "from home the map shows the page last seen";
}

TEST_F(LevelScreens, ABuildingsPopupPlaysItsFirstAnimationOnceAndLeavesTheShareRecord) {
    Boot({{1, 3}});
    const std::string id = Levels()[1];
    const std::string continent = *Levels().Continent(id);
    OpenMap();
    const auto openInfo = [&] {
        ASSERT_TRUE(game->TapWidget(kMap, Building(1)));
        ASSERT_TRUE(game->StepUntilShowing(kInfo));
        game->Frames().StepFrames(1);
    };
    // An inactive badge gives an empty string even if its skeleton still has a track entry, so a
    // match proves that the badge is both visible and playing.
    const auto playing = [&] {
        Node* badge = game->Find(kInfo, "Item/country/" + continent);
        const TrackEntry* entry = badge->GetComponent<SkeletonGraphic>()->GetAnimationState().GetCurrent(0);
        return badge->ActiveSelf() && entry ? entry->Name() : std::string();
    };
    // The seen flag is a preference stored per building. It must start at 0 here, because it
    // decides which animation the popup plays: "animation" the first time, "rand" once it is 1.
    EXPECT_EQ(Preferences().GetInt(id + "_map"), 0);
    // A fatal assertion inside the lambda only returns from the lambda. The wrapper is what ends
    // the test when the popup fails to open.
    ASSERT_NO_FATAL_FAILURE(openInfo());
    EXPECT_TRUE(game->Showing(kMap)) << "the map stays under the popup";
    EXPECT_EQ(playing(), "animation");
    EXPECT_EQ(Preferences().GetInt(id + "_map"), 1);
    const auto& texts = LocalizationManager::Current();
    EXPECT_EQ(game->TextOf(kInfo, "Item/name"), game->TextOf(kMap, Building(1) + "/name"))
        << "the popup numbers the building as the map does";
    EXPECT_EQ(game->TextOf(kInfo, "Item/countryText"), texts.Get(*Levels().Country(id)));
    // The share record sits under the same key that a finished level's result uses, so sharing
    // reads one place whichever screen it starts from.
    auto share = ConfigManager::Current().GetClassT<ShareParameters>(GameField::OverParameters);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->id, id);
    EXPECT_TRUE(share->sprite);
    EXPECT_TRUE(share->city);
    EXPECT_TRUE(game->Find(kInfo, "btn_share")->ActiveSelf()) << "the building can be shared";

    ASSERT_TRUE(game->TapWidget(kInfo, "btn_sure"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kInfo));
    EXPECT_TRUE(game->Showing(kMap));
    ASSERT_NO_FATAL_FAILURE(openInfo());
    EXPECT_EQ(playing(), "rand") << "seen before";
    // The first popup was closed with `btn_sure`, this one with `btn_back`, so both ways out are
    // covered.
    ASSERT_TRUE(game->TapWidget(kInfo, "btn_back"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kInfo));
    // The badge is switched off on closing; left active, it would still be lit when the popup next
    // opened for a building on another continent.
    EXPECT_FALSE(game->Find(kInfo, "Item/country/" + continent)->ActiveSelf());
}

}  // namespace
}  // namespace qv::test
