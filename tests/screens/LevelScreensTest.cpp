// The level list's and the map's rules on a level table of our own: pages and page buttons for
// 13 levels, the numbering, where the list opens, and the info popup without a building.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/ui/Text.h"
#include "screens/UIBuildInfo.h"
#include "screens/UILevel.h"
#include "screens/UIMap.h"
#include "share/ShareParameters.h"

namespace qv::test {
namespace {

// Tests the rules behind the level list and the map, first as plain functions and then through
// opened panels. The fixture turns a list of building numbers into a CSV table, loads it into a
// level manager registered with the hub, and puts a progress record in the configuration store.
// ServeTable has to run before Open, so that table and progress are in place when a panel is made.
// The panel tests then page or press and read the result from the panel's fields and nodes.
TEST(LevelScreenRules, PagesNumbersAndTheListsOpeningPosition) {
    // Six levels fill a page and a started page counts whole: 12 levels take 2 pages, 13 take 3,
    // and an empty table takes none.
    const std::pair<int, int> pages[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {18, 3}, {19, 4}};
    for (const auto& [levels, count] : pages) EXPECT_EQ(MapPageCount(levels), count) << levels;
    const std::pair<int, const char*> numbers[] = {{1, "001"}, {7, "007"}, {42, "042"}, {100, "100"}, {1234, "1234"}};
    for (const auto& [key, text] : numbers) EXPECT_EQ(MapNumber(key), text);
    struct Scroll {
        int current, count;
        float position;
    };
    // From level 1 on, the position falls from 1 by current / count: level 5 of 18 gives about
    // 0.72 and the last level gives 0. Current 0 gives 0.9 for 15 levels as for none, so an empty
    // list must not end in a division by zero.
    for (const Scroll& s : {Scroll{0, 15, 0.9f}, Scroll{1, 15, 1 - 1 / 15.0f}, Scroll{5, 18, 1 - 5 / 18.0f},
                            Scroll{18, 18, 0.0f}, Scroll{0, 0, 0.9f}})
        EXPECT_FLOAT_EQ(LevelListScrollPosition(s.current, s.count), s.position) << s.current << " of " << s.count;
}

/// A level table of buildings "b<key>", all in Asia; building 2 has 3 stars.
class LevelScreensTest : public ScreenTest {
protected:
    void ServeTable(int count) {
        std::vector<int> keys;
        for (int key = 1; key <= count; ++key) keys.push_back(key);
        ServeTable(keys);
    }
    void ServeTable(const std::vector<int>& keys) {
        std::string list = "index,continent,id,Chinese,English,country\n";
        for (int key : keys) {
            const std::string id = "b" + std::to_string(key);
            list += std::to_string(key) + ",asia," + id + ",楼" + std::to_string(key) + ",Building " +
                    std::to_string(key) + ",china\n";
        }
        auto progress = std::make_shared<GameData>();
        StarData done("b2");
        done.star = 3;
        progress->levels.Add(done);
        ConfigManager::Current().gameData = progress;
        Node* holder = h.GetScene().Find("GameManager");
        // The loader hands out no level table for any id, so the manager knows the buildings from
        // the CSV alone.
        auto* levels = holder->AddComponent<LevelManager>([](const std::string&) { return std::nullopt; });
        levels->LoadLevelConfigByCSV(list);
        Singleton<Facade>::Current().AddManager<LevelManager>("", levels);
    }
    UIMap* Map() { return Panel<UIMap>("UIMap"); }
    // Needs an opened map and a path that leads to a button.
    bool Interactable(const std::string& path) {
        return Find("UIMap", path)->GetComponent<Button>()->Interactable();
    }
};

TEST_F(LevelScreensTest, ThirteenBuildingsMakeThreePagesAndTheButtonsStopAtTheEnds) {
    ServeTable(13);
    Open("UIMap", "UIMap");
    ASSERT_TRUE(Map());
    // `page` is the number of pages, while `curret` is the index of the shown one, counted from 0.
    ASSERT_EQ(Map()->page, 3);
    for (const auto& [page, buildings] : {std::pair{0, 6}, {1, 6}, {2, 1}})
        EXPECT_EQ(static_cast<int>(Find("UIMap", "Map" + std::to_string(page))->ChildCount()), buildings);
    EXPECT_TRUE(Find("UIMap", "Map2/Item13"));
    EXPECT_FALSE(Interactable("btn_left"));
    EXPECT_TRUE(Interactable("btn_right"));
    Map()->ShowPage(1);
    EXPECT_TRUE(Interactable("btn_left"));
    EXPECT_TRUE(Interactable("btn_right"));
    // The argument is a step and not a page number: two calls with 1 lead from page 0 to page 2.
    Map()->ShowPage(1);
    EXPECT_EQ(Map()->curret, 2);
    EXPECT_TRUE(Find("UIMap", "Map2")->ActiveSelf());
    EXPECT_FALSE(Find("UIMap", "Map1")->ActiveSelf());
    EXPECT_FALSE(Interactable("btn_right"));
    Map()->ShowPage(1);
    EXPECT_EQ(Map()->curret, 2) << "no page past the last";
    // Building 2 has a progress record and shows its name; building 13 has none and shows question
    // marks after its number.
    EXPECT_EQ(Find("UIMap", "Map0/Item2/name")->GetComponent<Text>()->GetText(), "002 Building 2");
    EXPECT_EQ(Find("UIMap", "Map2/Item13/name")->GetComponent<Text>()->GetText(), "013 ???");
}

TEST_F(LevelScreensTest, ANumberMissingFromTheTableStaysLockedOnTheMap) {
    LogCapture logs;
    ServeTable(std::vector<int>{1, 2, 4});  // the map expects 1, 2, 3
    Open("UIMap", "UIMap");
    ASSERT_TRUE(Map());
    // A level without a row gives -1, which keeps it apart from a level with 0 stars.
    EXPECT_EQ(Singleton<Facade>::Current().GetManager<LevelManager>()->Star(3), -1);
    EXPECT_TRUE(Interactable("Map0/Item2"));
    EXPECT_FALSE(Interactable("Map0/Item3"));
    EXPECT_EQ(Find("UIMap", "Map0/Item3/name")->GetComponent<Text>()->GetText(), "003 ???");
    // Both the map and the Star call above have asked for level 3 by now, and still just one
    // message is expected.
    EXPECT_EQ(logs.Count("has no level 3"), 1);
}

// The base fixture empties the launch and share records, so the popup opens with nothing to show
// and must leave the share record empty.
TEST_F(LevelScreensTest, TheInfoPopupWithoutABuildingStaysUnfilled) {
    ServeTable(3);
    Open("UIBuildInfo", "UIBuildInfo");
    ASSERT_TRUE(Visible("UIBuildInfo"));
    EXPECT_EQ(Find("UIBuildInfo", "Item/name")->GetComponent<Text>()->GetText(), "");
    EXPECT_FALSE(Find("UIBuildInfo", "Item/country/asia")->ActiveSelf());
    EXPECT_FALSE(ConfigManager::Current().GetClassT<ShareParameters>(GameField::OverParameters));
    Press("UIBuildInfo", "btn_back");
    EXPECT_FALSE(Visible("UIBuildInfo"));
}

}  // namespace
}  // namespace qv::test
