// The child lock's gate, as a child and as a parent meet it: the home screen's settings button
// asks for the gate while the lock is on; random tapping never gets through it, a grown-up who
// reads the words does in a few taps, and the lock setting lasts from one start to the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>

#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "flows/FlowSupport.h"
#include "flows/GateSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/app/RandomSource.h"
#include "platform/scene/Node.h"
#include "screens/LockTask.h"
#include "screens/ParentGate.h"
#include "screens/UILock.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// One name in three roles: the panel the harness looks for, the body of the message that asks for
// the panel, and the key under which ConfigManager holds the gate's template.
constexpr const char* kGate = "UILock";
constexpr const char* kSettingsButton = "Top/btns/btn_setting";

// ---- the tasks ------------------------------------------------------------------------------

TEST(LockTask, EveryTaskIsThreeDifferentDigitsOnAShuffleOfOneToNineAndNeverRepeatsBackToBack) {
    RandomSource random(7);
    LockTaskMaker maker;
    std::set<std::array<int, LockTask::kLength>> seen;
    std::set<std::array<int, LockTask::kKeys>> layouts;
    std::optional<LockTask> previous;
    for (int i = 0; i < 3000; ++i) {
        const LockTask task = maker.Next(random);
        // A set forgets order and duplicates: any shuffle of the nine digits compares equal, while
        // a missing digit, a 0 or a 10 fails.
        std::set<int> keys(task.keys.begin(), task.keys.end());
        ASSERT_EQ(keys, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        const std::set<int> asked(task.sequence.begin(), task.sequence.end());
        ASSERT_EQ(asked.size(), 3u) << "three different numbers";
        // The first draw has nothing to compare with. Only neighbours must differ: with 504
        // possible orders and 3000 draws, the same order has to come back later on.
        if (previous) {
            ASSERT_FALSE(task.SameAsk(*previous)) << "draw " << i << " repeats the one before";
        }
        previous = task;
        seen.insert(task.sequence);
        layouts.insert(task.keys);
    }
    // Nine digits give 9 × 8 × 7 = 504 ordered triples. With 3000 even draws each triple is
    // expected about six times and only one or two stay unseen, so 450 fails a maker that favours
    // some numbers but leaves room for chance.
    EXPECT_GT(seen.size(), 450u) << "the draws cover nearly all 504 orders";
    // There are 362,880 shuffles of nine keys, so about a dozen of 3000 fair shuffles repeat an
    // earlier one. The limit allows for that and still fails keys that stay put.
    EXPECT_GT(layouts.size(), 2900u) << "the keys move every time";
}

TEST(LockTask, TheSameSeedAsksTheSameThingsAndEveryNumberHasAWordInBothLanguages) {
    RandomSource a(42), b(42);
    LockTaskMaker first, second;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(first.Next(a), second.Next(b));
    EXPECT_STREQ(LockNumberKey(7), "lock_num_7");
    EXPECT_STREQ(LockNumberKey(0), "");
    EXPECT_STREQ(LockNumberKey(10), "");
}

// ---- the gate in the game -------------------------------------------------------------------

/// A returning player (English unless told) at home, with a record of the panels asked for. The
/// gate draws its tasks from a seeded source of the test's own.
struct HomeGame {
    explicit HomeGame(const std::string& language = "English", std::function<void()> saves = {}) {
        // Has to come before the game boots, so the first gate already draws from the seeded
        // source. The member's initializer has run by now, so the pointer is valid.
        UILock::UseRandomSource(&gateRandom);
        GameBootOptions options;
        options.beforeBoot = [&](const fs::path&) {
            SaveReturningPlayer();
            SystemSetting settings;
            settings.language = language;
            SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
            if (saves) saves();
            panels = std::make_unique<MessageLog>(std::vector<std::string>{Global::Open_UIPanel});
        };
        game = std::make_unique<GameHarness>(options);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure here is
        // recorded but the test body still runs.
        EXPECT_TRUE(game->StepUntilShowing("UIHome"));
        game->Frames().StepFrames(2);
    }

    ~HomeGame() {
        // The game goes first, since a gate in it could still draw from gateRandom; only then is
        // the pointer dropped, before the member it points to is destroyed.
        game.reset();
        UILock::UseRandomSource(nullptr);
    }

    bool AskedForSettings() const { return panels->IndexOf(Global::Open_UIPanel, "UISetting") >= 0; }
    UILock* Gate() const { return dynamic_cast<UILock*>(game->Panel(kGate)); }
    /// Taps the settings button and lets the gate's arrival play out.
    void TapSettings() {
        ASSERT_TRUE(game->TapWidget("UIHome", kSettingsButton));
        game->Frames().StepFrames(20);
    }

    RandomSource gateRandom{11};
    std::unique_ptr<MessageLog> panels;
    std::unique_ptr<GameHarness> game;
};

TEST(ParentGateFlow, AGrownUpWhoReadsTheWordsOpensTheSettingsInBothLanguages) {
    for (const std::string language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        HomeGame home(language);
        home.TapSettings();
        ASSERT_TRUE(home.game->Showing(kGate)) << "the lock is on from the first start: the gate comes first";
        EXPECT_FALSE(home.AskedForSettings()) << "nothing opens behind the gate";
        EXPECT_EQ(home.game->TextOf(kGate, "title"), LocalizationManager::Current().Get(language, "lock_title"));

        AnswerAsAGrownUp(*home.game, language);
        EXPECT_FALSE(home.game->Showing(kGate));
        EXPECT_TRUE(home.AskedForSettings()) << "the right numbers in order open the settings";
        EXPECT_GT(home.panels->IndexOf(Global::Open_UIPanel, "UISetting"), home.panels->IndexOf(Global::Open_UIPanel, kGate));
        EXPECT_TRUE(home.game->Showing("UIHome"));
    }
}

TEST(ParentGateFlow, AWrongKeyOrTheCloseButtonClosesTheGateQuietlyAndTheNextShowingAsksAnew) {
    HomeGame home;
    home.TapSettings();
    ASSERT_TRUE(home.game->Showing(kGate));
    const LockTask first = home.Gate()->Task();
    // wrongAt counts from zero: the first key pressed is right and the second wrong, so progress
    // already made does not save the attempt.
    AnswerAsAGrownUp(*home.game, "English", /*wrongAt=*/1);
    EXPECT_FALSE(home.game->Showing(kGate)) << "a wrong second number closes the gate";
    EXPECT_FALSE(home.AskedForSettings());
    EXPECT_TRUE(home.game->Showing("UIHome")) << "no penalty: the child is back where it was";

    // The counters tell which callback ran. The first call opens the gate and runs neither; the
    // second finds it up and is refused at once (0 passed, 1 refused); the close button then
    // refuses the first (0 passed, 2 refused).
    int passed = 0, refused = 0;
    PassParentGate([&] { ++passed; }, [&] { ++refused; });
    home.game->Frames().StepFrames(20);
    ASSERT_TRUE(home.game->Showing(kGate));
    EXPECT_FALSE(home.Gate()->Task().SameAsk(first)) << "a new task the next time";
    PassParentGate([&] { ++passed; }, [&] { ++refused; });
    EXPECT_EQ(refused, 1) << "a second door while the gate is up stays shut";
    ASSERT_TRUE(home.game->TapWidget(kGate, "btn_close"));
    home.game->Frames().StepFrames(3);
    EXPECT_FALSE(home.game->Showing(kGate));
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(refused, 2) << "closing the gate refuses its door";
}

TEST(ParentGateFlow, OverAnotherPopupTheGateClosesBackToThatPopup) {
    HomeGame home;
    // A parent's door inside a popup (the profile's lock switch, the share card's save).
    Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIProgress", "UIProgress"));
    home.game->Frames().StepFrames(20);
    ASSERT_TRUE(home.game->Showing("UIProgress"));
    bool passed = false;
    // The state is read inside the callback, because the order matters: the gate has to be gone
    // already when the door opens, not some frames later.
    PassParentGate([&] { passed = home.game->Showing("UIProgress") && !home.game->Showing(kGate); });
    home.game->Frames().StepFrames(20);
    ASSERT_TRUE(home.game->Showing(kGate));
    EXPECT_TRUE(home.game->Showing("UIProgress")) << "the popup stays under the gate";
    AnswerAsAGrownUp(*home.game, "English");
    EXPECT_TRUE(passed) << "the door opens over the popup, with the gate gone";
    EXPECT_TRUE(home.game->Showing("UIProgress"));
    Node* mask = home.game->Frames().GetScene().Find("UIMask");
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->ActiveInHierarchy()) << "the popup keeps its dimming";
}

