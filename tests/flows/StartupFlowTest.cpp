// From launch to the home screen, as a player meets it: the real game booted headless on the
// built data, tapped through its first-run questions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "data/SoundManager.h"
#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/app/Application.h"
#include "platform/app/JsonLinesLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/RectTransform.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Boots the whole game through GameHarness and checks what a player would see, what reaches the
// disk and which messages the startup sends. Except for the first-run test, each test lays down
// save files in the beforeBoot hook, which runs before the game reads them. It then steps frames
// until a panel shows and goes on by tapping widgets or sending hub messages. Saves, preferences,
// analytics and the hub are reached through shared objects rather than passed in, so a log or save
// that must affect startup has to be in place before the harness boots.
bool HasProgression(const std::string& name) {
    for (const auto& e : Analytics::Recorded())
        if (e.kind == AnalyticsEvent::Kind::Progression && e.name == name) return true;
    return false;
}

// A missing node and a hidden one both give false, so a mistyped path also satisfies EXPECT_FALSE.
// Where a node is expected to be hidden, it helps to see the same path shown elsewhere, as the
// language switch test does for the "cn" picture.
bool NodeShown(GameHarness& game, const std::string& panel, const std::string& path) {
    Node* node = game.Find(panel, path);
    return node && node->ActiveInHierarchy();
}

TEST(StartupFlow, FirstRunAsksGenderThenAgeThenGoesHomeAndKeepsThePlayer) {
    // Declared before the harness so that whatever is logged during boot is included in the count
    // of warnings and errors further down.
    LogCapture logs;
    GameHarness game;
    ASSERT_TRUE(game.Booted());
    // A single frame only: waiting with StepUntilShowing would also accept a loading screen that
    // came late.
    game.Frames().StepFrames(1);
    EXPECT_TRUE(game.Showing("UILoading")) << "the loading screen shows on the first frame";

    ASSERT_TRUE(game.StepUntilShowing("UIGender"));
    EXPECT_FALSE(game.Showing("UILoading"));
    EXPECT_FALSE(fs::exists(game.SaveFile(UserData::File))) << "nothing is saved before the questions";

    EXPECT_EQ(game.TextOf("UIGender", "Title"), "Are you a boy\nor a girl?") << "the title breaks where it reads well";
    // A child who tapped the wrong picture goes back from the age question and chooses again.
    ASSERT_TRUE(game.TapWidget("UIGender", "btn_boy"));
    ASSERT_TRUE(game.StepUntilShowing("UIAge"));
    ASSERT_TRUE(game.TapWidget("UIAge", "btn_back"));
    ASSERT_TRUE(game.StepUntilShowing("UIGender"));
    EXPECT_FALSE(game.Showing("UIAge"));
    ASSERT_TRUE(game.TapWidget("UIGender", "btn_girl"));
    ASSERT_TRUE(game.StepUntilShowing("UIAge"));
    ASSERT_TRUE(game.TapWidget("UIAge", "btn_age2/BoneFollower/btn"));
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    // Lets the home screen run for a while, so that a warning logged shortly after it opens is
    // counted too.
    game.Frames().StepFrames(30);
    EXPECT_EQ(logs.CountOfType(LogType::Warning) + logs.CountOfType(LogType::Error), 0)
        << "a first start logs no warning nor error";

    // Reads the file back instead of looking at the running game's data, which proves the answers
    // were written. Girl was the second choice, after btn_boy and the way back, so this also shows
    // that the later answer replaces the earlier one; btn_age2 stands for Age6.
    const auto saved = SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gender, Gender::Girl);
    EXPECT_EQ(saved->age, Age::Age6);
    const auto settings = SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->language, "English") << "the device's language is kept for the next start";
    bool loggedLoad = false;
    // Parses the log file itself. An event without a name reads as an empty string and simply does
    // not match.
    for (const auto& event : JsonLinesLog(Analytics::LogFile(*Application::Current())).ReadAll())
        loggedLoad = loggedLoad || event.value("name", "") == "game_load";
    EXPECT_TRUE(loggedLoad) << "the events are in the analytics log";
}

