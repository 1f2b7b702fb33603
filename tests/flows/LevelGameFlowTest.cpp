// Level games played as a player would: the automatic builder drags every block of a level's
// reference build from the tray to its place through injected touches, the field waits, counts
// down and judges; other cases drag and tap by hand. The judging table of the edge cases sits
// here too, beside the games it decides.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "flows/FlowSupport.h"
#include "core/hub/Facade.h"
#include "core/hub/Singleton.h"
#include "game/autoplay/BuildPlan.h"
#include "game/autoplay/LevelBuilder.h"
#include "game/blocks/BlockMove.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/LevelPortraitController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/OverParameters.h"
#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "screens/UILevelResult.h"
#include "share/CaptureScreen.h"

namespace qv::test {
namespace {

// ---- judging -------------------------------------------------------------------------------------

struct JudgeCase {
    const char* what;
    CellCount cells;
    int blocks, num;
    float coverage;  ///< the success coverage
    int stars;
};

TEST(LevelJudging, EdgeCasesGiveTheirCoverageAndStars) {
    const JudgeCase cases[] = {
        {"10 of 10 blocks, 8 of 10 cells", {10, 8, 0}, 10, 10, 0.8f, 3},
        {"10 of 10 blocks, 5 of 10 cells", {10, 5, 0}, 10, 10, 0.5f, 2},
        {"12 blocks for 10, nothing covered", {10, 0, 0}, 12, 10, 0.0f, 1},
        {"more covered outside than inside clamps to 0", {10, 2, 4}, 10, 10, 0.0f, 1},
        {"everything right", {10, 10, 0}, 10, 10, 1.0f, 3},
        {"the right blocks, nothing covered: b 0.3", {100, 0, 0}, 1, 1, 0.0f, 1},
        {"no outline cells: judged on the blocks alone", {0, 0, 0}, 5, 5, 1.0f, 3},
        {"no blocks left to judge on", {10, 0, 0}, 0, 10, 0.0f, 0},
        {"many times the blocks never squares into stars", {10, 0, 0}, 60, 10, 0.0f, 0},
    };
    for (const JudgeCase& c : cases) {
        const Judgement j = Judge(c.cells, c.blocks, c.num);
        EXPECT_NEAR(j.coverage, c.coverage, 1e-5f) << c.what;
        EXPECT_EQ(j.stars, c.stars) << c.what << " (b " << j.b << ")";
    }
    EXPECT_NEAR(FailureCoverage({10, 3, 1}), 0.8f, 1e-5f) << "a failure keeps the complement, 3 right 1 wrong";
    EXPECT_NEAR(FailureCoverage({10, 0, 12}), 2.2f, 1e-5f) << "unclamped";
    EXPECT_EQ(FailureCoverage({0, 0, 0}), 0.0f) << "no division by zero cells";
    EXPECT_EQ(Judge({10, 5, 0}, 10, 0).stars, 1) << "a level of no blocks does not divide by zero";
}

TEST(LevelPicture, KeepsTheFractionOfTheCaptureAboveATwoPixelEdge) {
    EXPECT_EQ(CaptureScreen::KeptRect(300, 400, 1.0f), (RectF{0, 0, 300, 400}));
    EXPECT_EQ(CaptureScreen::KeptRect(300, 400, 0.5f), (RectF{0, 2, 300, 196}));
}

// ---- the builder's plans ------------------------------------------------------------------------

TEST(BuildPlanReading, ReadsAReferenceBuildAndRefusesBrokenOnesWithAReason) {
    std::string error;
    const auto plan = BuildPlan::FromJson(
        R"({"id": "arch", "blocks": [{"block": "square1", "at": [-1, 0.5]},
                                     {"block": "roof", "at": [0, 1.5], "rotation": 270, "color": "#F6BD60"}]})",
        error);
    ASSERT_TRUE(plan) << error;
    ASSERT_EQ(plan->blocks.size(), 2u);
    EXPECT_EQ(plan->blocks[1].block, "roof");
    EXPECT_EQ(plan->blocks[1].rotation, 270);
    EXPECT_FLOAT_EQ(plan->blocks[0].at.x, -1);
    const struct {
        const char* text;
        const char* reason;
    } broken[] = {{"not json", "not JSON"},
                  {R"({"id": "x"})", "no \"blocks\" list"},
                  {R"({"blocks": [{"block": "square1"}]})", "block 1 has no template or place"},
                  {R"({"blocks": [{"block": "square1", "at": [0, 1], "rotation": "left"}]})", "a value of the wrong kind"}};
    for (const auto& b : broken) {
        EXPECT_FALSE(BuildPlan::FromJson(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
    // A tap turns a quarter clockwise; the build turns counter-clockwise.
    const int taps[][2] = {{0, 0}, {90, 3}, {180, 2}, {270, 1}, {-90, 1}, {360, 0}};
    for (const auto& t : taps) EXPECT_EQ(TapsFor(t[0]), t[1]) << t[0];
}

// ---- the level games ------------------------------------------------------------------------------

/// The level ids of the built level list, in order.
std::vector<std::string> LevelIds() {
    std::ifstream in(std::string(QUORVEL_BUILT_DATA_DIR) + "/Resources/Config/LevelConfig.csv");
    std::vector<std::string> ids;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string index, continent, id;
        if (std::getline(cells, index, ',') && std::getline(cells, continent, ',') && std::getline(cells, id, ','))
            ids.push_back(id);
    }
    return ids;
}

class LevelGame {
public:
    explicit LevelGame(bool drawn) {
        GameBootOptions options;
        options.beforeBoot = [this](const std::filesystem::path&) {
            SaveReturningPlayer();
            log = std::make_unique<MessageLog>(
                std::vector<std::string>{GameField::CoundDown_Start, GameField::CoundDown_End, Global::Open_UIPanel},
                [] { return std::to_string(Time::CurrentClock().time); });
        };
        game = std::make_unique<GameHarness>(options);
        if (drawn) game->Frames().EnableRendering();
    }

    Scene& GetScene() { return game->Frames().GetScene(); }

    /// The builder, on its own node, for `id` (it starts at the next frame).
    LevelBuilder* Builder(const std::string& id, std::vector<size_t> leaveOut = {}) {
        auto* builder = GetScene().CreateNode("LevelBuilder")->AddComponent<LevelBuilder>();
        builder->levels = {id};
        builder->leaveOut = std::move(leaveOut);
        return builder;
    }

    LevelPortraitController* Field() {
        for (const auto& root : GetScene().Roots())
            if (root->Name() == "LevelPortraitGame") return root->GetComponent<LevelPortraitController>();
        return nullptr;
    }

    /// Game seconds at the first message of `name` (with `body`); -1 when never sent.
    double TimeOf(const std::string& name, const std::string& body = {}) const {
        const int i = log->IndexOf(name, body);
        return i < 0 ? -1 : std::stod(log->Entries()[static_cast<size_t>(i)].note);
    }
    bool Heard(const std::string& name, const std::string& body = {}) const { return log->IndexOf(name, body) >= 0; }

    /// Steps until the builder has placed every block and the field stands still above the
    /// threshold; false when it never does.
    bool StepUntilBuilt(LevelBuilder* builder) {
        return game->Frames().StepUntil(
            [&] {
                LevelPortraitController* f = Field();
                return f && builder->Runs().size() == 1 && f->LevelLoaded() && f->maker && f->maker->Over() &&
                       f->Height + 1e-4f >= f->parameters->level->height * 0.98f;
            },
            60 * 90);
    }

    static Vec2 Screen(Vec3 world) {
        const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    std::unique_ptr<MessageLog> log;
    std::unique_ptr<GameHarness> game;
};

class EveryLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryLevel, BuiltThroughTheTouchPathItCountsDownAndIsJudgedThreeStarsWithAPicture) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    LevelBuilder* builder = play.Builder(GetParam());
    // Drawn from the countdown on, so the picture can be taken (drawing the whole build would
    // cost most of the test's time).
    ASSERT_TRUE(play.game->Frames().StepUntil([&] { return builder->Done() || play.Heard(GameField::CoundDown_Start); }, 60 * 240));
    play.game->Frames().EnableRendering();
    ASSERT_TRUE(play.game->Frames().StepUntil([&] { return builder->Done(); }, 60 * 240));
    ASSERT_EQ(builder->Runs().size(), 1u);
    const BuilderRun& run = builder->Runs()[0];
    EXPECT_EQ(run.placed, run.blocks) << "every block of the build was set down";
    EXPECT_TRUE(run.countdown) << "the countdown ran";
    EXPECT_TRUE(play.Heard(Global::Open_UIPanel, "UIPortraitResult")) << "the result screen was asked for";
    ASSERT_TRUE(run.result) << "a result record was stored";
    EXPECT_TRUE(run.result->success);
    EXPECT_EQ(run.result->star, 3) << LevelBuilder::Describe(run) << ", coverage " << run.result->coverage;
    EXPECT_EQ(run.result->id, GetParam());
    ASSERT_TRUE(run.result->sprite) << "the record holds the picture of the tower";
    EXPECT_GT(run.result->sprite->Rect().height, 10);
    // The result screen shows that record, and the building's three stars are kept.
    auto* screen = dynamic_cast<UILevelResult*>(play.game->Panel("UIPortraitResult"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parameters, run.result);
    EXPECT_TRUE(play.game->Showing("UIPortraitResult"));
    const auto stars = Singleton<Facade>::Current().GetManager<LevelManager>()->GetStarInfo(GetParam());
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->star, 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::ValuesIn(LevelIds()),
                         [](const auto& info) { return info.param; });

TEST(LevelGameFlow, ABuildThatLeavesBlocksOutGetsFewerStars) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    // The Taj Mahal without its two minarets and their domes: the main dome stands as high,
    // but four blocks are missing and much of the outline is bare.
    LevelBuilder* builder = play.Builder("taj_mahal", {2, 3, 5, 6});
    ASSERT_TRUE(play.game->Frames().StepUntil([&] { return builder->Done(); }, 60 * 240));
    const BuilderRun& run = builder->Runs()[0];
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(run.result->success);
    EXPECT_GE(run.result->star, 1);
    EXPECT_LT(run.result->star, 3) << "coverage " << run.result->coverage << ", blocks " << run.result->num;
    EXPECT_EQ(run.result->num, 3);
}

