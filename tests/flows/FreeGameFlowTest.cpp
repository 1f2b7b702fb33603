// A free game as a child plays it: free play from the home screen, blocks dragged from the tray
// onto the ground and onto each other, refused releases, a tap turn, the height shown and the
// field scrolling, a collapse against a wall ending the game, then restart and back home (the
// in-game and result screens' messages are sent as those screens would send them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "data/ConfigManager.h"
#include "flows/FreeGameKit.h"
#include "game/blocks/Block.h"
#include "game/field/HeightCalibrate.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace qv::test {
namespace {

Facade& Hub() { return Singleton<Facade>::Current(); }

/// This process's resident memory in MB, from /proc/self/statm (0 where there is none).
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

/// The top of a settled block's drawn body, world y.
float TopOf(MoveBlock* block) {
    Node* body = block->Root()->Find("Block");
    auto* sprite = body ? body->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->WorldBounds().Max().y : block->Root()->Position().y;
}

TEST(FreeGameFlow, FreePlayOpensAFieldWithAFullTrayAtDoubleSpeed) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    for (int i = 0; i < 3; ++i) {
        MoveBlock* block = kit.TrayBlock(i);
        ASSERT_NE(block, nullptr) << "slot " << i;
        EXPECT_EQ(block->State(), BlockState::Prop);
        EXPECT_TRUE(block->Free());
        EXPECT_NE(block->Root()->Name().find("square2"), 0u) << "free mode never offers the foundation cube";
    }
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "block_refresh"), 3) << "each block made plays the refresh sound";
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "ruler_grow"), 1) << "the first game shows 0 once";
    ASSERT_TRUE(field->m_Height);
    EXPECT_EQ(field->m_Height->GetText(), "0 m");
    EXPECT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > 0; }, 600))
        << "the probe measures the empty field";
    EXPECT_EQ(field->m_Height->GetText(), "0m");
    EXPECT_FLOAT_EQ(field->Height, 0);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "ruler_grow"), 1) << "0 shown again plays nothing";
}

TEST(FreeGameFlow, RefusedReleasesGoBackToTheTray) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    const float ground = kit.GroundY();
    struct Case {
        const char* what;
        Vec2 at;
    };
    for (const Case& c : {Case{"below the ground", {0, ground - 0.6f}}, Case{"beyond 5.5 units", {5.7f, ground + 3}},
                          Case{"beyond 5.5 units on the left", {-5.7f, ground + 3}}}) {
        SCOPED_TRACE(c.what);
        MoveBlock* block = kit.TrayBlock(1);
        ASSERT_NE(block, nullptr);
        Node* slot = block->Root()->Parent();
        const int errors = kit.Count(Global::Sound_Sfx, "block_error");
        kit.DragTo(block, c.at);
        EXPECT_EQ(block->State(), BlockState::Prop);
        EXPECT_EQ(block->Root()->Parent(), slot) << "back in its slot";
        EXPECT_GT(kit.Count(Global::Sound_Sfx, "block_error"), errors);
        EXPECT_FALSE(MoveBlock::Shared().Moving) << "nothing is left moving";
    }
    EXPECT_EQ(kit.Count(GameField::MakerBlock), 0) << "no refused release frees a slot";
    EXPECT_TRUE(kit.PoolBlocks().empty());
}