TEST(StartupFlow, ReturningPlayerGoesStraightHomeWithTheCountersAndButtons) {
    GameBootOptions options;
    options.beforeBoot = [](const fs::path&) {
        SaveReturningPlayer();
        GameData progress;
        progress.levels.Add(StarData("great_wall"));
        progress.levels.Add(StarData("pyramid"));
        // Replaces the entries at index 0 and 1, added just above, with ones that carry 3 and 2
        // stars.
        progress.levels.Set(0, [] { StarData s("great_wall"); s.star = 3; return s; }());
        progress.levels.Set(1, [] { StarData s("pyramid"); s.star = 2; return s; }());
        SaveLoadManager::Save(progress, GameData::File, SaveLoadManager::kFolder);
    };
    GameHarness game(options);
    bool askedAgain = false;
    ASSERT_TRUE(game.Frames().StepUntil(
        [&] {
            // Remembered on each check, because a question panel that opened and closed again
            // before the home screen would be missed by a single look at the end. It has to be
            // updated before the return, so the final check counts as well.
            askedAgain = askedAgain || game.Showing("UIGender") || game.Showing("UIAge");
            return game.Showing("UIHome");
        },
        GameHarness::kPatience));
    EXPECT_FALSE(askedAgain);
    game.Frames().StepFrames(2);

    // 3 stars for great_wall plus 2 for pyramid, so the counter shows the saved progress; with
    // default progress it reads 0.
    EXPECT_EQ(game.TextOf("UIHome", "Top/Items/star/Text"), "5");
    EXPECT_EQ(game.TextOf("UIHome", "Top/Items/build/Text"), "1");
    for (const char* button : {"btn_levelmode/btn", "btn_freemode/btn", "Top/btns/btn_user", "Top/btns/btn_setting"})
        EXPECT_TRUE(NodeShown(game, "UIHome", button)) << button;
    EXPECT_TRUE(NodeShown(game, "UIHome", "btn_freemode/btn/lang/en"));
    EXPECT_FALSE(NodeShown(game, "UIHome", "btn_freemode/btn/lang/cn"));

    auto* sounds = Singleton<Facade>::Current().GetManager<SoundManager>();
    ASSERT_TRUE(sounds);
    AudioSource* music = sounds->BackgroundMusicSource();
    ASSERT_TRUE(music) << "the menu music plays on the home screen";
    EXPECT_TRUE(music->IsPlaying());
}

TEST(StartupFlow, LoadingScreenComesFirstAndMovesOnOnlyOnceThePanelsAreIn) {
    // Owned outside the hook so that it outlives the hook and can be read after boot. It is filled
    // inside the hook, which puts it in place before the first startup message is sent.
    std::unique_ptr<MessageLog> log;
    GameBootOptions options;
    options.beforeBoot = [&](const fs::path&) {
        SaveReturningPlayer();
        log = std::make_unique<MessageLog>(
            std::vector<std::string>{Global::Open_UIPanel, Global::Game_StartUp, GameField::StartUpLoading}, [] {
                // Runs as a message is recorded, and its text becomes the entry's note: a snapshot
                // of what was ready at that moment. With all three conditions met the note is
                // "progress load-started home-template ", and with none it is empty.
                const auto& config = ConfigManager::Current();
                std::string held;
                if (config.gameData) held += "progress ";
                if (HasProgression("game_load")) held += "load-started ";
                if (config.GetClassT<Node>("UIHome")) held += "home-template ";
                return held;
            });
    };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));

    const int loading = log->IndexOf(Global::Open_UIPanel, "UILoading");
    const int startUp = log->IndexOf(Global::Game_StartUp);
    const int loaded = log->IndexOf(GameField::StartUpLoading);
    const int home = log->IndexOf(Global::Open_UIPanel, "UIHome");
    // A message that was not recorded gives a negative index. These stop the test before such an
    // index is used on the entries below.
    ASSERT_GE(loading, 0);
    ASSERT_GE(startUp, 0);
    ASSERT_GE(loaded, 0);
    ASSERT_GE(home, 0);
    EXPECT_LT(loading, startUp);
    EXPECT_LT(loaded, home);
    const auto& entries = log->Entries();
    EXPECT_EQ(entries[loading].note, "") << "the loading screen opens before the saves and packages are read";
    // The body is compared letter for letter, so this spelling must stay the same as the one the
    // sender uses.
    EXPECT_EQ(entries[loaded].body, "sucess");
    EXPECT_NE(entries[loaded].note.find("home-template"), std::string::npos)
        << "StartUpLoading comes after the panel templates are stored";
}

