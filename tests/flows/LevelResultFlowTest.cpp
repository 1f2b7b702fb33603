// The end of a level game, in the real game booted headless: a level is started from its start
// dialog, then the result is left in the cache and its popup opened as the level field does when
// the judging is done. The popup's figures, ribbons, stars and picture in both languages; the
// stars kept in the saved game data (never lowered) and the home counters; its ways on (next,
// next after the last level, retry, the level list, the map); the game panel's back button in a
// level game; and the continue dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "flows/FlowSupport.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "game/levels/OverParameters.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiImage.h"
#include "screens/UILevelResult.h"
#include "screens/UIMap.h"
#include "share/ShareParameters.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHud = "UIGamePortrait";
constexpr const char* kResult = "UIPortraitResult";

/// A picture of the given pixel size, as the level field captures the tower.
std::shared_ptr<Sprite> Picture(int w, int h) {
    return Sprite::Create(Texture::FromImage(Image(w, h), "capture"), "capture");
}

/// How often the design event "level_complete" was recorded with level number `index`.
int LevelCompleteEvents(int index) {
    int count = 0;
    for (const auto& e : Analytics::Recorded())
        count += e.kind == AnalyticsEvent::Kind::Design && e.name == "level_complete" && e.value == index;
    return count;
}

OverParameters Result(const std::string& id, int index, int stars, std::shared_ptr<Sprite> picture = nullptr) {
    return OverParameters(id, index, stars > 0, stars, std::move(picture), 12.345f, 7, 0.5f);
}

/// A returning player booted to the home screen, with the given game data file when not empty.
class LevelResultFlow : public ::testing::Test {
protected:
    void Boot(const std::string& savedGameData = {}) {
        log.reset();
        game.reset();
        GameBootOptions options;
        options.beforeBoot = [this, savedGameData](const fs::path&) {
            SaveReturningPlayer();
            if (!savedGameData.empty()) {
                const fs::path file = SaveLoadManager::FilePath(GameData::File, SaveLoadManager::kFolder);
                fs::create_directories(file.parent_path());
                std::ofstream(file, std::ios::binary) << savedGameData;
            }
            log = std::make_unique<MessageLog>(std::vector<std::string>{
                Global::Open_UIPanel, Global::Colse_UIPanel, Global::Game_Run, Global::Game_Over, GameField::Restart,
                Global::Sound_Sfx});
        };
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    }
    void TearDown() override { Time::SetTimeScale(1); }

    LevelManager& Levels() const { return *Singleton<Facade>::Current().GetManager<LevelManager>(); }

    /// Starts level `index` as the level list and the start dialog do, and waits for the game.
    void PlayLevel(int index) {
        auto launch = std::make_shared<LaunchParameters>();
        launch->index = index;
        launch->id = Levels()[index];
        Levels().GetLevelInfo(index, [&](std::shared_ptr<const LevelInfo> info) { launch->level = info; });
        ASSERT_TRUE(launch->level) << index;
        ConfigManager::Current().Set(GameField::LevelParameters, launch);
        // The level list takes the home screen's place, and the start dialog opens over it.
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string("UIHome"));
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel,
                                                 PanelMsg("Panel", "UIStartPortrait", "UIStart"));
        ASSERT_TRUE(game->StepUntilShowing("UIStartPortrait"));
        game->Frames().StepFrames(2);
        ASSERT_TRUE(game->TapWidget("UIStartPortrait", "btn_start"));
        ASSERT_TRUE(game->StepUntilShowing(kHud));
        game->Frames().StepFrames(2);
    }
    /// What the level field does once the level is judged.
    void EndLevelWith(const OverParameters& result) {
        ConfigManager::Current().Set(GameField::OverParameters, std::make_shared<OverParameters>(result));
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kResult, "UILevelResult"));
        ASSERT_TRUE(game->StepUntilShowing(kResult));
        game->Frames().StepFrames(2);
    }
    void ClearLog() { log->Clear(); }
    int Count(const std::string& name, const std::string& body = {}) const {
        int count = 0;
        for (const auto& entry : log->Entries()) count += entry.name == name && (body.empty() || entry.body == body);
        return count;
    }
    bool Shown(const std::string& path) const {
        Node* node = game->Find(kResult, path);
        return node && node->ActiveInHierarchy();
    }
    std::string SpriteAt(const std::string& path) const {
        return game->Find(kResult, path)->GetComponent<UiImage>()->SpriteName();
    }
    int SavedStars(const std::string& id) const {
        auto saved = SaveLoadManager::LoadAs<GameData>(GameData::File, SaveLoadManager::kFolder);
        if (!saved) return -1;
        for (const auto& level : saved->levels)
            if (level.id == id) return level.star;
        return 0;
    }

    /// Leaves the result by `button`, then goes home as the list and the map lead there, and
    /// checks the home screen's star and building counters.
    void ExpectHomeCounts(const char* button, int stars, int buildings) {
        ASSERT_TRUE(game->TapWidget(kResult, button));
        game->Frames().StepFrames(2);
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIHome", "UIHome"));
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
        EXPECT_EQ(game->TextOf("UIHome", "Top/Items/star/Text"), std::to_string(stars));
        EXPECT_EQ(game->TextOf("UIHome", "Top/Items/build/Text"), std::to_string(buildings));
    }

    LogCapture logs;
    std::unique_ptr<MessageLog> log;
    std::unique_ptr<GameHarness> game;
};