TEST(ParentGateFlow, AGateThatCannotShowKeepsTheDoorShutAndSaysSo) {
    HomeGame home;
    ConfigManager::Current().Set(kGate, std::any{});  // the gate's template is lost
    LogCapture logs;
    int passed = 0, refused = 0;
    PassParentGate([&] { ++passed; }, [&] { ++refused; });
    // No frame is stepped before these checks: the refusal has to come within the call itself, so
    // a caller is not left waiting.
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_GE(logs.Count("ParentGate.PassParentGate"), 1);
    home.TapSettings();
    EXPECT_FALSE(home.AskedForSettings()) << "the settings button asks the gate again, and is refused";
    // The count goes from 1 to 2, as the settings button's refusal does not run these lambdas. A
    // refusal alone does not tell its cause, so the log check below rules out that the first
    // failed request still counts as open.
    PassParentGate([&] { ++passed; }, [&] { ++refused; });
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(logs.Count("already open"), 0) << "no request is left hanging";
}

TEST(ParentGateFlow, ThousandsOfAChildsRandomTapsAndDragsNeverPassTheGate) {
    HomeGame home;
    int showings = 0, luckyTaps = 0;
    std::optional<LockTask> last;
    // The seed repeats the finger moves, but the C++ standard leaves open both the distribution's
    // algorithm and the order of the two draws in an argument list, so another toolchain can play
    // other gestures.
    std::mt19937 fingers(2026);
    std::uniform_real_distribution<float> x(0, LaunchOptions::kDefaultWindowWidth);
    std::uniform_real_distribution<float> y(0, LaunchOptions::kDefaultWindowHeight);
    for (int gesture = 0; gesture < 3000; ++gesture) {
        if (!home.game->Showing(kGate)) {
            ASSERT_TRUE(home.game->Showing("UIHome")) << "the child never got past the gate to another screen";
            home.TapSettings();
            ASSERT_TRUE(home.game->Showing(kGate));
            ++showings;
            const LockTask task = home.Gate()->Task();
            if (last) {
                ASSERT_FALSE(task.SameAsk(*last)) << "showing " << showings << " repeats the one before";
            }
            last = task;
        }
        if (fingers() % 4 == 0)
            home.game->Frames().Drag({x(fingers), y(fingers)}, {x(fingers), y(fingers)}, 4);
        else
            home.game->Frames().Tap(x(fingers), y(fingers));
        ASSERT_FALSE(home.AskedForSettings()) << "gesture " << gesture << " passed the gate";
        // Showing is tested first, as this gesture may have closed the gate. The count is of
        // gestures that end with progress on the gate, so a right key whose progress lasts for
        // three gestures adds three.
        if (home.game->Showing(kGate) && home.Gate()->Progress() > 0) ++luckyTaps;
    }
    EXPECT_GT(showings, 100) << "wrong keys close the gate, and it comes back with a new task";
    EXPECT_GT(luckyTaps, 0) << "the taps reach the keys: some even hit a right one";
}