TEST(StartupFlow, DamagedProgressIsKeptAsideAndStartupStillReachesHome) {
    const std::string damage = "not a saved record at all";
    GameBootOptions options;
    options.beforeBoot = [&](const fs::path&) {
        // Writes a valid player first, so that only the progress is damaged and startup does not
        // stop at the gender question.
        SaveReturningPlayer();
        const fs::path file = SaveLoadManager::FilePath(GameData::File, SaveLoadManager::kFolder);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the game boots and reads it.
        std::ofstream(file, std::ios::binary) << damage;
    };
    LogCapture logs;
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));

    fs::path aside = game.SaveFile(GameData::File);
    // Appends to the file name itself; the / operator would look for ".bad" inside a directory of
    // that name.
    aside += ".bad";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage) << "the damaged file is kept as it was";
    EXPECT_GE(logs.CountOfType(LogType::Warning), 1);
    EXPECT_EQ(logs.Count("StartupGameCommand---Execute---="), 0);
    EXPECT_EQ(game.TextOf("UIHome", "Top/Items/star/Text"), "0") << "the default progress is used";
}

TEST(StartupFlow, ADamagedPlayerIsKeptAsideBeforeTheNewAnswersAreSaved) {
    const std::string damage = "a player record cut short";
    GameBootOptions options;
    options.beforeBoot = [&](const fs::path&) {
        SaveReturningPlayer();
        // Opening the stream this way empties the file first, so nothing remains of the valid
        // player record just saved and the game finds only the damaged text.
        std::ofstream(SaveLoadManager::FilePath(UserData::File, SaveLoadManager::kFolder), std::ios::binary) << damage;
    };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIGender")) << "the questions are asked again";
    ASSERT_TRUE(game.TapWidget("UIGender", "btn_boy"));
    ASSERT_TRUE(game.StepUntilShowing("UIAge"));
    ASSERT_TRUE(game.TapWidget("UIAge", "btn_age2/BoneFollower/btn"));
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));

    fs::path aside = game.SaveFile(UserData::File);
    aside += ".bad";
    // No separate check that the file exists is needed: a missing one reads as an empty string,
    // which differs from the damage text.
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage) << "the old player file is kept as it was";
    const auto saved = SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gender, Gender::Boy);
}

TEST(StartupFlow, APreferenceChangedInPlayIsOnDiskByTheEndOfTheFrame) {
    GameBootOptions options;
    options.beforeBoot = [](const fs::path&) { SaveReturningPlayer(); };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    Application::Current()->GetPrefs().SetFloat("1001move", 1);
    game.Frames().StepFrames(1);
    // A second Prefs object built from the file sees only what was written to disk, whereas asking
    // the live one could pass on a value still held in memory.
    EXPECT_EQ(Prefs(game.DataDir() / Application::kPrefsFileName).GetFloat("1001move"), 1.0f)
        << "a kill now would not lose it";
}

TEST(StartupFlow, SwitchingTheLanguageRedrawsTheHomeScreen) {
    GameBootOptions options;
    options.beforeBoot = [](const fs::path&) { SaveReturningPlayer(); };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    game.Frames().StepFrames(1);
    auto& texts = LocalizationManager::Current();

    // The star counter's tip shows while a finger holds the counter.
    Node* counter = game.Find("UIHome", "Top/Items/star");
    ASSERT_TRUE(counter);
    // The finger stays down across the language change, so the tip is open while its text has to
    // change. Only the PointerUp at the end hides it.
    game.Frames().PointerDown(counter->GetComponent<RectTransform>()->ScreenRect().Center());
    game.Frames().StepFrames(2);
    ASSERT_TRUE(NodeShown(game, "UIHome", "Top/Items/StarTip"));
    EXPECT_EQ(game.TextOf("UIHome", "Top/Items/StarTip/Text"), texts.Get("English", "home_star_tip"));
    EXPECT_TRUE(NodeShown(game, "UIHome", "btn_freemode/btn/lang/en"));

    ASSERT_TRUE(texts.SetCurrentLanguage("Chinese"));
    game.Frames().StepFrames(1);
    EXPECT_EQ(game.TextOf("UIHome", "Top/Items/StarTip/Text"), texts.Get("Chinese", "home_star_tip"));
    // Without a difference between the two texts, the check above would pass even if the tip had
    // not been redrawn.
    EXPECT_NE(texts.Get("Chinese", "home_star_tip"), texts.Get("English", "home_star_tip"));
    EXPECT_TRUE(NodeShown(game, "UIHome", "btn_freemode/btn/lang/cn"));
    EXPECT_FALSE(NodeShown(game, "UIHome", "btn_freemode/btn/lang/en"));
    game.Frames().PointerUp(counter->GetComponent<RectTransform>()->ScreenRect().Center());
    game.Frames().StepFrames(1);
    EXPECT_FALSE(NodeShown(game, "UIHome", "Top/Items/StarTip"));
}

