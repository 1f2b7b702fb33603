// The offline advert service and the game's answers to it: every flow with its callbacks in the
// order a real service sends them, first on the service alone, then through the real screens
// (the home screen's request, the map's interstitial, the rewarded video's picture in a level).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdvertSettings.h"
#include "ads/MintegralHelper.h"
#include "ads/RewardedVideo.h"
#include "core/hub/Define.h"
#include "data/SaveLoadManager.h"
#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIMap.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// In the form Init accepts: 32 lower-case hex digits. The same key in upper case is refused in a
// test below.
constexpr const char* kKey = "e1b95d0a37c2f48b6d0e93a1c5f72b84";
constexpr const char* kInterstitial = "010631";
constexpr const char* kRewarded = "634967";

/// Every callback of the service as one line, "<event> <argument>", in arrival order.
class AdvertEvents {
public:
    // The listeners hold `this` and nothing here removes them, so a recorder has to stay alive for
    // as long as the service may still fire its events.
    AdvertEvents() {
        auto& i = AdvertSdk::Interstitial();
        Hook(i.onLoadSuccess, "i.loadSuccess");
        Hook(i.onLoaded, "i.loaded");
        Hook(i.onFailed, "i.failed");
        Hook(i.onShown, "i.shown");
        Hook(i.onShownFailed, "i.shownFailed");
        Hook(i.onClicked, "i.clicked");
        Hook(i.onDismissed, "i.dismissed");
        Hook(i.onPlayCompleted, "i.playCompleted");
        Hook(i.onEndCardShown, "i.endCard");
        auto& r = AdvertSdk::Rewarded();
        Hook(r.onLoadSuccess, "r.loadSuccess");
        Hook(r.onLoaded, "r.loaded");
        Hook(r.onFailed, "r.failed");
        Hook(r.onShownFailed, "r.shownFailed");
        Hook(r.onClicked, "r.clicked");
        Hook(r.onPlayCompleted, "r.playCompleted");
        Hook(r.onEndCardShown, "r.endCard");
        // These two events do not carry a unit id, so they cannot go through Hook. The line for
        // "r.shown" therefore has no argument, and the closing line tells whether the reward was
        // earned.
        r.onShown.AddListener([this] { lines.push_back("r.shown"); });
        r.onClosed.AddListener([this](const MTGRewardData& d) {
            lines.push_back(std::string("r.closed ") + (d.converted ? "converted" : "not converted"));
        });
    }
    std::vector<std::string> lines;

private:
    void Hook(UiEvent<const std::string&>& event, std::string name) {
        // The name is captured by value because the parameter is gone once Hook returns, long
        // before the event fires.
        event.AddListener([this, name](const std::string& arg) { lines.push_back(name + " " + arg); });
    }
};

using Lines = std::vector<std::string>;

/// The service alone (no scene: the test steps its clock).
class AdvertService : public ::testing::Test {
protected:
    // The reset comes first, so the new recorder is hooked to a service in its starting state.
    // Preloading is off so that the exact event lists below hold just what a test requested
    // itself.
    void SetUp() override {
        AdvertSdk::Reset();
        AdvertOptions options;
        options.preloadRewarded = false;
        AdvertSdk::SetOptions(options);
        events = std::make_unique<AdvertEvents>();
    }
    // Runs before the fixture's members are destroyed, so the service is reset while the recorder
    // still exists.
    void TearDown() override { AdvertSdk::Reset(); }
    // Kept apart from SetUp so that tests can also use a service that was never started. Units are
    // prepared after Init; a request for a unit that was not prepared fails.
    static void Start() {
        AdvertSdk::SetConsentStatus(1);
        AdvertSdk::Init("789120", kKey);
        AdvertSdk::LoadInterstitialVideoPluginsForAdUnits({{kInterstitial}});
        AdvertSdk::LoadRewardedVideoPluginsForAdUnits({kRewarded});
    }
    std::unique_ptr<AdvertEvents> events;
};

