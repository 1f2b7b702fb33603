// The screens around a free game, in the real game booted headless: from the home screen into
// the game and its panel, restart and back home; and the result screen of a free game, again and
// home. The result is left in the cache here as the free mode leaves it when the tower falls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "net/LoopbackServer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"
#include "ui/PanelMsg.h"
#include "ui/UIPanel.h"

#include <cstdlib>
#include <fstream>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHud = "UIGamePortrait";
constexpr const char* kResult = "UIFreeResult";

/// A returning player booted to the home screen, the game's messages recorded from the start.
class FreeGameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // These screens are about the notice part: the ranking is made unreachable.
        setenv("QUORVEL_RANK_URL", ("http://127.0.0.1:" + std::to_string(ClosedPort())).c_str(), 1);
        GameBootOptions options;
        options.beforeBoot = [this](const fs::path&) {
            SaveReturningPlayer(Gender::Boy);
            log = std::make_unique<MessageLog>(std::vector<std::string>{Global::Game_Run, Global::Game_Over,
                                                                        GameField::Restart});
        };
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    }

    /// Taps free play and waits for the game panel.
    void PlayFree() {
        ASSERT_TRUE(game->TapWidget("UIHome", "btn_freemode/btn"));
        ASSERT_TRUE(game->StepUntilShowing(kHud));
        game->Frames().StepFrames(2);
    }
    /// What the free mode does when the tower falls: it leaves the result and opens the result.
    void EndGameWith(const LeaderParameters& result) {
        ConfigManager::Current().Set(GameField::OverParameters, std::make_shared<LeaderParameters>(result));
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kResult, "UIFreeResult"));
        ASSERT_TRUE(game->StepUntilShowing(kResult));
        game->Frames().StepFrames(2);
    }
    void TearDown() override { unsetenv("QUORVEL_RANK_URL"); }
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& entry : log->Entries()) count += entry.name == name;
        return count;
    }

    /// With the variable `name` set to a file, writes what the player sees there, once the
    /// screen has settled.
    void ShotIfAsked(const char* name) {
        if (!std::getenv(name)) return;
        game->Frames().StepFrames(29);
        WriteScreenIfAsked(*game, name);
    }

    LogCapture logs;
    std::unique_ptr<MessageLog> log;
    std::unique_ptr<GameHarness> game;
};

TEST_F(FreeGameScreens, FromHomeIntoTheGameRestartAndBackHome) {
    PlayFree();
    EXPECT_FALSE(game->Showing("UIHome"));
    EXPECT_FALSE(game->Showing("UILoadGame"));
    EXPECT_EQ(log->IndexOf(Global::Game_Run, "FreePortraitGame"), 0);
    EXPECT_FALSE(game->Find(kHud, "Image")->ActiveInHierarchy()) << "no block counter in a free game";
    EXPECT_FALSE(game->Find(kHud, "btn_tip")->ActiveInHierarchy()) << "no building to look at";
    Node* field = game->Frames().GetScene().Find("FreePortraitGame");
    ASSERT_TRUE(field) << "the free field runs under the panel";

    ASSERT_TRUE(game->TapWidget(kHud, "btn_refresh"));
    game->Frames().StepFrames(2);
    EXPECT_EQ(Count(GameField::Restart), 1);
    EXPECT_TRUE(game->Showing(kHud)) << "restarting keeps the game going";

    ASSERT_TRUE(game->TapWidget(kHud, "btn_back"));
    ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    EXPECT_EQ(Count(Global::Game_Over), 1);
    EXPECT_FALSE(game->Showing(kHud));
    EXPECT_FALSE(field->ActiveInHierarchy()) << "the free field is put away";
    EXPECT_EQ(logs.Count("---Execute---="), 0);
}

TEST_F(FreeGameScreens, TheResultShowsTheFiguresAndAgainPlaysOn) {
    PlayFree();
    LeaderParameters result;
    result.num = 12;
    result.time = 83;
    result.high = 3.47f;
    result.sex = "Boy";
    EndGameWith(result);
    WriteScreenIfAsked(*game, "QUORVEL_SHOT_RESULT_COUNTING");  // a few frames into the count
    game->Frames().StepFrames(60);  // the figures count in

    EXPECT_TRUE(game->Showing(kHud)) << "the result lies over the game";
    EXPECT_EQ(game->TextOf(kResult, "ts_part/Title/hight/Text"), "3.47m");
    EXPECT_EQ(game->TextOf(kResult, "ts_part/Me/blocks"), "12");
    EXPECT_EQ(game->TextOf(kResult, "ts_part/Me/time"), "83s");
    EXPECT_EQ(game->TextOf(kResult, "ts_part/Me/height"), "3.47m");
    EXPECT_FALSE(game->Find(kResult, "ts_part/Me/heightTile")->ActiveInHierarchy())
        << "the height is the headline; the tiles show blocks and time";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ShotIfAsked("QUORVEL_SHOT_RESULT");

    ASSERT_TRUE(game->TapWidget(kResult, "ts_part/btn_cancel"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kResult));
    EXPECT_TRUE(game->Showing(kHud));
    EXPECT_EQ(Count(GameField::Restart), 1);
    EXPECT_EQ(Count(Global::Game_Over), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    // The panel's own buttons work again once the result has gone.
    ASSERT_TRUE(game->TapWidget(kHud, "btn_refresh"));
    game->Frames().StepFrames(2);
    EXPECT_EQ(Count(GameField::Restart), 2);
}

TEST_F(FreeGameScreens, FromTheResultHomeEndsTheGame) {
    PlayFree();
    EndGameWith(LeaderParameters{});
    ASSERT_TRUE(game->TapWidget(kResult, "ts_part/btn_home"));
    ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kResult));
    EXPECT_FALSE(game->Showing(kHud));
    EXPECT_EQ(Count(Global::Game_Over), 1);
    EXPECT_EQ(Count(GameField::Restart), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // A second game opens the same panel again, ready to play.
    PlayFree();
    EXPECT_TRUE(game->Find(kHud, "btn_back")->ActiveInHierarchy());
    EXPECT_EQ(logs.Count("---Execute---="), 0);
}

TEST_F(FreeGameScreens, OnThisDeviceTheRankingShowsTheGame) {
    unsetenv("QUORVEL_RANK_URL");  // no ranking address: ranked in-process
    PlayFree();
    LeaderParameters result;
    result.num = 12;
    result.time = 83;
    result.high = 3.47f;
    result.sex = "Boy";
    EndGameWith(result);
    ASSERT_TRUE(WaitReal([&] {
        game->Frames().StepFrames(1);
        return game->Showing(kResult) && game->Panel(kResult)->GetNode()->Find("phb_part")->ActiveSelf();
    }));
    // A reply that comes while the figures count in has its headline count in with them, to the
    // reply's own figure.
    game->Frames().StepFrames(60);
    EXPECT_EQ(game->TextOf(kResult, "phb_part/Title/hight/Text"), "3.47m");
    EXPECT_EQ(game->TextOf(kResult, "phb_part/Me/id"), "1");
    EXPECT_EQ(game->TextOf(kResult, "phb_part/Me/time"), "83s");
    EXPECT_EQ(game->TextOf(kResult, "phb_part/Num1/height"), "3.47m");
    ShotIfAsked("QUORVEL_SHOT");
    ASSERT_TRUE(game->TapWidget(kResult, "phb_part/btn_home"));
    game->Frames().StepFrames(2);
    EXPECT_TRUE(game->Showing("UIHome"));
}

}  // namespace
}  // namespace qv::test