TEST_F(LevelResultFlow, TheResultShowsItsFiguresRibbonStarsAndPictureInBothLanguages) {
    struct Case {
        const char* language;
        int stars;
        const char* ribbon;
        const char* otherRibbon;
        const char* title;
        const char* sound;
        int pictureWidth;
        int pictureHeight;
        float scale;  ///< inside the frame's 600 x 450 units: tall pictures 450 high, wide ones 600 wide
    };
    const Case cases[] = {
        {"English", 3, "title_bg_success", "title_bg_fail", "English_success", "win", 270, 480, 450.0f / 480},
        {"Chinese", 2, "title_bg_success", "title_bg_fail", "Chinese_success", "win", 800, 400, 600.0f / 800},
        {"English", 0, "title_bg_fail", "title_bg_success", "English_fail", "lose", 300, 300, 450.0f / 300},
        {"English", 1, "title_bg_success", "title_bg_fail", "English_success", "win", 540, 500, 450.0f / 500},
        {"Chinese", 0, "title_bg_fail", "title_bg_success", "Chinese_fail", "lose", 540, 960, 450.0f / 960},
    };
    Boot();
    PlayLevel(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.stars));
        ASSERT_TRUE(LocalizationManager::Current().SetCurrentLanguage(c.language));
        ClearLog();
        Time::SetTimeScale(2);
        auto picture = Picture(c.pictureWidth, c.pictureHeight);
        EndLevelWith(Result("great_wall", 1, c.stars, picture));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(game->Showing(kHud)) << "the result lies over the game";
        EXPECT_EQ(game->TextOf(kResult, "height"), "12.35 m");
        EXPECT_EQ(game->TextOf(kResult, "num"), "7 p");
        EXPECT_EQ(game->TextOf(kResult, "coverage"), "50.00 %");
        EXPECT_EQ(game->TextOf(kResult, "buildName"), LocalizationManager::Current().Get("great_wall"));
        EXPECT_NE(game->TextOf(kResult, "buildName"), "");
        EXPECT_TRUE(Shown(c.ribbon));
        EXPECT_FALSE(Shown(c.otherRibbon));
        EXPECT_EQ(SpriteAt(std::string(c.ribbon) + "/BoneFollower/Image"), c.title);
        const bool won = c.stars > 0;
        EXPECT_EQ(Shown("btn_next"), won);
        EXPECT_EQ(Shown("btn_map"), won);
        EXPECT_EQ(Shown("btn_home"), !won);
        EXPECT_TRUE(Shown("btn_cancel"));
        EXPECT_EQ(Shown("btn_share"), won) << "a built building can be shared";

        // The picture of what was built, at its own size and scaled to fit its frame.
        auto* icon = game->Find(kResult, "icon")->GetComponent<UiImage>();
        ASSERT_TRUE(icon->SpriteSize());
        EXPECT_EQ(icon->SpriteSize()->x, c.pictureWidth);
        EXPECT_EQ(icon->SpriteSize()->y, c.pictureHeight);
        EXPECT_FALSE(icon->SpriteMissing());
        EXPECT_FLOAT_EQ(icon->GetNode()->LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(icon->GetNode()->LocalScale().y, c.scale);

        // The share card will find the same building, picture and height.
        auto share = ConfigManager::Current().GetClassT<ShareParameters>(GameField::OverParameters);
        ASSERT_TRUE(share);
        EXPECT_EQ(share->id, "great_wall");
        EXPECT_EQ(share->sprite, picture);
        EXPECT_FLOAT_EQ(share->height, 12.345f);

        // One "get_star" per star as the stars land, and the won ones stay lit.
        game->Frames().StepFrames(120);
        EXPECT_EQ(Count(Global::Sound_Sfx, c.sound), 1);
        EXPECT_EQ(Count(Global::Sound_Sfx, "get_star"), c.stars);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown("Star/star" + std::to_string(i) + "/full"), i < c.stars) << "star " << i;
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string(kResult));
        game->Frames().StepFrames(1);
    }
    // Without a picture the frame stays empty rather than showing the last result's tower.
    EndLevelWith(Result("great_wall", 1, 1));
    EXPECT_FALSE(Shown("icon"));
    EXPECT_TRUE(Shown("frame"));
    EXPECT_EQ(logs.Count("---Execute---="), 0);
}

