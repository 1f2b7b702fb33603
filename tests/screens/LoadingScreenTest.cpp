// The start-up loading screen: its two-call gate, the settings it fills on the first run and
// the branch to the first-run questions or to home.
#include <gtest/gtest.h>

#include <fstream>

#include "ScreenTestSupport.h"
#include "data/DefaultRecords.h"
#include "data/SaveLoadManager.h"
#include "harness/LogCapture.h"
#include "platform/anim/SkeletonGraphic.h"
#include "screens/UILoading.h"
#include "screens/VersionScore.h"

namespace qv::test {
namespace {

// Tests how the start-up screen decides to move on, and what it reads, saves and reports on the
// way. Two calls open the gate: an animation event gives one, and the full bar together with the
// success message gives the other. The fixture opens the panel, can silence its animations and can
// raise their events by hand; tests that care only for what follows call Over twice instead. Saved
// files and the current language must be prepared before the panel opens or moves on, because they
// decide the language, the animation and the next screen.
class LoadingScreenTest : public ScreenTest {
protected:
    // A missing panel is recorded as a failure here, but ASSERT_TRUE cannot end a method that
    // returns a value. Each caller therefore asserts the pointer before using it.
    UILoading* OpenLoading() {
        Open("UILoading", "UILoading");
        UILoading* loading = Panel<UILoading>("UILoading");
        EXPECT_TRUE(loading);
        return loading;
    }
    /// Stops both animations so only the events a test raises reach the gate.
    void Silence(UILoading& loading) {
        for (SkeletonGraphic* widget : {loading.load_zh.Get(), loading.load_en.Get()})
            if (widget) widget->SetEnabled(false);
    }
    void RaiseAnimationEvent(UILoading& loading) {
        // The event has to come from the animation of the language in use, so the choice follows
        // `chinese` as the screen set it.
        SkeletonGraphic* widget = loading.chinese ? loading.load_zh.Get() : loading.load_en.Get();
        ASSERT_TRUE(widget);
        TrackEntry entry;
        AnimEvent event;
        event.name = "bounce";
        widget->GetAnimationState().Event.Emit(entry, event);
    }
    // Asks for made panels and not for visible ones, so a next screen that was opened and hidden
    // again still counts.
    bool MovedOn() const { return manager->CachedPanel("UIGender") || manager->CachedPanel("UIHome"); }
};

// One way of reaching the gate: the number of animation events, the message body if one is sent,
// and whether the screen should leave.
struct GateCase {
    const char* what;
    int events;
    const char* startUpBody;  ///< null: no StartUpLoading message
    bool movesOn;
};

class LoadingGateTest : public LoadingScreenTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LoadingGateTest, NeedsTheFullBarWithSuccessAndAnEventOrTwoEvents) {
    const GateCase& c = GetParam();
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    h.StepFrames(1);
    Silence(*loading);
    for (int i = 0; i < c.events; ++i) RaiseAnimationEvent(*loading);
    if (c.startUpBody) Send(GameField::StartUpLoading, std::string(c.startUpBody));
    // Just the exact body "sucess" sets `over`; "failed" leaves it false. The null check comes
    // first because a std::string cannot be made from a null pointer.
    EXPECT_EQ(loading->over, c.startUpBody && std::string(c.startUpBody) == "sucess");
    h.StepFrames(90);  // the bar fills in one second
    if (!c.movesOn) {
        // For a case that stays, the full bar shows that the missing call holds the screen back
        // and not a bar still filling.
        EXPECT_GE(loading->CurrentValue, 1.0f);
    }
    EXPECT_EQ(MovedOn(), c.movesOn);
    EXPECT_EQ(Visible("UILoading"), !c.movesOn);
}

// Counted in calls: success with the full bar and one event make two and move on, as do two events
// without a message. Success alone, one event alone, or one event with another body make one and
// stay. The last argument names each case after `what`, which must therefore hold only letters and
// digits and be unique.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingGateTest,
                         ::testing::Values(GateCase{"SuccessAndOneEvent", 1, "sucess", true},
                                           GateCase{"TwoEventsAlone", 2, nullptr, true},
                                           GateCase{"SuccessAlone", 0, "sucess", false},
                                           GateCase{"OneEventAlone", 1, nullptr, false},
                                           GateCase{"AnotherBodyWithOneEvent", 1, "failed", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoadingScreenTest, ItsOwnAnimationGivesTheEarlyCallAndMovesOnOnlyOnce) {
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    h.StepFrames(150);
    EXPECT_TRUE(loading->enter);  // the first bounce has ended
    EXPECT_FALSE(MovedOn());      // the looping animation raises no events of its own
    // The ended bounce was the first call, so success with the bar full is the second and opens
    // the gate.
    Send(GameField::StartUpLoading, std::string("sucess"));
    h.StepFrames(2);
    EXPECT_TRUE(Visible("UIGender"));
    EXPECT_FALSE(Visible("UILoading"));
    // The gate is already open, so a repeated message and a further event must not record the load
    // again.
    Send(GameField::StartUpLoading, std::string("sucess"));
    RaiseAnimationEvent(*loading);
    h.StepFrames(2);
    int loadEvents = 0;
    for (const auto& e : ProgressionEvents()) loadEvents += e == "Complete game_load 1";
    EXPECT_EQ(loadEvents, 1);
}

TEST_F(LoadingScreenTest, MovingOnRecordsTheLoadAndTheVersionScore) {
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    loading->Over();
    loading->Over();
    // Computed with the function under the same name that the screens folder offers, so the test
    // fixes which version is reported and in what order, not how a score is formed.
    const int score = VersionScore(h.GetApp().Version());
    const std::vector<std::string> expected = {"Complete game_load 1", "Complete game_package " + std::to_string(score)};
    EXPECT_EQ(ProgressionEvents(), expected);
}

TEST_F(LoadingScreenTest, AnEmptySettingsLanguageIsFilledFromTheTextsAndSaved) {
    // Set before opening, because the screen copies the current language into the empty settings
    // as it opens.
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    auto saved = SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->language, "Chinese");
    ASSERT_TRUE(ConfigManager::Current().systemSetting);
    EXPECT_EQ(ConfigManager::Current().systemSetting->language, "Chinese");
    EXPECT_TRUE(loading->chinese);
    // The settings are filled on opening, but the choice of the visible animation is checked one
    // frame later.
    h.StepFrames(1);
    EXPECT_TRUE(loading->load_zh->GetNode()->ActiveSelf());
    EXPECT_FALSE(loading->load_en->GetNode()->ActiveSelf());
}

TEST_F(LoadingScreenTest, ASavedLanguageIsKeptAndPicksTheAnimation) {
    SystemSetting settings = DefaultSystemSetting();
    settings.language = "English";
    settings.MusicVolume = 0.5f;
    SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    // The texts are put on another language than the file, so the test shows that the saved choice
    // wins.
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->chinese);
    // The whole record is compared: the music volume of 0.5 has to survive as well as the
    // language.
    EXPECT_EQ(*ConfigManager::Current().systemSetting, settings);
    h.StepFrames(1);
    EXPECT_FALSE(loading->load_zh->GetNode()->ActiveSelf());
    EXPECT_TRUE(loading->load_en->GetNode()->ActiveSelf());
}