TEST(FreeGameFlow, BlocksStackAndACoveredBlockIsFixed) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    const float ground = kit.GroundY();

    MoveBlock* first = kit.TrayBlock(0);
    ASSERT_NE(first, nullptr);
    const std::string firstName = first->Root()->Name();
    const int made = kit.Count(Global::Sound_Sfx, "block_refresh");
    kit.DragTo(first, {-1.5f, ground + 3});
    EXPECT_EQ(first->State(), BlockState::Drop) << "released above the ground and clear of everything";
    EXPECT_EQ(kit.Count(GameField::MakerBlock), 1);
    ASSERT_NE(kit.TrayBlock(0), nullptr) << "the slot is refilled";
    EXPECT_NE(kit.TrayBlock(0)->Root()->Name(), firstName);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "block_refresh"), made + 1);
    ASSERT_TRUE(kit.Settle(first));
    EXPECT_EQ(first->State(), BlockState::Movable);

    // Overlapping the placed block is refused.
    MoveBlock* second = kit.TrayBlock(1);
    ASSERT_NE(second, nullptr);
    kit.DragTo(second, {first->Root()->Position().x, first->Root()->Position().y});
    EXPECT_EQ(second->State(), BlockState::Prop);
    EXPECT_EQ(kit.PoolBlocks().size(), 1u);

    // A tap turns a tray block a quarter turn clockwise.
    MoveBlock* third = kit.TrayBlock(2);
    ASSERT_NE(third, nullptr);
    const float before = third->Root()->LocalRotation();
    kit.TapBlock(third);
    EXPECT_FLOAT_EQ(third->Root()->LocalRotation(), before - 90);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "block_turn"), 1);
    EXPECT_GE(kit.Count(GameField::BlockClick), 1);

    // Released just above the first block, the second lands on it: the first is covered.
    kit.DragTo(second, {first->Root()->Position().x, TopOf(first) + 1.4f});
    EXPECT_EQ(second->State(), BlockState::Drop);
    ASSERT_TRUE(kit.Settle(second));
    kit.game->Frames().StepFrames(30);
    EXPECT_EQ(first->State(), BlockState::Fixed) << "a block with another lying on it is fixed";
    EXPECT_FALSE(first->GetMove()->Enabled()) << "a fixed block cannot be picked up";
    const Vec3 stays = first->Root()->Position();
    kit.DragTo(first, {3, ground + 4});
    EXPECT_EQ(first->State(), BlockState::Fixed);
    EXPECT_NEAR(first->Root()->Position().x, stays.x, 0.05f);

    // The height the probe measured is shown beside the ruler.
    const int reports = kit.Count(GameField::RefreshHeight);
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > reports + 1; }, 600));
    EXPECT_NEAR(field->size_C, TopOf(second) - ground, 0.2f) << "the probe stops on the top of the tower";
    const float unit = MoveBlock::Shared().m_MinUnit * MoveBlock::Shared().m_Scale;
    const float metres = field->size_C - 0.05f > unit ? std::floor((field->size_C - 0.05f) / unit * 100) / 100 : 0;
    EXPECT_NEAR(field->Height, metres, 0.011f);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.7gm", static_cast<double>(field->Height));
    EXPECT_EQ(field->m_Height->GetText(), expected);
}

TEST(FreeGameFlow, APlacedBlockCanBePickedUpAgainButNotWhileAnotherFalls) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    const float ground = kit.GroundY();
    MoveBlock* placed = kit.TrayBlock(0);
    kit.DragTo(placed, {-2.0f, ground + 3});
    ASSERT_TRUE(kit.Settle(placed));

    // A tap on a lying block is heard but turns nothing.
    const float lying = placed->Root()->Rotation();
    const int clicks = kit.Count(GameField::BlockClick);
    kit.TapBlock(placed);
    EXPECT_EQ(kit.Count(GameField::BlockClick), clicks + 1);
    EXPECT_NEAR(placed->Root()->Rotation(), lying, 0.5f);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "block_turn"), 0);

    // Picked up and set down elsewhere, it keeps its place in the pool and refills nothing.
    const int refills = kit.Count(GameField::MakerBlock);
    kit.DragTo(placed, {2.0f, ground + 3});
    EXPECT_EQ(placed->State(), BlockState::Drop);
    EXPECT_EQ(kit.Count(GameField::MakerBlock), refills);
    ASSERT_TRUE(kit.Settle(placed));
    EXPECT_NEAR(placed->Root()->Position().x, 2.0f, 0.3f);
    EXPECT_EQ(kit.PoolBlocks().size(), 1u);

    // While a released block is still falling, a placed one cannot be picked up.
    MoveBlock* falling = kit.TrayBlock(1);
    kit.DragTo(falling, {-2.0f, ground + 8});
    ASSERT_EQ(falling->State(), BlockState::Drop);
    const Vec2 from = FreeGameKit::Screen(placed->GetNode()->Position());
    kit.game->Frames().PointerDown(from);
    kit.game->Frames().StepFrames(1);
    kit.game->Frames().PointerMove(from + Vec2{0, 60});
    kit.game->Frames().StepFrames(1);
    EXPECT_NE(placed->State(), BlockState::MoveBlock);
    kit.game->Frames().PointerUp(from + Vec2{0, 60});
    kit.game->Frames().StepFrames(1);
    EXPECT_FALSE(MoveBlock::Shared().Moving);
}