TEST_F(LevelResultFlow, StarsNeverGoDownAndTheHomeCountersShowTheNewTotals) {
    Boot();
    const std::string first = Levels()[1], second = Levels()[2];
    struct Play {
        int index;
        int stars;
        int savedFirst;
        int savedSecond;
    };
    const Play plays[] = {{1, 3, 3, 0}, {1, 2, 3, 0}, {1, 0, 3, 0}, {2, 2, 3, 2}, {2, 1, 3, 2}, {2, 3, 3, 3}};
    for (const auto& p : plays) {
        SCOPED_TRACE("level " + std::to_string(p.index) + " with " + std::to_string(p.stars));
        PlayLevel(p.index);
        EndLevelWith(Result(Levels()[p.index], p.index, p.stars));
        EXPECT_EQ(SavedStars(first), p.savedFirst);
        EXPECT_EQ(SavedStars(second), p.savedSecond);
        ExpectHomeCounts(p.stars > 0 ? "btn_map" : "btn_home", p.savedFirst + p.savedSecond,
                         (p.savedFirst == 3) + (p.savedSecond == 3));
    }

    // After the game starts again, the saved stars still are not lowered by a worse result.
    std::ifstream in(game->SaveFile(GameData::File), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(saved.empty());
    Boot(saved);
    EXPECT_EQ(game->TextOf("UIHome", "Top/Items/star/Text"), "6");
    PlayLevel(2);
    EndLevelWith(Result(second, 2, 1));
    EXPECT_EQ(SavedStars(second), 3);
    ExpectHomeCounts("btn_map", 6, 2);
}

TEST_F(LevelResultFlow, NextStartsTheNextLevelAndAfterTheLastOneOpensTheList) {
    Boot();
    PlayLevel(1);
    EndLevelWith(Result(Levels()[1], 1, 3));
    ClearLog();
    ASSERT_TRUE(game->TapWidget(kResult, "btn_next"));
    auto launch = ConfigManager::Current().GetClassT<LaunchParameters>(GameField::LevelParameters);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->index, 2);
    EXPECT_EQ(launch->id, Levels()[2]);
    ASSERT_TRUE(launch->level);
    EXPECT_EQ(launch->level->id, Levels()[2]);
    EXPECT_GE(log->IndexOf(Global::Open_UIPanel, "UILoadGame"), 0);
    EXPECT_LT(log->IndexOf(Global::Open_UIPanel, "UILoadGame"), log->IndexOf(Global::Game_Over));
    EXPECT_LT(log->IndexOf(Global::Game_Over), log->IndexOf(Global::Colse_UIPanel, kHud));
    EXPECT_LT(log->IndexOf(Global::Colse_UIPanel, kHud), log->IndexOf(Global::Game_Run, "LevelPortraitGame"));
    ASSERT_TRUE(game->StepUntilShowing(kHud)) << "the next level's game opens";
    EXPECT_FALSE(game->Showing(kResult));

    const int last = static_cast<int>(Levels().LevelCount());
    PlayLevel(last);
    EndLevelWith(Result(Levels()[last], last, 3));
    ClearLog();
    ASSERT_TRUE(game->TapWidget(kResult, "btn_next"));
    game->Frames().StepFrames(2);
    EXPECT_EQ(Count(Global::Open_UIPanel, "UILevel"), 1);
    EXPECT_EQ(Count(Global::Game_Over), 1);
    EXPECT_EQ(Count(Global::Game_Run), 0) << "there is no level after the last";
    EXPECT_FALSE(game->Showing(kResult));
    EXPECT_FALSE(game->Showing(kHud));
}