TEST_F(LoadingScreenTest, AFirstRunGoesToTheGenderChoiceWithANewPlayer) {
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    loading->Over();
    loading->Over();
    EXPECT_TRUE(Visible("UIGender"));
    EXPECT_FALSE(manager->CachedPanel("UIHome"));
    ASSERT_TRUE(ConfigManager::Current().userData);
    // No player file exists, so a default player is put in the store for the question screens to
    // fill.
    EXPECT_EQ(ConfigManager::Current().userData->userID, DefaultUserData().userID);
    EXPECT_EQ(ProgressionEvents().size(), 2u);  // no profile events without a saved player
}

TEST_F(LoadingScreenTest, ASavedPlayerGoesHomeAndReportsTheProfile) {
    UserData user = DefaultUserData();
    user.gender = Gender::Girl;
    user.age = Age::Age6;
    user.username = "Mia";
    SaveLoadManager::Save(user, UserData::File, SaveLoadManager::kFolder);
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    loading->Over();
    loading->Over();
    EXPECT_TRUE(Visible("UIHome"));
    EXPECT_FALSE(Visible("UILoading"));
    EXPECT_FALSE(manager->CachedPanel("UIGender"));
    ASSERT_TRUE(ConfigManager::Current().userData);
    EXPECT_EQ(*ConfigManager::Current().userData, user);
    const auto events = ProgressionEvents();
    ASSERT_EQ(events.size(), 4u);
    // The load and the package score come first, then the profile. The score lies one above the
    // stored value for the gender: Girl is 1 in the record and 2 here.
    EXPECT_EQ(events[2], "Complete user_age 3");
    EXPECT_EQ(events[3], "Complete user_sex 2");
}

TEST_F(LoadingScreenTest, ADamagedPlayerFileIsLoggedAndAsksAgain) {
    std::filesystem::create_directories(SaveLoadManager::FolderPath(SaveLoadManager::kFolder));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the screen reads the file.
    std::ofstream(SaveLoadManager::FilePath(UserData::File, SaveLoadManager::kFolder)) << "not a record";
    LogCapture log;
    UILoading* loading = OpenLoading();
    ASSERT_TRUE(loading);
    loading->Over();
    loading->Over();
    EXPECT_TRUE(Visible("UIGender"));
    // Over is called twice but the file is reported once, as the player is needed only when the
    // gate opens.
    EXPECT_EQ(log.Count("UILoading.Over: the saved player cannot be read"), 1);
    auto aside = SaveLoadManager::FilePath(UserData::File, SaveLoadManager::kFolder);
    // `+=` appends to the file name itself; `/=` would name an entry inside a folder.
    aside += ".bad";
    EXPECT_TRUE(std::filesystem::exists(aside)) << "kept before anything is saved over it";
}

}  // namespace
}  // namespace qv::test