TEST(FreeGameFlow, TheFieldScrollsAsTheTowerGrowsAndBackAsItShrinks) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    Node* panel = field->m_Panel.Get();
    // The probe is stopped; the test reports the tower tops the probe would.
    ASSERT_NE(field->Probe(), nullptr);
    field->Probe()->SetEnabled(false);
    field->Probe()->GetComponent<Rigidbody2D>()->SetSimulated(false);  // and one already falling
    const float lowest = field->CellSize() * static_cast<float>(-field->m_RowLow);
    // The probe's report of a tower top three quarters up the playing area.
    Hub().SendMessage(GameField::RefreshHeight, lowest + 0.75f * field->m_PanelHeight);
    EXPECT_EQ(field->moveIndex, 1);
    EXPECT_TRUE(field->move);
    // While the panel moves, a new height is taken but the marker and label wait.
    const std::string shown = field->m_Height->GetText();
    const float marker = field->m_Slider->LocalPosition().y;
    Hub().SendMessage(GameField::RefreshHeight, lowest + 0.7f * field->m_PanelHeight);
    EXPECT_EQ(field->m_Height->GetText(), shown);
    EXPECT_FLOAT_EQ(field->m_Slider->LocalPosition().y, marker);
    EXPECT_GT(field->oldHeight, 0);
    kit.game->Frames().StepFrames(90);  // 1 s of game time at double speed, and a little more
    EXPECT_FALSE(field->move);
    EXPECT_NEAR(panel->LocalPosition().y, 2 * lowest * field->moveUp, 0.01f) << "a third of the playing area down";
    // The tower falls back: a report low in the (moved) field scrolls back up.
    Hub().SendMessage(GameField::RefreshHeight, lowest + 0.1f * field->m_PanelHeight);
    EXPECT_EQ(field->moveIndex, 0);
    kit.game->Frames().StepFrames(90);
    EXPECT_NEAR(panel->LocalPosition().y, 0, 0.01f);

    // A field that may not scroll never does, however high the tower.
    field->m_Silde = false;
    Hub().SendMessage(GameField::RefreshHeight, lowest + 0.9f * field->m_PanelHeight);
    EXPECT_EQ(field->moveIndex, 0);
    EXPECT_FALSE(field->move);
    field->m_Silde = true;
}

TEST(FreeGameFlow, ATowerBuiltHighScrollsTheFieldDown) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    const float ground = kit.GroundY();
    // A patient child's column of unit cubes, each dropped a little above the top the field
    // last showed, until the tower top passes two thirds of the playing area.
    int dropped = 0;
    for (int i = 0; i < 20 && field->moveIndex == 0; ++i) {
        MoveBlock* cube = kit.CubeInTray(0);
        ASSERT_NE(cube, nullptr);
        kit.DragTo(cube, {0, ground + std::max(field->size_C, 0.0f) + 1.3f});
        ASSERT_EQ(cube->State(), BlockState::Drop);
        ++dropped;
        ASSERT_TRUE(kit.Settle(cube));
        const int reports = kit.Count(GameField::RefreshHeight);
        kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > reports + 1; }, 600);
        ASSERT_EQ(kit.Count(GameField::Gameover), 0) << "the tower stood";
    }
    EXPECT_EQ(field->moveIndex, 1) << "after " << dropped << " cubes, " << field->Height << " m";
    EXPECT_GT(field->Height, 8.0f);
    kit.game->Frames().StepFrames(90);
    EXPECT_NEAR(field->m_Panel->LocalPosition().y, 2 * field->CellSize() * -field->m_RowLow * field->moveUp, 0.01f)
        << "the field moved down a third of the playing area";
}