TEST_F(LevelResultFlow, RetryListAndMapLeadWhereTheySay) {
    Boot();
    const int index = 2;

    // Retry: the same level again, at the field's speed.
    PlayLevel(index);
    EndLevelWith(Result(Levels()[index], index, 1));
    EXPECT_EQ(LevelCompleteEvents(index), 1);
    const auto launch = ConfigManager::Current().GetClassT<LaunchParameters>(GameField::LevelParameters);
    ClearLog();
    ASSERT_TRUE(game->TapWidget(kResult, "btn_cancel"));
    game->Frames().StepFrames(2);
    EXPECT_FALSE(game->Showing(kResult));
    EXPECT_TRUE(game->Showing(kHud));
    EXPECT_EQ(Count(GameField::Restart), 1);
    EXPECT_EQ(Count(Global::Game_Over), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    EXPECT_EQ(ConfigManager::Current().GetClassT<LaunchParameters>(GameField::LevelParameters), launch);
    EXPECT_EQ(launch->index, index);
    EXPECT_EQ(LevelCompleteEvents(index), 2);

    // The level list, after a failure; the map, after a success, asked to show this level's page.
    struct Way {
        int stars;
        const char* button;
        const char* opens;
    };
    for (const Way& way : {Way{0, "btn_home", "UILevel"}, Way{3, "btn_map", "UIMap"}}) {
        SCOPED_TRACE(way.button);
        ConfigManager::Current().Set(GameField::OpenMap, std::any());
        EndLevelWith(Result(Levels()[index], index, way.stars));
        ClearLog();
        ASSERT_TRUE(game->TapWidget(kResult, way.button));
        game->Frames().StepFrames(2);
        EXPECT_EQ(Count(Global::Open_UIPanel, way.opens), 1);
        EXPECT_EQ(Count(Global::Game_Over), 1);
        EXPECT_EQ(Count(Global::Colse_UIPanel, kHud), 1);
        EXPECT_EQ(Count(Global::Game_Run), 0);
        EXPECT_FALSE(game->Showing(kResult));
        EXPECT_FALSE(game->Showing(kHud));
        // The map takes the request when it opens: it shows this level's page and clears it.
        const auto page = ConfigManager::Current().GetStructT<int>(GameField::OpenMap);
        EXPECT_EQ(page.has_value(), way.stars > 0);
        if (page) {
            EXPECT_EQ(*page, -1);
            auto* map = dynamic_cast<UIMap*>(game->Panel("UIMap"));
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->curret, (index - 1) / UIMap::kPerPage);
        }
        PlayLevel(index);
    }
}

