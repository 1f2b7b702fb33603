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
#include "game/field/HeightCalibrate.h"
#include "game/field/LevelPortraitController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/OverParameters.h"
#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/Prefs.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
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
                std::vector<std::string>{GameField::CoundDown_Start, GameField::CoundDown_End, Global::Open_UIPanel,
                                         GameField::Restart, Global::Game_Over},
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

    TestHarness& F() { return game->Frames(); }
    int Count(const std::string& name, const std::string& body = {}) const {
        int n = 0;
        for (const auto& e : log->Entries())
            if (e.name == name && (body.empty() || e.body == body)) ++n;
        return n;
    }

    /// Starts `id` with its tray filled and nothing built (the builder leaves its `blocks`
    /// out); false when the field never gets ready.
    bool StartUnbuilt(const std::string& id, size_t blocks) {
        std::vector<size_t> all(blocks);
        for (size_t i = 0; i < blocks; ++i) all[i] = i;
        LevelBuilder* builder = Builder(id, all);
        const bool ready = F().StepUntil([&] {
            return Field() && Field()->LevelLoaded() && builder->Runs().size() == 1 && !GetScene().Find("UILoadGame");
        }, 600);
        F().StepFrames(30);
        return ready && game->Showing(kHud);
    }

    /// The first block waiting in the tray, or null.
    MoveBlock* TrayBlock() {
        for (const auto& slot : Field()->m_BlockPos)
            if (slot && slot->ChildCount() > 0)
                if (auto* b = slot->GetChild(0)->GetComponentInChildren<MoveBlock>(true)) return b;
        return nullptr;
    }
    Vec3 Ground() { return Field()->m_LevelPoint->Position(); }

    /// Picks `block` up and carries it so its touch area sits at world `to`, still held; the
    /// screen point of the finger.
    Vec2 Hold(MoveBlock* block, Vec3 to) {
        const Vec2 from = Screen(block->GetNode()->Position());
        F().PointerDown(from);
        F().StepFrames(1);
        F().PointerMove(from + Vec2{0, 20});
        F().StepFrames(2);
        const Vec2 at = Screen(to - block->GetMove()->OffsetY());
        for (int k = 1; k <= 10; ++k) {
            F().PointerMove(from + (at - from) * (static_cast<float>(k) / 10));
            F().StepFrames(1);
        }
        return at;
    }

    /// Lets go of the held `block`: a release touching anything is refused, so the finger
    /// first lifts until it is clear, as a child would.
    void Release(MoveBlock* block, Vec2 at) {
        for (int k = 0; k < 100 && block->Count() > 0; ++k) {
            at.y += 4;
            F().PointerMove(at);
            F().StepFrames(2);
        }
        F().PointerUp(at);
    }
    /// Release, then true when the block was taken and has landed.
    bool LetGo(MoveBlock* block, Vec2 at) {
        Release(block, at);
        return F().StepUntil([&] { return block->State() == BlockState::Movable || block->State() == BlockState::Fixed; }, 300);
    }

    /// Block `i` of the pyramid set down flat on the ground, beside the ones before it.
    bool SetDownFlat(MoveBlock* block, int i) {
        const float xs[] = {-4.0f, -2.7f, -1.2f, 0.4f, 2.9f};
        return LetGo(block, Hold(block, Vec3{xs[i], Ground().y + 1.4f, 0}));
    }

    /// The pyramid's five blocks set down flat: it never gets tall, and the supply runs out.
    /// True once the failure is decided (the countdown's end is heard).
    bool RunOutOfBlocks() {
        for (int i = 0; i < 5; ++i) {
            MoveBlock* block = TrayBlock();
            if (!block || !SetDownFlat(block, i)) return false;
            F().StepFrames(20);
        }
        return F().StepUntil([&] { return Count(GameField::CoundDown_End) > 0; }, 300);
    }

    bool Asking() const { return game->Find(kHud, "Confirm")->ActiveInHierarchy(); }

    static constexpr const char* kHud = "UIGamePortrait";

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