TEST(LevelGameFlow, TheCountdownWaitsThreeStillSecondsRunsFourAndATapOrADragStartsTheWaitAgain) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    LevelBuilder* builder = play.Builder("pyramid");
    ASSERT_TRUE(play.StepUntilBuilt(builder));
    LevelPortraitController* field = play.Field();
    ASSERT_EQ(Time::CurrentClock().timeScale, 2) << "the field plays at double speed";
    // A spare cube in the tray, as the supply could give one: a tap on it and a drag of it
    // during the wait.
    const Node* cube = nullptr;
    for (const auto& t : field->commonBlocks)
        if (t && t->Name() == "square1") cube = t.get();
    ASSERT_NE(cube, nullptr);
    MoveBlock* spare = field->maker->CreateBlock(*cube, field->m_BlockPos[0].Get(), nullptr);
    ASSERT_NE(spare, nullptr);
    TestHarness& f = play.game->Frames();
    f.StepFrames(60);  // 2 s of the 3 s wait
    EXPECT_FALSE(play.Heard(GameField::CoundDown_Start));
    const Vec2 tray = LevelGame::Screen(spare->GetNode()->Position());
    f.Tap(tray.x, tray.y);
    const double tapped = Time::CurrentClock().time;
    f.StepFrames(60);  // 2 s after the tap
    EXPECT_FALSE(play.Heard(GameField::CoundDown_Start)) << "the tap started the wait again";
    // Drag the spare far to the left, onto the ground beside the pyramid.
    const Vec3 ground = field->m_LevelPoint->Position();
    f.PointerDown(tray);
    f.StepFrames(1);
    f.PointerMove(tray + Vec2{0, 20});
    f.StepFrames(2);
    const Vec3 offset = spare->GetMove()->OffsetY();
    const Vec2 to = LevelGame::Screen(Vec3{-4.2f, ground.y + 1.6f, 0} - offset);
    for (int i = 1; i <= 10; ++i) {
        f.PointerMove(tray + Vec2{0, 20} + (to - tray - Vec2{0, 20}) * (static_cast<float>(i) / 10));
        f.StepFrames(1);
    }
    f.PointerUp(to);
    ASSERT_TRUE(f.StepUntil([&] { return spare->State() == BlockState::Movable || spare->State() == BlockState::Fixed; }, 300));
    const double landed = Time::CurrentClock().time;
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(GameField::CoundDown_Start); }, 600));
    const double start = play.TimeOf(GameField::CoundDown_Start);
    EXPECT_GE(start - tapped, 4.0) << "not 3 s after the tap: the drag came in between";
    EXPECT_GE(start - landed, 3.0 - 1e-3);
    EXPECT_LT(start - landed, 3.2) << "counted from the moment nothing moved";
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(GameField::CoundDown_End); }, 600));
    const double end = play.TimeOf(GameField::CoundDown_End);
    EXPECT_NEAR(end - start, 4.0, 0.05) << "four game seconds of countdown";
    EXPECT_TRUE(f.StepUntil([&] { return play.Heard(Global::Open_UIPanel, "UIPortraitResult"); }, 5));
}