// Walks one advert through its whole life on a clock that moves only through Step. The card is
// refused a close at 0 seconds, offers its button at 3, and has played out by 6.
TEST_F(AdvertService, AnInterstitialLoadsPlaysToItsEndAndIsDismissedInOrder) {
    Start();
    AdvertSdk::RequestInterstitialVideoAd(kInterstitial);
    EXPECT_TRUE(events->lines.empty()) << "loading takes a moment";
    AdvertSdk::Step(1.0f);
    AdvertSdk::ShowInterstitialVideoAd(kInterstitial);
    EXPECT_TRUE(AdvertSdk::CardShowing());
    EXPECT_FALSE(AdvertSdk::CloseCard()) << "no close button in the first seconds";
    AdvertSdk::Step(3.0f);
    EXPECT_TRUE(AdvertSdk::CloseButtonShowing());
    AdvertSdk::Step(3.0f);
    // Clicked after the video has ended, which is why "i.clicked" stands behind "i.endCard" in the
    // expected list. The click leaves the card open; CloseCard is still needed.
    AdvertSdk::ClickCard();
    EXPECT_TRUE(AdvertSdk::CloseCard());
    EXPECT_FALSE(AdvertSdk::CardShowing());
    EXPECT_EQ(events->lines, (Lines{"i.loadSuccess 010631", "i.loaded 010631", "i.shown 010631", "i.playCompleted 010631",
                                    "i.endCard 010631", "i.clicked 010631", "i.dismissed 010631"}));
    AdvertSdk::ShowInterstitialVideoAd(kInterstitial);
    EXPECT_EQ(events->lines.back(), "i.shownFailed 010631") << "a shown advert is gone until the next load";
}