TEST_F(LevelResultFlow, WithoutAResultNothingIsFilledNextOpensTheListAndMapDoesNothing) {
    Boot();
    PlayLevel(1);
    ConfigManager::Current().Set(GameField::OverParameters, std::any());
    Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kResult, "UILevelResult"));
    ASSERT_TRUE(game->StepUntilShowing(kResult));
    EXPECT_EQ(logs.Count("UILevelResult.OnEnable: no level result"), 1);
    EXPECT_FALSE(Shown("title_bg_success"));
    EXPECT_FALSE(Shown("title_bg_fail"));
    auto* result = dynamic_cast<UILevelResult*>(game->Panel(kResult));
    ASSERT_TRUE(result);
    ClearLog();
    // Their buttons are hidden from the player; reached anyway, map and next stay safe.
    result->OnMap();
    EXPECT_EQ(Count(Global::Open_UIPanel), 0);
    result->OnNext();
    EXPECT_EQ(Count(Global::Open_UIPanel, "UILevel"), 1);
    EXPECT_EQ(Count(Global::Game_Run), 0);
}

TEST_F(LevelResultFlow, TheGamePanelOfALevelCountsShowsTheBuildingAndBackLeavesForTheList) {
    Boot();
    PlayLevel(3);
    int blocks = 0;
    Levels().GetLevelInfo(3, [&](std::shared_ptr<const LevelInfo> info) { blocks = info ? info->num : 0; });
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(game->TextOf(kHud, "Image/Text"), std::to_string(blocks)) << "the blocks still to place";
    ASSERT_TRUE(game->TapWidget(kHud, "btn_tip"));
    auto* picture = game->Find(kHud, "Tips/BG/Image")->GetComponent<UiImage>();
    EXPECT_TRUE(game->Find(kHud, "Tips")->ActiveInHierarchy());
    EXPECT_EQ(picture->SpriteName(), "refer_" + Levels()[3]);
    EXPECT_FALSE(picture->SpriteMissing());
    ASSERT_TRUE(game->TapWidget(kHud, "Tips/BG/Button"));
    EXPECT_FALSE(game->Find(kHud, "Tips")->ActiveInHierarchy());

    // While the countdown runs the back button does not react; afterwards it does.
    Singleton<Facade>::Current().SendMessage(GameField::CoundDown_Start);
    ClearLog();
    game->TapWidget(kHud, "btn_back");
    EXPECT_EQ(Count(Global::Game_Over), 0);
    Singleton<Facade>::Current().SendMessage(GameField::CoundDown_End);
    ClearLog();
    ASSERT_TRUE(game->TapWidget(kHud, "btn_back"));
    game->Frames().StepFrames(2);
    EXPECT_GE(log->IndexOf(Global::Game_Over), 0);
    EXPECT_LT(log->IndexOf(Global::Game_Over), log->IndexOf(Global::Open_UIPanel, "UILevel"));
    EXPECT_EQ(Count(Global::Open_UIPanel, "UIHome"), 0);
    EXPECT_FALSE(game->Showing(kHud));
}

TEST_F(LevelResultFlow, BothAnswersOfTheContinueDialogBringTheGameBack) {
    Boot();
    for (const char* answer : {"btn_sure", "btn_cancel"}) {
        SCOPED_TRACE(answer);
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIHome", "UIHome"));
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIProgress", "UIProgress"));
        ASSERT_TRUE(game->StepUntilShowing("UIProgress"));
        game->Frames().StepFrames(2);
        EXPECT_TRUE(game->Showing("UIHome"));
        ClearLog();
        ASSERT_TRUE(game->TapWidget("UIProgress", answer));
        ASSERT_TRUE(game->StepUntilShowing(kHud));
        EXPECT_FALSE(game->Showing("UIProgress"));
        EXPECT_FALSE(game->Showing("UIHome"));
        EXPECT_EQ(Count(Global::Colse_UIPanel, "UIProgress"), 2);
        EXPECT_EQ(Count(Global::Colse_UIPanel, "UIHome"), 1);
        EXPECT_EQ(Count(Global::Open_UIPanel, kHud), 1);
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string(kHud));
    }
    EXPECT_EQ(logs.Count("---Execute---="), 0);
}

}  // namespace
}  // namespace qv::test