TEST(LevelGameFlow, RunningOutOfBlocksBelowTheTargetFailsAtOnceButNotWhileTheLastIsHeld) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    LevelBuilder* builder = play.Builder("pyramid", {0, 1, 2, 3, 4});  // it only starts the level
    TestHarness& f = play.game->Frames();
    ASSERT_TRUE(f.StepUntil([&] {
        return play.Field() && play.Field()->LevelLoaded() && builder->Runs().size() == 1 && !play.GetScene().Find("UILoadGame");
    }, 600));
    f.StepFrames(30);
    LevelPortraitController* field = play.Field();
    const auto trayBlock = [&]() -> MoveBlock* {
        for (const auto& slot : field->m_BlockPos)
            if (slot && slot->ChildCount() > 0)
                if (auto* b = slot->GetChild(0)->GetComponentInChildren<MoveBlock>(true)) return b;
        return nullptr;
    };
    // Every block set down flat on the ground, side by side: the pyramid never gets tall.
    for (int i = 0; i < 5; ++i) {
        MoveBlock* block = trayBlock();
        ASSERT_NE(block, nullptr) << "block " << i;
        const Vec2 from = LevelGame::Screen(block->GetNode()->Position());
        f.PointerDown(from);
        f.StepFrames(1);
        f.PointerMove(from + Vec2{0, 20});
        f.StepFrames(2);
        const Vec3 ground = field->m_LevelPoint->Position();
        const float xs[] = {-4.0f, -2.7f, -1.2f, 0.4f, 2.9f};
        const Vec2 to = LevelGame::Screen(Vec3{xs[i], ground.y + 1.4f, 0} -
                                          block->GetMove()->OffsetY());
        for (int k = 1; k <= 10; ++k) {
            f.PointerMove(from + (to - from) * (static_cast<float>(k) / 10));
            f.StepFrames(1);
        }
        ASSERT_EQ(block->State(), BlockState::MoveProp) << "block " << i << " is held";
        if (i == 4) {
            // The list is empty and the last block is still in the hand: no failure yet.
            f.StepFrames(120);
            EXPECT_FALSE(play.Heard(Global::Open_UIPanel, "UIPortraitResult")) << "failed while the last block was held";
        }
        // A release touching anything is refused: lift until clear, as a child would.
        Vec2 at = to;
        for (int k = 0; k < 100 && block->Count() > 0; ++k) {
            at.y += 4;
            f.PointerMove(at);
            f.StepFrames(2);
        }
        f.PointerUp(at);
        ASSERT_TRUE(f.StepUntil([&] { return block->State() == BlockState::Movable || block->State() == BlockState::Fixed; }, 300))
            << "block " << i << " was not taken";
        if (i < 4) f.StepFrames(20);
    }
    const double landed = Time::CurrentClock().time;
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(Global::Open_UIPanel, "UIPortraitResult"); }, 300));
    // At once, as soon as the probe has measured the field (one fall of the probe, about 3 s).
    EXPECT_LT(play.TimeOf(Global::Open_UIPanel, "UIPortraitResult") - landed, 4.0);

    EXPECT_FALSE(play.Heard(GameField::CoundDown_Start));
    const auto result = play.Field()->LastResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->star, 0);
    EXPECT_EQ(result->num, 5);
    EXPECT_LT(result->height, 1.9f * 0.98f);
}