TEST(FreeGameFlow, ACollapseAgainstAWallEndsTheGameWithItsResult) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    const float ground = kit.GroundY();
    MoveBlock* older = nullptr;
    MoveBlock* newer = nullptr;
    ASSERT_TRUE(kit.PlaceTwoApart(older, newer));
    const int reports = kit.Count(GameField::RefreshHeight);
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > reports + 1; }, 600));
    const float shown = field->Height;

    // The older block topples against the left wall.
    Node* root = older->Root();
    root->SetPosition({-5.3f, root->Position().y + 0.3f, root->Position().z});
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::Gameover) > 0; }, 120));
    EXPECT_EQ(kit.Count(GameField::Gameover), 1) << "one Gameover for the one block placed after it";
    EXPECT_EQ(kit.Count(Global::Open_UIPanel, "UIFreeResult"), 1);
    const auto result = ConfigManager::Current().GetClassT<LeaderParameters>(GameField::OverParameters);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->num, 2);
    EXPECT_FLOAT_EQ(result->high, shown);
    EXPECT_GE(result->time, 0);
    EXPECT_EQ(result->sex, "Girl");
    EXPECT_EQ(result->id, 0);
    kit.game->Frames().StepFrames(1);
    EXPECT_TRUE(kit.PoolBlocks().empty()) << "the field is cleared";
    for (int i = 0; i < 3; ++i) EXPECT_NE(kit.TrayBlock(i), nullptr) << "the tray keeps its blocks";

    // The result screen covers the field: a block cannot be grabbed through it.
    ASSERT_TRUE(kit.game->StepUntilShowing("UIFreeResult"));
    MoveBlock* again = kit.TrayBlock(2);
    kit.DragTo(again, {0, ground + 3});
    EXPECT_NE(again->State(), BlockState::Drop) << "no block is dragged behind the result";

    // The result screen's again button: a new game on the same field.
    ASSERT_TRUE(kit.game->TapWidget("UIFreeResult", "ts_part/btn_cancel"));
    kit.game->Frames().StepFrames(2);
    EXPECT_EQ(kit.Count(GameField::Restart), 1);
    again = kit.TrayBlock(2);
    kit.DragTo(again, {0, ground + 3});
    EXPECT_EQ(again->State(), BlockState::Drop) << "blocks drop again after a restart";
    ASSERT_TRUE(kit.Settle(again));

    // Back home: the field goes away and comes back ready at once.
    Hub().SendMessage(Global::Game_Over);
    EXPECT_FALSE(field->GetNode()->ActiveSelf());
    kit.game->Frames().StepFrames(1);
    EXPECT_TRUE(kit.PoolBlocks().empty());
    const int ready = kit.Count(GameField::LoadGameFinish);
    Hub().SendMessage(Global::Game_Run, std::string("FreePortraitGame"));
    EXPECT_EQ(kit.Count(GameField::LoadGameFinish), ready + 1);
    EXPECT_EQ(kit.Field(), field);
}

TEST(FreeGameFlow, TheNewestBlockTouchingAWallIsRemovedQuietly) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    MoveBlock* older = nullptr;
    MoveBlock* newer = nullptr;
    ASSERT_TRUE(kit.PlaceTwoApart(older, newer));
    Node* root = newer->Root();
    root->SetPosition({5.3f, root->Position().y + 0.3f, root->Position().z});
    kit.game->Frames().StepFrames(10);
    EXPECT_EQ(newer->State(), BlockState::NULL_);
    EXPECT_EQ(kit.Count(GameField::Gameover), 0);
    kit.game->Frames().StepFrames(120);  // 1.4 s of game time
    EXPECT_EQ(kit.PoolBlocks().size(), 1u);
}

// Drawn headless, nothing presents: each frame's drawing must still be finished before the next,
// or a software GPU queues every frame's work (about 0.25 MB a frame of this game on llvmpipe).
// Five hundred drawn frames of blocks dropped and piling up stay within a fixed budget.
TEST(FreeGameFlow, ALongDrawnHeadlessGameKeepsItsMemoryBounded) {
    constexpr double kBudgetMegabytes = 32;
    FreeGameKit kit;
    ASSERT_TRUE(kit.game->Frames().EnableRendering());
    ASSERT_TRUE(kit.StartFreeGame());
    kit.game->Frames().StepFrames(60);  // the field's textures uploaded, the pools filled
    const double before = ResidentMegabytes();
    const float ground = kit.GroundY();
    for (int i = 0; i < 10; ++i) {
        if (MoveBlock* block = kit.TrayBlock(i % 3)) kit.DragTo(block, {-2.0f + 0.5f * (i % 8), ground + 4});
        kit.game->Frames().StepFrames(35);
    }
    const double growth = ResidentMegabytes() - before;
    RecordProperty("growth_mb", std::to_string(growth));
#ifdef QUORVEL_SANITIZE
    // AddressSanitizer keeps freed memory resident (its quarantine), so the budget means nothing
    // there; the game played above is still checked for faults.
    GTEST_SKIP() << "resident memory is not the game's own under AddressSanitizer";
#endif
    EXPECT_LT(growth, kBudgetMegabytes) << "resident memory grew by " << growth << " MB over 500 drawn frames";
}

}  // namespace
}  // namespace qv::test