// Each row breaks one condition of a successful load: a started service, a prepared unit, an
// advert to fill it. The other two are left in order where they can be, so the reason given
// belongs to that one condition.
TEST_F(AdvertService, LoadsThatCannotSucceedFailWithTheReason) {
    struct Case {
        const char* name;
        bool start;
        std::string unit;
        bool fill;
        std::string expected;
    };
    const Case cases[] = {
        {"not started", false, kInterstitial, true, "i.failed the advert service has not been started"},
        {"unknown unit", true, "999", true, "i.failed unit 999 was not prepared"},
        {"no advert to show", true, kInterstitial, false, "i.failed no advert to fill unit 010631"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each row a fresh service and an empty recorder; otherwise the
        // lines of earlier rows would add up.
        SetUp();
        // Starts from the options SetUp stored, so preloading stays off and `fill` alone changes.
        AdvertOptions options = AdvertSdk::Options();
        options.fill = c.fill;
        AdvertSdk::SetOptions(options);
        if (c.start) Start();
        AdvertSdk::RequestInterstitialVideoAd(c.unit);
        AdvertSdk::Step(2.0f);
        // Compares the whole list, so a second failure or a stray load event would also fail the
        // test.
        EXPECT_EQ(events->lines, Lines{c.expected});
        // Showing after a failed load must not open a card. The events of this call are not
        // compared.
        AdvertSdk::ShowInterstitialVideoAd(c.unit);
        EXPECT_FALSE(AdvertSdk::CardShowing());
    }
}

TEST_F(AdvertService, StartRefusesAnEmptyIdOrAKeyThatIsNot32HexDigits) {
    // One fault at a time: an empty id, a key of the right length in upper case, and a key of 8
    // digits.
    EXPECT_THROW(AdvertSdk::Init("", kKey), std::invalid_argument);
    EXPECT_THROW(AdvertSdk::Init("789120", "E1AB1C45AF804DDB0BAE18DC9B2D7194"), std::invalid_argument);
    EXPECT_THROW(AdvertSdk::Init("789120", "e1b95d0a"), std::invalid_argument);
    // A refused Init leaves the service stopped, and a later call with good values still starts
    // it.
    EXPECT_FALSE(AdvertSdk::Started());
    AdvertSdk::Init("789120", kKey);
    EXPECT_TRUE(AdvertSdk::Started());
    for (const auto& call : AdvertSdk::Calls()) EXPECT_EQ(call.find(kKey), std::string::npos) << "the key is never logged";
}

TEST_F(AdvertService, ARewardedVideoWatchedToTheEndGrantsTheRewardOnce) {
    Start();
    int rewards = 0;
    // Must exist before the request: it listens for the loaded event and shows the video itself.
    // This test never asks for a show.
    RewardedVideo reaction([&] { ++rewards; });
    AdvertSdk::RequestRewardedVideo(kRewarded);
    AdvertSdk::Step(1.0f);
    EXPECT_TRUE(AdvertSdk::CardShowing()) << "the loaded video is shown at once";
    // Six seconds take the video past its end, so closing now counts as watched.
    AdvertSdk::Step(6.0f);
    EXPECT_TRUE(AdvertSdk::CloseCard());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(events->lines, (Lines{"r.loadSuccess 634967", "r.loaded 634967", "r.shown", "r.playCompleted 634967",
                                    "r.endCard 634967", "r.closed converted"}));
    // The unit id is also passed as the reward and as the user, hence the same number three times.
    EXPECT_NE(std::find(AdvertSdk::Calls().begin(), AdvertSdk::Calls().end(), "ShowRewarded 634967 reward 634967 user 634967"),
              AdvertSdk::Calls().end());
}

// The counterpart of the test above: the same steps with less watching time. The close is
// accepted, but the closing event says "not converted" and the reward callback stays silent.
TEST_F(AdvertService, ARewardedVideoClosedEarlyGrantsNothing) {
    Start();
    int rewards = 0;
    RewardedVideo reaction([&] { ++rewards; });
    AdvertSdk::RequestRewardedVideo(kRewarded);
    AdvertSdk::Step(1.0f);
    // 3.5 seconds lie between the close button's appearance at 3 and the end of the video. A
    // shorter step would make CloseCard fail, a longer one could earn the reward.
    AdvertSdk::Step(3.5f);
    EXPECT_TRUE(AdvertSdk::CloseCard());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(events->lines, (Lines{"r.loadSuccess 634967", "r.loaded 634967", "r.shown", "r.closed not converted"}));
}

TEST_F(AdvertService, ALoadedEventOfAUnitThatIsNotReadyShowsNothing) {
    Start();
    RewardedVideo reaction([] {});
    // Fires the event by hand without any request, so the unit has nothing loaded. The reaction
    // has to check readiness instead of relying on the event.
    AdvertSdk::Rewarded().onLoaded.Invoke(kRewarded);
    EXPECT_FALSE(AdvertSdk::CardShowing());
    // rfind with position 0 matches at the start of the line alone, so this proves that no show
    // was even attempted, not just that no card came up.
    for (const auto& call : AdvertSdk::Calls()) EXPECT_EQ(call.rfind("ShowRewarded", 0), std::string::npos);
}

// ---- through the real screens -----------------------------------------------------------------

class AdvertScreens : public ::testing::Test {
protected:
    // Boots the game with adverts on or off and waits for the home screen. Text in
    // `advertSettings` is written as the settings file before the boot, whatever its content, so
    // tests can pass broken JSON. An empty text writes no file.
    void Boot(bool adverts, std::string advertSettings = {}) {
        GameBootOptions options;
        options.beforeBoot = [advertSettings](const fs::path& dataDir) {
            if (!advertSettings.empty()) std::ofstream(dataDir / AdvertSettings::kFile) << advertSettings;
            SaveReturningPlayer();
            GameData progress;
            // Three stars on the first building give the map and level screens existing progress
            // to open from.
            StarData first(BuiltLevelId(1));
            first.star = 3;
            progress.levels.Add(first);
            SaveLoadManager::Save(progress, GameData::File, SaveLoadManager::kFolder);
        };
        game = std::make_unique<GameHarness>(options);
        Define::ShowOtherAD = adverts;  // after the boot's reset, before the first frame
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    }
    /// Taps the card's close button where the player sees it.
    bool TapClose() {
        // Taps at the button's place on the screen instead of calling CloseCard, so the input path
        // is tested as well. False means there was no visible button; true means the tap was sent.
        // Callers step a few frames before they check that the card is gone.
        Scene& scene = game->Frames().GetScene();
        Node* card = scene.Find("AdvertCard");
        Node* close = card ? card->Find("Card/Close") : nullptr;
        if (!close || !close->ActiveInHierarchy()) return false;
        game->Frames().Tap(close->GetComponent<RectTransform>()->ScreenRect().Center());
        return true;
    }
    std::unique_ptr<GameHarness> game;
};

TEST_F(AdvertScreens, WithAdvertsOffTheScreensNeverCallTheService) {
    Boot(false);
    ASSERT_TRUE(game->TapWidget("UIHome", "Top/btns/btn_map"));
    ASSERT_TRUE(game->StepUntilShowing("UIMap"));
    ASSERT_TRUE(game->TapWidget("UIMap", "Map0/Item1"));
    ASSERT_TRUE(game->StepUntilShowing("UIBuildInfo"));
    // Leaving the app and coming back must not wake the service either. The frames that follow
    // give a delayed call time to appear.
    game->Frames().GetScene().BroadcastApplicationPause(true);
    game->Frames().GetScene().BroadcastApplicationPause(false);
    game->Frames().StepFrames(120);
    // An empty call list is stricter than a missing card: not even consent or the start may have
    // been sent.
    EXPECT_TRUE(AdvertSdk::Calls().empty());
    EXPECT_FALSE(AdvertSdk::CardShowing());
}

// The settings hold two faults with different outcomes: the bad key stops the service from
// starting, while the text given for `closeSeconds` is passed over and the number 3 stays.
TEST_F(AdvertScreens, AnAccountThatCannotStartTheServiceIsLoggedAndShowsNothing) {
    // Created before the boot, because the message is written while the game starts.
    LogCapture log;
    Boot(true, R"({"appKey": "not-a-key", "closeSeconds": "soon"})");
    game->Frames().StepFrames(90);
    // Exactly one: the failure must be neither silent nor repeated during the 90 frames.
    EXPECT_EQ(log.Count("MintegralHelper.Start() appKey"), 1);
    ASSERT_TRUE(MintegralHelper::HasInstance());
    EXPECT_FALSE(MintegralHelper::Instance()->initsuccess);
    EXPECT_EQ(AdvertSdk::Options().closeSeconds, 3.0f) << "a value of the wrong kind keeps the shipped one";
    // Pausing and resuming after the failed start must not bring up a card.
    game->Frames().GetScene().BroadcastApplicationPause(true);
    game->Frames().GetScene().BroadcastApplicationPause(false);
    game->Frames().StepFrames(120);
    EXPECT_FALSE(AdvertSdk::CardShowing());
    EXPECT_TRUE(game->Showing("UIHome")) << "the game goes on";
}

// Text that cannot be parsed at all costs one log entry. The successful start shows that the game
// then has a usable account without the file.
TEST_F(AdvertScreens, BrokenAdvertSettingsAreLoggedAndTheShippedAccountIsUsed) {
    LogCapture log;
    Boot(true, "{ not json");
    EXPECT_EQ(log.Count("AdvertSettings.Load"), 1);
    EXPECT_TRUE(MintegralHelper::Instance()->initsuccess);
}

TEST_F(AdvertScreens, WithAdvertsOnHomeLoadsAnInterstitialAndTheMapShowsItsCard) {
    Boot(true);
    // Hooked after the boot, so events fired earlier are absent. The order checks at the end need
    // just those from the card's showing onwards.
    AdvertEvents events;
    // Compares the opening calls alone, since others may follow. The min keeps the range inside a
    // log shorter than five, which then fails the comparison instead of reading past the end.
    const Lines startCalls(AdvertSdk::Calls().begin(), AdvertSdk::Calls().begin() + std::min<size_t>(5, AdvertSdk::Calls().size()));
    EXPECT_EQ(startCalls, (Lines{"SetConsentStatus 1", "Init 789120", "PrepareRewarded 634967", "PrepareInterstitial 010631",
                                 "RequestInterstitial 010631"}));
    // Gives the requested interstitial time to load; the helper's flag below confirms that it did.
    game->Frames().StepFrames(90);
    ASSERT_TRUE(MintegralHelper::HasInstance());
    EXPECT_TRUE(MintegralHelper::Instance()->initsuccess);
    EXPECT_TRUE(MintegralHelper::Instance()->interstitialVideo);

    ASSERT_TRUE(game->TapWidget("UIHome", "Top/btns/btn_map"));
    ASSERT_TRUE(game->StepUntilShowing("UIMap"));
    // This one tap brings up the advert card and opens the building's panel, which is still there
    // once the card has gone.
    ASSERT_TRUE(game->TapWidget("UIMap", "Map0/Item1"));
    game->Frames().StepFrames(2);
    ASSERT_TRUE(AdvertSdk::CardShowing());
    EXPECT_FALSE(TapClose()) << "the close button waits a few seconds";
    // A tap on the map's arrow under the dimmed screen stays on the card: the page stays.
    auto* map = dynamic_cast<UIMap*>(game->Panel("UIMap"));
    ASSERT_TRUE(map);
    // Remembered so that the same arrow can be tried twice: under the card it must change nothing,
    // afterwards it must turn the page.
    const int page = map->curret;
    // TapWidget succeeds here although the page must not move. The comparison of pages tells who
    // received the tap.
    ASSERT_TRUE(game->TapWidget("UIMap", "btn_right"));
    game->Frames().StepFrames(30);
    EXPECT_EQ(map->curret, page);
    // Long enough for the video to end as well as for the button to appear, so that
    // "i.playCompleted" comes before the dismissal.
    game->Frames().StepFrames(60 * 7);
    ASSERT_TRUE(TapClose());
    game->Frames().StepFrames(2);
    EXPECT_FALSE(AdvertSdk::CardShowing());
    // The card's node must have left the scene; a hidden one would still be found.
    EXPECT_EQ(game->Frames().GetScene().Find("AdvertCard"), nullptr);
    // The building's panel opened earlier has to be closed before the map's arrow can be used
    // again.
    ASSERT_TRUE(game->TapWidget("UIBuildInfo", "btn_back"));
    game->Frames().StepFrames(30);
    ASSERT_TRUE(game->TapWidget("UIMap", "btn_right"));
    game->Frames().StepFrames(30);
    EXPECT_NE(map->curret, page) << "with the card gone the arrow turns the page";
    // Position of a line in the recorded list, or the list's size when it is missing. The last of
    // the three checks proves that the dismissal was recorded, and through the chain of < the
    // other two as well: with 6 lines a missing dismissal gives 6 < 6, which fails.
    const auto at = [&](const std::string& line) { return std::find(events.lines.begin(), events.lines.end(), line) - events.lines.begin(); };
    EXPECT_LT(at("i.shown 010631"), at("i.playCompleted 010631"));
    EXPECT_LT(at("i.playCompleted 010631"), at("i.dismissed 010631"));
    EXPECT_LT(at("i.dismissed 010631"), static_cast<long>(events.lines.size()));
}

// Creates no RewardedVideo of its own, so the reward has to reach the picture through the running
// game. The same level sees both outcomes in turn, the early close first, so that a picture opened
// by mistake would be noticed.
TEST_F(AdvertScreens, ARewardedVideoWatchedInALevelOpensTheBuildingsPicture) {
    Boot(true);
    game->Frames().StepFrames(90);  // the preloaded rewarded video arrives while no game runs
    ASSERT_TRUE(game->TapWidget("UIHome", "btn_levelmode/btn"));
    ASSERT_TRUE(game->StepUntilShowing("UILevel"));
    ASSERT_TRUE(game->TapWidget("UILevel", "Scroll View/Viewport/Content/" + BuiltLevelId(2) + "/ItemBg"));
    ASSERT_TRUE(game->StepUntilShowing("UIStartPortrait"));
    ASSERT_TRUE(game->TapWidget("UIStartPortrait", "btn_start"));
    ASSERT_TRUE(game->StepUntilShowing("UIGamePortrait"));
    // The node is looked up once and must start hidden; otherwise the checks below would prove
    // nothing.
    Node* tips = game->Find("UIGamePortrait", "Tips");
    ASSERT_TRUE(tips);
    EXPECT_FALSE(tips->ActiveInHierarchy());

    // Closed early: no picture.
    AdvertSdk::RequestRewardedVideo(kRewarded);
    // 300 frames cover the loading and the wait for the close button but stop short of the video's
    // end. The second round runs 480 frames to get past it.
    game->Frames().StepFrames(60 * 5);
    ASSERT_TRUE(AdvertSdk::CardShowing());
    ASSERT_TRUE(TapClose());
    // The tap needs frames to be handled before its effect can be checked.
    game->Frames().StepFrames(2);
    EXPECT_FALSE(tips->ActiveInHierarchy());

    // Watched to the end: the picture of the building opens as the reward.
    AdvertSdk::RequestRewardedVideo(kRewarded);
    game->Frames().StepFrames(60 * 8);
    ASSERT_TRUE(AdvertSdk::CardShowing());
    ASSERT_TRUE(TapClose());
    game->Frames().StepFrames(2);
    EXPECT_TRUE(tips->ActiveInHierarchy());
}

}  // namespace
}  // namespace qv::test