TEST(LevelGameFlow, ANewChildPlacesEveryBlockOfTheFirstLevelAfterTheGuidedOne) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    LevelBuilder* builder = play.Builder("great_wall");
    builder->lessonsSeen = false;
    ASSERT_TRUE(play.game->Frames().StepUntil([&] { return builder->Done(); }, 60 * 240));
    const BuilderRun& run = builder->Runs()[0];
    EXPECT_EQ(run.placed, run.blocks) << "the blocks after the guided one could be dragged too";
    EXPECT_EQ(run.Stars(), 3);
    EXPECT_EQ(Application::Current()->GetPrefs().GetFloat("great_wallmove", 0), 1) << "the lesson counts as done";
}

TEST(LevelGameFlow, ThePictureOfTheTowerShowsWhatTheFieldShows) {
    LevelGame play(true);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    LevelBuilder* builder = play.Builder("stonehenge");
    TestHarness& f = play.game->Frames();
    ASSERT_TRUE(f.StepUntil([&] { return builder->Done(); }, 60 * 120));
    const auto& result = builder->Runs()[0].result;
    ASSERT_TRUE(result && result->sprite);
    // The result popup covers the field: close it to compare the picture with the field itself.
    Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string("UIPortraitResult"));
    f.StepFrames(1);
    std::shared_ptr<Texture> screen;
    ASSERT_TRUE(ScreenCapture::CaptureRectAtEndOfFrame({0, 0, Camera::Main()->PixelWidth(), Camera::Main()->PixelHeight()},
                                                      [&](std::shared_ptr<Texture> t) { screen = std::move(t); }));
    f.StepFrames(1);
    ASSERT_TRUE(screen);
    // The picture starts at the ground line (2 pixels up) and has the screen's scale: each
    // block's centre has the same colour in both.
    LevelPortraitController* field = play.Field();
    const Sprite& picture = *result->sprite;
    const int groundY = static_cast<int>(std::lround(LevelGame::Screen(field->m_LevelPoint->Position()).y));
    int blocks = 0, alike = 0;
    for (const auto& child : field->m_Pool->Children()) {
        const Vec2 at = LevelGame::Screen(child->Position());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const Color32 seen = screen->GetPixel(x, y);
        const Color32 pictured = picture.GetTexture()->GetPixel(x, y - groundY);
        ++blocks;
        const int d = std::abs(seen.r - pictured.r) + std::abs(seen.g - pictured.g) + std::abs(seen.b - pictured.b);
        alike += d < 40 ? 1 : 0;
    }
    ASSERT_GT(blocks, 0);
    EXPECT_EQ(alike, blocks) << "blocks whose centre looks the same in the picture and on the screen";
    // And the sky above the tower top is not in the picture: it is as tall as the tower.
    EXPECT_LT(picture.Rect().height, static_cast<float>(screen->Height()) * 0.6f);
}

}  // namespace
}  // namespace qv::test
