// The home screen: mode buttons, counters with their tips, the language pictures, and the
// buttons of screens still to come (they only log that nothing could be opened).
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "data/DefaultRecords.h"
#include "harness/LogCapture.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "screens/UIHome.h"

namespace qv::test {
namespace {

// Exercises the home panel through its buttons, its counters and the language setting. SetUp puts
// in a user record, OpenHome shows the panel and lets its first step run, and the tests then press
// nodes by path or hold the pointer at a node's centre. What follows is read from the visible
// panels, the recorded messages and the progression events. Data that home displays has to be in
// the ConfigManager before OpenHome, because the first showing fills the counters from it.
class HomeScreenTest : public ScreenTest {
protected:
    // Puts in a copy of the default user with a fixed gender, so that the picture test can expect
    // gender_Girl.
    void SetUp() override {
        ScreenTest::SetUp();
        auto user = std::make_shared<UserData>(DefaultUserData());
        user->gender = Gender::Girl;
        ConfigManager::Current().userData = user;
    }
    void OpenHome() {
        Open("UIHome", "UIHome");
        ASSERT_TRUE(Visible("UIHome"));
        h.StepFrames(1);  // the first showing's step
    }
    // A path that finds no node gives false as well, just like a hidden node.
    bool Shown(const std::string& path) const {
        Node* node = Find("UIHome", path);
        return node && node->ActiveInHierarchy();
    }
    /// The centre of a node of home in screen pixels.
    Vec2 CentreOf(const std::string& path) const {
        Node* node = Find("UIHome", path);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing node is
        // reported here and the origin is returned.
        EXPECT_TRUE(node) << path;
        return node ? RectTransform::Of(node)->ScreenRect().Center() : Vec2{};
    }
};

TEST_F(HomeScreenTest, FirstShowingPicksThePlayersPictureHidesTheTipsAndCounts) {
    GameData data = DefaultGameData();
    // The stars add up to 3 + 2 + 3 + 1 = 9 for the star counter. The build counter shows 2, which
    // matches the two levels with three stars.
    for (int stars : {3, 2, 3, 1}) {
        StarData level;
        level.star = stars;
        data.levels.Add(level);
    }
    ConfigManager::Current().gameData = std::make_shared<GameData>(data);
    // Set away from 1 on purpose, so that the last check shows that home puts the time scale back.
    Time::SetTimeScale(2);
    OpenHome();
    EXPECT_EQ(Find("UIHome", "Top/btns/btn_user")->GetComponent<UiImage>()->SpriteName(), "gender_Girl");
    EXPECT_FALSE(Shown("Top/Items/StarTip"));
    EXPECT_FALSE(Shown("Top/Items/BuildTip"));
    EXPECT_EQ(Find("UIHome", "Top/Items/star/Text")->GetComponent<Text>()->GetText(), "9");
    EXPECT_EQ(Find("UIHome", "Top/Items/build/Text")->GetComponent<Text>()->GetText(), "2");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HomeScreenTest, FreeModeLeavesNoLaunchRecordAndStartsTheFreeGame) {
    OpenHome();
    SentMessages sent({Global::Sound_Sfx, Global::Game_Run});
    Press("UIHome", "btn_freemode/btn");
    // This value tells the game panel that no level was launched.
    EXPECT_EQ(ConfigManager::Current().GetStructT<std::string>(GameField::LevelParameters), "none");
    EXPECT_EQ(sent.Bodies(Global::Sound_Sfx), std::vector<std::string>{"pattern_select"});
    EXPECT_EQ(sent.Bodies(Global::Game_Run), std::vector<std::string>{"FreePortraitGame"});
    EXPECT_TRUE(Visible("UILoadGame"));
    EXPECT_FALSE(Visible("UIHome"));
    EXPECT_EQ(ProgressionEvents(), std::vector<std::string>{"Start mode_start 2"});
}

TEST_F(HomeScreenTest, LevelModeAndChallengeRecordAndSoundAsTheyShould) {
    OpenHome();
    SentMessages sent({Global::Sound_Sfx, Global::Game_Run});
    LogCapture log;
    Press("UIHome", "btn_challengement/btn");
    // The challenge button makes its sound but neither leaves home nor records a start.
    EXPECT_TRUE(Visible("UIHome"));
    EXPECT_TRUE(ProgressionEvents().empty());
    Press("UIHome", "btn_levelmode/btn");
    // Level mode is recorded as 1, free mode as 2.
    EXPECT_EQ(ProgressionEvents(), std::vector<std::string>{"Start mode_start 1"});
    EXPECT_EQ(sent.Bodies(Global::Sound_Sfx), (std::vector<std::string>{"pattern_select", "pattern_select"}));
    // Choosing the level mode only opens the list; no game runs until a level is started from
    // there.
    EXPECT_TRUE(sent.Bodies(Global::Game_Run).empty());
    EXPECT_TRUE(Visible("UILevel"));
    EXPECT_FALSE(Visible("UIHome"));
}

TEST_F(HomeScreenTest, TheTopButtonsOpenTheirScreensAndHomeStaysForPopups) {
    struct Case {
        const char* button;
        const char* panel;
        bool homeStays;
    };
    // The map comes last because it replaces home, while the two popups before it leave home
    // visible.
    const Case cases[] = {{"Top/btns/btn_user", "UIUserInfo", true},
                          // The settings wait behind the child lock's gate, which is on.
                          {"Top/btns/btn_setting", "UILock", true},
                          {"Top/btns/btn_map", "UIMap", false}};
    for (const auto& c : cases) {
        OpenHome();
        LogCapture log;
        Press("UIHome", c.button);
        // The searched text has to match the log's wording exactly, odd spelling included: as the
        // expected count is 0, a different spelling would pass unnoticed.
        EXPECT_EQ(log.Count("is't a subclass"), 0) << c.button;
        EXPECT_TRUE(Visible(c.panel)) << c.button;
        EXPECT_EQ(Visible("UIHome"), c.homeStays) << c.button;
        h.StepFrames(1);
    }
}

TEST_F(HomeScreenTest, ChallengeSaysComingSoonInTheLanguageForTwoSeconds) {
    OpenHome();
    auto* home = Panel<UIHome>("UIHome");
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->ComingSoonShown());
    Press("UIHome", "btn_challengement/btn");
    EXPECT_TRUE(home->ComingSoonShown());
    h.StepFrames(1);
    EXPECT_EQ(Find("UIHome", "btn_challengement/ComingSoon/Text")->GetComponent<Text>()->GetText(), "Coming soon!");
    // The language changes while the notice is up, and no frame passes before the check: the text
    // has to follow at once.
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    EXPECT_EQ(Find("UIHome", "btn_challengement/ComingSoon/Text")->GetComponent<Text>()->GetText(), "马上就来！");
    h.StepFrames(60);
    Press("UIHome", "btn_challengement/btn");  // a second tap starts the two seconds again
    // By now 150 frames have passed since the first tap, more than the 120 of two seconds. The
    // notice is still up only because the second tap started the time again.
    h.StepFrames(90);
    EXPECT_TRUE(home->ComingSoonShown());
    // Makes 130 frames since the second tap, just over two seconds.
    h.StepFrames(40);
    EXPECT_FALSE(home->ComingSoonShown());
}

TEST_F(HomeScreenTest, TheModePicturesFollowTheLanguageAtOnce) {
    OpenHome();
    // Each mode button carries one picture per language, and exactly one of the two may show. Both
    // lists are checked before and after the change, so a picture left on beside the new one fails
    // too.
    const char* english[] = {"btn_levelmode/btn/lang/en", "btn_freemode/btn/lang/en"};
    const char* chinese[] = {"btn_levelmode/btn/lang/cn", "btn_freemode/btn/lang/cn"};
    for (const char* path : english) EXPECT_TRUE(Shown(path)) << path;
    for (const char* path : chinese) EXPECT_FALSE(Shown(path)) << path;
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    for (const char* path : english) EXPECT_FALSE(Shown(path)) << path;
    for (const char* path : chinese) EXPECT_TRUE(Shown(path)) << path;
}

TEST_F(HomeScreenTest, ALanguageChangedWhileHomeWasHiddenShowsWhenItComesBack) {
    OpenHome();
    Press("UIHome", "Top/btns/btn_map");  // the map replaces home
    ASSERT_FALSE(Visible("UIHome"));
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    // Opened directly and not through OpenHome, so no frame runs: the pictures have to be right as
    // soon as home is back.
    Open("UIHome", "UIHome");
    ASSERT_TRUE(Visible("UIHome"));
    EXPECT_TRUE(Shown("btn_levelmode/btn/lang/cn"));
    EXPECT_FALSE(Shown("btn_levelmode/btn/lang/en"));
}

TEST_F(HomeScreenTest, HoldingACounterShowsItsTipAndLettingGoHidesIt) {
    OpenHome();
    for (const char* counter : {"star", "build"}) {
        const std::string tip = std::string("Top/Items/") + (std::string(counter) == "star" ? "StarTip" : "BuildTip");
        // The pointer goes to real screen coordinates here, as a hold needs separate down and up
        // events where Press stands for a whole click.
        const Vec2 at = CentreOf(std::string("Top/Items/") + counter);
        h.PointerDown(at);
        h.StepFrames(1);
        EXPECT_TRUE(Shown(tip)) << counter;
        // Ten more frames with the pointer down show that the tip lasts as long as the hold and
        // does not just flash up.
        h.StepFrames(10);
        EXPECT_TRUE(Shown(tip)) << counter;
        h.PointerUp(at);
        h.StepFrames(1);
        EXPECT_FALSE(Shown(tip)) << counter;
    }
}

}  // namespace
}  // namespace qv::test