TEST(StartupFlow, GameFieldsAreMadeOnceAndReused) {
    GameBootOptions options;
    options.beforeBoot = [](const fs::path&) { SaveReturningPlayer(); };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    Facade& hub = Singleton<Facade>::Current();
    // Created once the home screen is up, so the counts below start from zero here.
    MessageLog finished({GameField::LoadGameFinish});

    // A field shown for the first time is ready once its ground and walls are drawn, a few
    // frames later; shown again, it is ready at once.
    hub.SendMessage(Global::Game_Run, std::string("FreePortraitGame"));
    Node* free = game.Frames().GetScene().Find("FreePortraitGame");
    ASSERT_TRUE(free);
    hub.SendMessage(Global::Game_Run, std::string("LevelPortraitGame"));
    // No frame is stepped before this check, so the old field must be hidden within SendMessage
    // itself.
    EXPECT_FALSE(free->ActiveSelf()) << "the free field is hidden before the level field shows";
    game.Frames().StepFrames(30);
    // Two fields were asked for but only one reports: the free field was hidden before it was
    // drawn. It brings the count to 2 when it returns and has had its frames, and to 3 on the next
    // showing, where no frame is stepped at all.
    EXPECT_EQ(finished.Entries().size(), 1u) << "the level field is ready once drawn";
    hub.SendMessage(Global::Game_Run, std::string("FreePortraitGame"));
    game.Frames().StepFrames(30);
    EXPECT_EQ(finished.Entries().size(), 2u) << "a field left before it was drawn finishes drawing when it comes back";
    hub.SendMessage(Global::Game_Over);
    hub.SendMessage(Global::Game_Run, std::string("FreePortraitGame"));
    EXPECT_TRUE(free->ActiveSelf());
    EXPECT_EQ(game.Frames().GetScene().Find("FreePortraitGame"), free) << "the same field comes back";
    EXPECT_EQ(finished.Entries().size(), 3u) << "each time a drawn field shows it reports it is ready at once";

    hub.SendMessage(Global::Game_Run, std::string("NoSuchGame"));
    // A name that matches no field still hides the one that was showing.
    EXPECT_FALSE(free->ActiveSelf());
}

TEST(StartupFlow, ButtonsClickAndModeButtonsMakeTheirOwnSound) {
    std::unique_ptr<MessageLog> sounds;
    GameBootOptions options;
    options.beforeBoot = [&](const fs::path&) {
        SaveReturningPlayer();
        sounds = std::make_unique<MessageLog>(std::vector<std::string>{Global::Sound_Sfx});
    };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    // Counts from boot onwards, not since the last tap, so the expected numbers add up: 1 after
    // the settings button, 2 after the close button, and still 2 after the mode button.
    const auto heard = [&](const std::string& effect) {
        int n = 0;
        for (const auto& e : sounds->Entries()) n += e.body == effect;
        return n;
    };
    ASSERT_TRUE(game.TapWidget("UIHome", "Top/btns/btn_setting"));
    EXPECT_EQ(heard("button"), 1);
    // The settings button brought the child lock's gate; its close button clicks too.
    ASSERT_TRUE(game.TapWidget("UILock", "btn_close"));
    EXPECT_EQ(heard("button"), 2);
    ASSERT_TRUE(game.TapWidget("UIHome", "btn_freemode/btn"));
    EXPECT_EQ(heard("pattern_select"), 1);
    EXPECT_EQ(heard("button"), 2) << "a mode button makes only its own sound";
}

// Screens that come later may not open yet, but no button of the home screen may break the game.
TEST(StartupFlow, EveryHomeButtonCanBeTapped) {
    // Each button gets a freshly booted game, so a screen opened by one cannot cover or change the
    // home screen for the next.
    for (const char* button : {"btn_levelmode/btn", "btn_freemode/btn", "btn_challengement/btn", "Top/btns/btn_user",
                               "Top/btns/btn_map", "Top/btns/btn_setting"}) {
        SCOPED_TRACE(button);
        GameBootOptions options;
        options.beforeBoot = [](const fs::path&) { SaveReturningPlayer(); };
        LogCapture logs;
        GameHarness game(options);
        ASSERT_TRUE(game.StepUntilShowing("UIHome"));
        ASSERT_TRUE(game.TapWidget("UIHome", button));
        // Gives whatever the tap opened time to load and run, so that an exception thrown some
        // frames later is still caught by the counts below.
        game.Frames().StepFrames(180);
        EXPECT_EQ(logs.CountOfType(LogType::Exception), 0);
        EXPECT_EQ(logs.Count("---Execute---="), 0);
    }
}

}  // namespace
}  // namespace qv::test