TEST(LevelGameFlow, TheAutoplayListIsReadInOrderWithoutEmptyEntries) {
    using List = std::vector<std::string>;
    const struct {
        const char* text;
        List levels;
    } cases[] = {
        {"all", {"all"}},
        {"great_wall", {"great_wall"}},
        {"all,all", {"all", "all"}},
        {"great_wall,stonehenge,great_wall", {"great_wall", "stonehenge", "great_wall"}},
        {",great_wall,,all,", {"great_wall", "all"}},
        {",", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelBuilder::ParseLevels(c.text), c.levels) << c.text;
}

TEST(LevelGameFlow, ALevelPlayedAgainInOneSessionLetsTheFirstPictureGo) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    TestHarness& f = play.game->Frames();
    // A renderer for the pictures, drawing no frame nothing reads (as a headless run does).
    RenderService* rendering = f.EnableRendering();
    ASSERT_NE(rendering, nullptr);
    rendering->DrawOnlyWhenRead(true);
    LevelBuilder* builder = play.Builder("stonehenge");
    builder->levels = {"stonehenge", "stonehenge"};
    const auto firstJudged = [&] { return !builder->Runs().empty() && builder->Runs()[0].result; };
    ASSERT_TRUE(f.StepUntil(firstJudged, 60 * 120));
    ASSERT_TRUE(builder->Runs()[0].result->sprite);
    const std::weak_ptr<Sprite> first = builder->Runs()[0].result->sprite;
    ASSERT_TRUE(f.StepUntil([&] { return builder->Done(); }, 60 * 120));
    ASSERT_EQ(builder->Runs().size(), 2u);
    EXPECT_EQ(builder->Runs()[0].Stars(), 3) << "the first run keeps its figures";
    EXPECT_EQ(builder->Runs()[1].Stars(), 3);
    ASSERT_TRUE(builder->Runs()[1].result->sprite) << "the latest run keeps its picture";
    EXPECT_TRUE(first.expired()) << "nothing holds the first tower's picture once the second is shown";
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
    // A tray block reached for during the countdown stays where it is and wiggles.
    MoveBlock* late = field->maker->CreateBlock(*cube, field->m_BlockPos[1].Get(), nullptr);
    ASSERT_NE(late, nullptr);
    f.StepFrames(1);
    const Vec2 reach = LevelGame::Screen(late->GetNode()->Position());
    f.PointerDown(reach);
    f.StepFrames(1);
    f.PointerMove(reach + Vec2{0, 60});
    f.StepFrames(3);
    EXPECT_EQ(late->State(), BlockState::Prop);
    EXPECT_GT(tween::Count(*late->Root()), 0) << "the refused tray block wiggles";
    f.PointerUp(reach + Vec2{0, 60});
    EXPECT_GE(start - tapped, 4.0) << "not 3 s after the tap: the drag came in between";
    EXPECT_GE(start - landed, 3.0 - 1e-3);
    EXPECT_LT(start - landed, 3.2) << "counted from the moment nothing moved";
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(GameField::CoundDown_End); }, 600));
    const double end = play.TimeOf(GameField::CoundDown_End);
    EXPECT_NEAR(end - start, 4.0, 0.05) << "four game seconds of countdown";
    EXPECT_TRUE(f.StepUntil([&] { return play.Heard(Global::Open_UIPanel, "UIPortraitResult"); }, 5));
}

/// Frames of the collapse (real seconds at 60 frames a second of real time) and a little more.
constexpr int kCollapseFrames = static_cast<int>(MiniGameController::kCollapseSeconds * 60) + 30;

bool Frozen(const Node& pool) {
    for (const auto& child : pool.Children())
        if (const auto* body = child->GetComponent<Rigidbody2D>(); body && body->Constraints() != RigidbodyConstraints2D::FreezeAll)
            return false;
    return pool.ChildCount() > 0;
}