TEST(ParentGateFlow, WithTheLockOffTheSettingsOpenAtOnceAndTheChoiceLastsToTheNextStart) {
    // Lives outside the block, because the bytes have to outlive the first game, which is
    // destroyed before the second one starts.
    std::string savedSettings;
    {
        HomeGame home;
        ASSERT_TRUE(ConfigManager::Current().systemSetting);
        EXPECT_TRUE(ConfigManager::Current().systemSetting->childLock) << "the lock is on until a parent turns it off";
        // What the profile's switch does once a grown-up turned the lock off.
        ConfigManager::Current().systemSetting->childLock = false;
        SaveLoadManager::Save(*ConfigManager::Current().systemSetting, SystemSetting::File, SaveLoadManager::kFolder);
        std::ifstream in(home.game->SaveFile(SystemSetting::File), std::ios::binary);
        savedSettings.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(savedSettings.empty());
    // The callback overwrites the settings file that HomeGame has just written with the lock at
    // its default. The temporary stream closes at the end of the statement, so the bytes are out
    // before the boot goes on.
    HomeGame restarted("English", [&] {
        std::ofstream(SaveLoadManager::FilePath(SystemSetting::File, SaveLoadManager::kFolder), std::ios::binary)
            << savedSettings;
    });
    ASSERT_TRUE(ConfigManager::Current().systemSetting);
    EXPECT_FALSE(ConfigManager::Current().systemSetting->childLock);
    restarted.TapSettings();
    EXPECT_TRUE(restarted.AskedForSettings()) << "no gate with the lock off";
    EXPECT_FALSE(restarted.game->Showing(kGate));
}

TEST(ParentGateFlow, AFirstStartIsLockedAndSavesTheLockOn) {
    GameHarness game;
    ASSERT_TRUE(game.StepUntilShowing("UIGender"));
    ASSERT_TRUE(game.TapWidget("UIGender", "btn_boy"));
    ASSERT_TRUE(game.StepUntilShowing("UIAge"));
    ASSERT_TRUE(game.TapWidget("UIAge", "btn_age1/BoneFollower/btn"));
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    // Reads the file, not the live record: the lock has to be on disk already, though no one has
    // touched a setting.
    const auto saved = SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->childLock);
    game.Frames().StepFrames(2);
    ASSERT_TRUE(game.TapWidget("UIHome", kSettingsButton));
    game.Frames().StepFrames(20);
    EXPECT_TRUE(game.Showing(kGate));
}

}  // namespace
}  // namespace qv::test