TEST(LevelGameFlow, RunningOutOfBlocksBelowTheTargetFailsAtOnceThenTheFallPlaysOutButNotWhileTheLastIsHeld) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    ASSERT_TRUE(play.StartUnbuilt("pyramid", 5));
    TestHarness& f = play.F();
    LevelPortraitController* field = play.Field();
    const Color labelColor = field->m_Height->GetColor();
    // Every block set down flat on the ground, side by side: the pyramid never gets tall.
    for (int i = 0; i < 5; ++i) {
        MoveBlock* block = play.TrayBlock();
        ASSERT_NE(block, nullptr) << "block " << i;
        if (i < 4) {
            ASSERT_TRUE(play.SetDownFlat(block, i)) << "block " << i << " was not taken";
            f.StepFrames(20);
            continue;
        }
        const Vec2 at = play.Hold(block, Vec3{2.9f, play.Ground().y + 1.4f, 0});
        ASSERT_EQ(block->State(), BlockState::MoveProp) << "the last block is held";
        // The list is empty and the last block is still in the hand: no failure yet.
        f.StepFrames(120);
        EXPECT_FALSE(play.Heard(GameField::CoundDown_End)) << "failed while the last block was held";
        ASSERT_TRUE(play.LetGo(block, at));
    }
    const double landed = Time::CurrentClock().time;
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(GameField::CoundDown_End); }, 300));
    // Failed at once, as soon as the probe has measured the field (one fall of the probe,
    // about 3 s): the record is the game's at that moment.
    EXPECT_LT(play.TimeOf(GameField::CoundDown_End) - landed, 4.0);
    const double failed = Time::CurrentClock().realtime;
    EXPECT_FALSE(play.Heard(GameField::CoundDown_Start));
    const auto result = field->LastResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(ConfigManager::Current().GetClassT<OverParameters>(GameField::OverParameters), result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->star, 0);
    EXPECT_EQ(result->num, 5);
    EXPECT_LT(result->height, 1.9f * 0.98f);
    const OverParameters taken = *result;

    // Then the field stays in view while what the last block did plays out: the blocks are
    // not frozen yet and still fall, the height label blinks red.
    EXPECT_TRUE(field->Collapsing());
    EXPECT_NE(field->m_Height->GetColor(), labelColor) << "the height label blinks";
    EXPECT_FALSE(play.Heard(Global::Open_UIPanel, "UIPortraitResult"));
    EXPECT_FALSE(Frozen(*field->m_Pool));
    Node* last = field->m_Pool->GetChild(field->m_Pool->ChildCount() - 1);
    last->SetPosition(last->Position() + Vec3{0, 1.5f, 0});  // as if it had bounced off
    const float lifted = last->Position().y;
    f.StepFrames(4);
    // QUORVEL_SHOT_LEVEL_FALL=FILE: the field as the fall plays out, to look at.
    WriteScreenIfAsked(*play.game, "QUORVEL_SHOT_LEVEL_FALL");
    f.StepFrames(16);
    EXPECT_LT(last->Position().y, lifted - 0.5f) << "a block still falls";
    ASSERT_TRUE(f.StepUntil([&] { return play.Heard(Global::Open_UIPanel, "UIPortraitResult"); }, 600));
    EXPECT_NEAR(Time::CurrentClock().realtime - failed, MiniGameController::kCollapseSeconds, 0.05);
    EXPECT_EQ(play.Count(Global::Open_UIPanel, "UIPortraitResult"), 1);
    // The result shows the record taken when the level failed, over a field that keeps still.
    ASSERT_EQ(field->LastResult(), result);
    EXPECT_EQ(result->num, taken.num);
    EXPECT_FLOAT_EQ(result->height, taken.height);
    EXPECT_FLOAT_EQ(result->coverage, taken.coverage);
    EXPECT_EQ(result->sprite, taken.sprite);
    EXPECT_TRUE(Frozen(*field->m_Pool));
    ASSERT_TRUE(play.game->StepUntilShowing("UIPortraitResult"));
    EXPECT_EQ(dynamic_cast<UILevelResult*>(play.game->Panel("UIPortraitResult"))->parameters, result);
    // QUORVEL_SHOT_LEVEL_RESULT=FILE: the failed level's result, to look at.
    play.F().StepFrames(60);
    WriteScreenIfAsked(*play.game, "QUORVEL_SHOT_LEVEL_RESULT");
}

TEST(LevelGameFlow, RestartOrBackWhileTheFallPlaysOutAskNothingAndCancelTheResult) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    ASSERT_TRUE(play.StartUnbuilt("pyramid", 5));
    LevelPortraitController* field = play.Field();
    const Color labelColor = field->m_Height->GetColor();
    ASSERT_TRUE(play.RunOutOfBlocks());
    ASSERT_TRUE(field->Collapsing());
    // The level is lost already: restart asks nothing and starts it again at once.
    ASSERT_TRUE(play.game->TapWidget(LevelGame::kHud, "btn_refresh"));
    play.F().StepFrames(2);
    EXPECT_FALSE(play.Asking());
    EXPECT_EQ(play.Count(GameField::Restart), 1);
    EXPECT_FALSE(field->Collapsing());
    play.F().StepFrames(kCollapseFrames);
    EXPECT_FALSE(play.Heard(Global::Open_UIPanel, "UIPortraitResult")) << "no result after the restart";
    EXPECT_EQ(field->m_Pool->ChildCount(), 0u);
    EXPECT_EQ(play.game->TextOf(LevelGame::kHud, "Image/Text"), "5") << "the level's blocks again";
    EXPECT_EQ(field->m_Height->GetColor(), labelColor);

    // Run out again, and leave while the fall plays out: the list, no result behind it.
    ASSERT_TRUE(play.RunOutOfBlocks());
    ASSERT_TRUE(field->Collapsing());
    ASSERT_TRUE(play.game->TapWidget(LevelGame::kHud, "btn_back"));
    play.F().StepFrames(2);
    EXPECT_FALSE(play.Asking());
    ASSERT_TRUE(play.game->StepUntilShowing("UILevel"));
    EXPECT_EQ(play.Count(Global::Game_Over), 1);
    play.F().StepFrames(kCollapseFrames);
    EXPECT_FALSE(play.Heard(Global::Open_UIPanel, "UIPortraitResult"));
    EXPECT_FALSE(field->GetNode()->ActiveSelf());
}

TEST(LevelGameFlow, BackAndRestartAskFirstOnceBlocksArePlacedAndARefusedDragWiggles) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    ASSERT_TRUE(play.StartUnbuilt("pyramid", 5));
    LevelPortraitController* field = play.Field();
    TestHarness& f = play.F();
    const char* hud = LevelGame::kHud;
    const auto picture = [&] { return play.game->Find(hud, "Confirm/BG/Picture")->GetComponent<UiImage>()->SpriteName(); };

    // Nothing placed: restart starts over at once.
    ASSERT_TRUE(play.game->TapWidget(hud, "btn_refresh"));
    f.StepFrames(2);
    EXPECT_FALSE(play.Asking());
    EXPECT_EQ(play.Count(GameField::Restart), 1);

    // A block let go high falls; a tray block reached for meanwhile wiggles and stays.
    MoveBlock* high = play.TrayBlock();
    ASSERT_TRUE(high);
    play.Release(high, play.Hold(high, Vec3{0, play.Ground().y + 7, 0}));
    ASSERT_TRUE(f.StepUntil([&] { return high->State() == BlockState::Drop; }, 10));
    MoveBlock* waiting = play.TrayBlock();
    ASSERT_TRUE(waiting && waiting != high);
    const Vec2 at = LevelGame::Screen(waiting->GetNode()->Position());
    f.PointerDown(at);
    f.StepFrames(1);
    f.PointerMove(at + Vec2{0, 60});
    f.StepFrames(3);
    EXPECT_EQ(waiting->State(), BlockState::Prop);
    EXPECT_GT(tween::Count(*waiting->Root()), 0) << "the refused tray block wiggles";
    f.PointerUp(at + Vec2{0, 60});
    ASSERT_TRUE(f.StepUntil([&] { return high->State() == BlockState::Movable || high->State() == BlockState::Fixed; }, 300));

    // Restart with a block placed asks with its picture; no keeps the tower.
    ASSERT_TRUE(play.game->TapWidget(hud, "btn_refresh"));
    f.StepFrames(2);
    ASSERT_TRUE(play.Asking());
    EXPECT_EQ(picture(), "btn_refresh");
    // QUORVEL_SHOT_LEVEL_CONFIRM=FILE: the question over the level, to look at.
    WriteScreenIfAsked(*play.game, "QUORVEL_SHOT_LEVEL_CONFIRM");
    ASSERT_TRUE(play.game->TapWidget(hud, "Confirm/BG/No"));
    f.StepFrames(2);
    EXPECT_FALSE(play.Asking());
    EXPECT_EQ(play.Count(GameField::Restart), 1) << "nothing happens on no";
    EXPECT_EQ(field->m_Pool->ChildCount(), 1u);
    // Back, then no: still playing.
    ASSERT_TRUE(play.game->TapWidget(hud, "btn_back"));
    f.StepFrames(2);
    ASSERT_TRUE(play.Asking());
    EXPECT_EQ(picture(), "btn_back");
    ASSERT_TRUE(play.game->TapWidget(hud, "Confirm/BG/No"));
    f.StepFrames(2);
    EXPECT_EQ(play.Count(Global::Game_Over), 0);
    EXPECT_TRUE(play.game->Showing(hud));
    // Restart, then yes: the level's full list on an empty field, and no question after it.
    ASSERT_TRUE(play.game->TapWidget(hud, "btn_refresh"));
    f.StepFrames(2);
    ASSERT_TRUE(play.game->TapWidget(hud, "Confirm/BG/Yes"));
    f.StepFrames(2);
    EXPECT_EQ(play.Count(GameField::Restart), 2);
    EXPECT_EQ(field->m_Pool->ChildCount(), 0u);
    EXPECT_EQ(play.game->TextOf(hud, "Image/Text"), "5");
    EXPECT_FALSE(play.Asking());
    // A block placed again, back, then yes: the level list.
    ASSERT_TRUE(play.SetDownFlat(play.TrayBlock(), 0));
    ASSERT_TRUE(play.game->TapWidget(hud, "btn_back"));
    f.StepFrames(2);
    ASSERT_TRUE(play.game->TapWidget(hud, "Confirm/BG/Yes"));
    ASSERT_TRUE(play.game->StepUntilShowing("UILevel"));
    EXPECT_EQ(play.Count(Global::Game_Over), 1);
}

TEST(LevelGameFlow, TheGameMusicPlaysAndTheHeightLabelAndTheOutlineScrollWithTheFieldButNotTheTitle) {
    LevelGame play(false);
    ASSERT_TRUE(play.game->StepUntilShowing("UIHome"));
    ASSERT_TRUE(play.StartUnbuilt("pyramid", 5));
    LevelPortraitController* field = play.Field();
    Node* panel = field->m_Panel.Get();
    Node* marker = field->m_Slider.Get();
    Node* outline = field->m_LineImg.Get();
    ASSERT_TRUE(panel && marker && outline && field->Probe());
    // The level plays the game's own music, as free play does.
    const Node* music = field->GetNode()->Find("GameBGM");
    ASSERT_NE(music, nullptr);
    const auto* player = music->GetComponent<AudioSource>();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Clip() ? player->Clip()->Name() : "", "game_music");
    // The probe is stopped; the test reports the tower tops it would. A field whose outline is
    // low does not scroll; one that may, does.
    field->Probe()->SetEnabled(false);
    field->Probe()->GetComponent<Rigidbody2D>()->SetSimulated(false);
    field->m_Silde = true;
    EXPECT_NEAR(marker->Position().y, play.Ground().y, 1e-4f) << "0m sits on the ground";
    const auto anchored = [](Text* label) { return label->GetNode()->GetComponent<RectTransform>()->AnchoredPosition(); };
    const Vec2 title = anchored(field->m_Title.Get());
    const float outlineOnGround = outline->Position().y - play.Ground().y;

    const float lowest = field->CellSize() * static_cast<float>(-field->m_RowLow);
    const float top = lowest + 0.75f * field->m_PanelHeight;
    Singleton<Facade>::Current().SendMessage(GameField::RefreshHeight, top);
    ASSERT_TRUE(field->move);
    play.F().StepFrames(90);
    ASSERT_FALSE(field->move);
    const float moved = panel->Position().y;
    ASSERT_LT(moved, -0.5f);
    EXPECT_NEAR(marker->Position().y, top + moved, 1e-3f) << "the marker moved with the field";
    EXPECT_NEAR(anchored(field->m_Height.Get()).y, field->WorldToView(marker->Position()).y, 0.5f)
        << "the height label stays beside the marker";
    EXPECT_NEAR(outline->Position().y - play.Ground().y, outlineOnGround, 1e-4f) << "the outline lies on the moved ground";
    EXPECT_EQ(anchored(field->m_Title.Get()), title) << "the title keeps to the top line, which does not scroll";
    EXPECT_NEAR(anchored(field->m_Title.Get()).y, field->WorldToView(field->m_Line->GetNode()->Position()).y + 50, 0.5f);

    // Restart: the field, the marker and the label back on the ground.
    Singleton<Facade>::Current().SendMessage(GameField::Restart);
    play.F().StepFrames(5);
    EXPECT_NEAR(panel->LocalPosition().y, 0, 1e-4f);
    EXPECT_NEAR(marker->Position().y, play.Ground().y, 1e-4f);
    EXPECT_EQ(field->m_Height->GetText(), "0m");
    EXPECT_NEAR(anchored(field->m_Height.Get()).y, field->WorldToView(marker->Position()).y, 0.5f);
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
