// A free game as a child plays it: free play from the home screen, blocks dragged from the tray
// onto the ground and onto each other, refused releases, a tap turn, the height shown and the
// field scrolling, a collapse against a wall ending the game, then restart and back home (the
// in-game and result screens' messages are sent as those screens would send them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "data/ConfigManager.h"
#include "flows/FreeGameKit.h"
#include "harness/LogCapture.h"
#include "game/blocks/Block.h"
#include "game/field/HeightCalibrate.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Text.h"
#include "util/NumberText.h"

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

/// The height of a block's drawn body, world units.
float HeightOf(MoveBlock* block) {
    Node* body = block->Root()->Find("Block");
    auto* sprite = body ? body->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->WorldBounds().size.y : 0;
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
    Node* music = field->GetNode()->Find("GameBGM");
    ASSERT_NE(music, nullptr);
    const auto* player = music->GetComponent<AudioSource>();
    EXPECT_TRUE(player->IsPlaying()) << "the game's own music plays";
    EXPECT_EQ(player->Clip() ? player->Clip()->Name() : "", "game_music");
    ASSERT_TRUE(field->m_Height);
    EXPECT_EQ(field->m_Height->GetText(), "0 m");
    EXPECT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > 0; }, 600))
        << "the probe measures the empty field";
    EXPECT_EQ(field->m_Height->GetText(), "0m");
    EXPECT_FLOAT_EQ(field->Height, 0);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "ruler_grow"), 1) << "0 shown again plays nothing";
}

// Every block template, as the tray offers it and turned a quarter: drawn whole inside its slot,
// and never so small that a child's finger misses it (120 px across at 1080 x 1920).
TEST(FreeGameFlow, EveryBlockFitsWholeInsideItsTraySlotAndIsBigEnoughToGrab) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    const auto templates = ConfigManager::Current().GetStructT<BlockTemplateList>(MiniGameController::kBlocksKey);
    ASSERT_TRUE(templates);
    ASSERT_GE(templates->size(), 20u);
    Node* slot = field->m_BlockPos[1].Get();
    const Bounds box = slot->GetComponent<SpriteRenderer>()->WorldBounds();
    const float pixel = 2 * field->m_WorldScreenHeight / 1920;  // world units per pixel at the reference
    for (const auto& shape : *templates) {
        SCOPED_TRACE(shape->Name());
        while (slot->ChildCount() > 0) kit.game->Frames().GetScene().DestroyImmediate(slot->GetChild(0));
        MoveBlock* block = field->maker->CreateBlock(*shape, slot, nullptr);
        ASSERT_NE(block, nullptr);
        for (int turn = 0; turn < 2; ++turn) {
            kit.game->Frames().StepFrames(1);
            const Bounds drawn = block->GetNode()->Parent()->GetComponent<SpriteRenderer>()->WorldBounds();
            EXPECT_GE(drawn.Min().x, box.Min().x - 1e-3f) << "turn " << turn;
            EXPECT_LE(drawn.Max().x, box.Max().x + 1e-3f) << "turn " << turn;
            EXPECT_GE(drawn.Min().y, box.Min().y - 1e-3f) << "turn " << turn;
            EXPECT_LE(drawn.Max().y, box.Max().y + 1e-3f) << "turn " << turn;
            EXPECT_GE(std::max(drawn.size.x, drawn.size.y), 120 * pixel) << "turn " << turn;
            block->Rotate(-90);
        }
    }
    // QUORVEL_SHOT_TRAY=DIR: every template in the tray, three at a time, to look at.
    if (const char* dir = std::getenv("QUORVEL_SHOT_TRAY")) {
        for (size_t first = 0; first < templates->size(); first += 3) {
            for (size_t i = 0; i < 3; ++i) {
                Node* at = field->m_BlockPos[i].Get();
                while (at->ChildCount() > 0) kit.game->Frames().GetScene().DestroyImmediate(at->GetChild(0));
                if (first + i < templates->size()) field->maker->CreateBlock(*(*templates)[first + i], at, nullptr);
            }
            const std::string file = std::string(dir) + "/tray_" + std::to_string(first / 3) + ".png";
            setenv("QUORVEL_SHOT_FILE", file.c_str(), 1);
            WriteScreenIfAsked(*kit.game, "QUORVEL_SHOT_FILE");
        }
    }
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
    EXPECT_NEAR(field->size_C, HeightOf(first) + HeightOf(second), 0.2f) << "the tower of these two blocks";
    // The label reads the height the field keeps, in metres (heights against a known tower are
    // checked on a tall one, below).
    const std::string shown = field->m_Height->GetText();
    ASSERT_TRUE(std::regex_match(shown, std::regex(R"(\d+(\.\d{1,2})?m)"))) << shown;
    EXPECT_FLOAT_EQ(std::stof(shown), field->Height) << shown;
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

    // A tray block refused the same way wiggles, so the child sees it must wait, and ends the
    // wiggle at its own size.
    MoveBlock* waiting = kit.TrayBlock(2);
    Node* root = waiting->Root();
    const Vec3 size = root->LocalScale();
    const Vec2 at = FreeGameKit::Screen(waiting->GetNode()->Position());
    kit.game->Frames().PointerDown(at);
    kit.game->Frames().StepFrames(1);
    kit.game->Frames().PointerMove(at + Vec2{0, 60});
    kit.game->Frames().StepFrames(3);
    EXPECT_EQ(waiting->State(), BlockState::Prop);
    EXPECT_GT(tween::Count(*root), 0) << "the refused block wiggles";
    kit.game->Frames().PointerUp(at + Vec2{0, 60});
    kit.game->Frames().StepFrames(40);
    EXPECT_EQ(tween::Count(*root), 0);
    EXPECT_FLOAT_EQ(root->LocalScale().x, size.x);
    EXPECT_FLOAT_EQ(root->LocalScale().y, size.y);
}

TEST(FreeGameFlow, BackAndRestartAskFirstWhenTheTowerHasBlocks) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    constexpr const char* kHud = "UIGamePortrait";
    const auto asking = [&] { return kit.game->Find(kHud, "Confirm")->ActiveInHierarchy(); };
    int gameOvers = 0;
    const auto delivery = DelMessageDelivery::Make(&kit, "over", [&](IMessage&) { ++gameOvers; });
    Hub().RegisterListener(Global::Game_Over, delivery);

    // An empty field restarts at once: there is nothing to lose.
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_refresh"));
    kit.game->Frames().StepFrames(2);
    EXPECT_FALSE(asking());
    EXPECT_EQ(kit.Count(GameField::Restart), 1);

    MoveBlock* placed = kit.TrayBlock(0);
    kit.DragTo(placed, {-1.0f, kit.GroundY() + 3});
    ASSERT_TRUE(kit.Settle(placed));

    // Restart with a block placed: the picture question; no keeps the tower.
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_refresh"));
    kit.game->Frames().StepFrames(2);
    ASSERT_TRUE(asking());
    EXPECT_EQ(kit.game->Find(kHud, "Confirm/BG/Picture")->GetComponent<UiImage>()->SpriteName(), "btn_refresh");
    EXPECT_EQ(kit.Count(GameField::Restart), 1) << "nothing happens before the answer";
    ASSERT_TRUE(kit.game->TapWidget(kHud, "Confirm/BG/No"));
    kit.game->Frames().StepFrames(2);
    EXPECT_FALSE(asking());
    EXPECT_EQ(kit.Count(GameField::Restart), 1);
    EXPECT_EQ(kit.PoolBlocks().size(), 1u) << "the tower stays";

    // Back, then no: still playing; back, then yes: home.
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_back"));
    kit.game->Frames().StepFrames(2);
    ASSERT_TRUE(asking());
    EXPECT_EQ(kit.game->Find(kHud, "Confirm/BG/Picture")->GetComponent<UiImage>()->SpriteName(), "btn_back");
    ASSERT_TRUE(kit.game->TapWidget(kHud, "Confirm/BG/No"));
    kit.game->Frames().StepFrames(2);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_TRUE(kit.game->Showing(kHud));

    // Restart, then yes: a new game on an empty field; the next restart asks nothing.
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_refresh"));
    kit.game->Frames().StepFrames(2);
    ASSERT_TRUE(kit.game->TapWidget(kHud, "Confirm/BG/Yes"));
    kit.game->Frames().StepFrames(2);
    EXPECT_EQ(kit.Count(GameField::Restart), 2);
    EXPECT_TRUE(kit.PoolBlocks().empty());
    EXPECT_FALSE(asking());

    // The tower falls while the question is up: the game has ended, the question goes away,
    // and restart asks nothing while the fall plays out.
    MoveBlock* falls = kit.TrayBlock(0);
    kit.DragTo(falls, {-1.0f, kit.GroundY() + 3});
    ASSERT_TRUE(kit.Settle(falls));
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_refresh"));
    kit.game->Frames().StepFrames(2);
    ASSERT_TRUE(asking());
    Hub().SendMessage(GameField::Gameover);
    kit.game->Frames().StepFrames(2);
    EXPECT_FALSE(asking());
    ASSERT_TRUE(kit.Field()->Collapsing());
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_refresh"));
    kit.game->Frames().StepFrames(2);
    EXPECT_FALSE(asking());
    EXPECT_EQ(kit.Count(GameField::Restart), 3);
    EXPECT_FALSE(kit.Field()->Collapsing());

    MoveBlock* again = kit.TrayBlock(1);
    kit.DragTo(again, {1.0f, kit.GroundY() + 3});
    ASSERT_TRUE(kit.Settle(again));
    ASSERT_TRUE(kit.game->TapWidget(kHud, "btn_back"));
    kit.game->Frames().StepFrames(2);
    ASSERT_TRUE(kit.game->TapWidget(kHud, "Confirm/BG/Yes"));
    ASSERT_TRUE(kit.game->StepUntilShowing("UIHome"));
    EXPECT_EQ(gameOvers, 1);
    Hub().RemoveListener(Global::Game_Over, delivery);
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

TEST(FreeGameFlow, TheHeightMarkerStaysOnTheTowerTopAsThePanelScrollsAndGoesToTheGroundOnRestart) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    Node* panel = field->m_Panel.Get();
    Node* marker = field->m_Slider.Get();
    ASSERT_TRUE(panel && marker && field->Probe());
    field->Probe()->SetEnabled(false);
    field->Probe()->GetComponent<Rigidbody2D>()->SetSimulated(false);
    const float ground = kit.GroundY();
    EXPECT_NEAR(marker->Position().y, ground, 1e-4f) << "a new game's 0m sits on the ground";
    const float lowest = field->CellSize() * static_cast<float>(-field->m_RowLow);

    // A report that scrolls the field, then one more while it moves: once the panel stops, the
    // marker stands on the last reported top, carried down with the panel.
    const float top = lowest + 0.75f * field->m_PanelHeight;
    Hub().SendMessage(GameField::RefreshHeight, top);
    ASSERT_TRUE(field->move);
    const float later = lowest + 0.72f * field->m_PanelHeight;
    Hub().SendMessage(GameField::RefreshHeight, later);
    kit.game->Frames().StepFrames(90);
    ASSERT_FALSE(field->move);
    const float moved = panel->Position().y;
    ASSERT_LT(moved, -0.5f);
    EXPECT_NEAR(marker->Position().y, later + moved, 1e-3f) << "the marker moved with the field";
    const float metres = std::floor((later - field->m_LevelPoint->Position().y + moved - 0.05f) /
                                    (MoveBlock::Shared().m_MinUnit * MoveBlock::Shared().m_Scale) * 100) / 100;
    EXPECT_NEAR(field->Height, metres, 0.011f) << "the label shows the last report";
    const Vec2 label = field->m_Height->GetNode()->GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(label.y, field->WorldToView(marker->Position()).y, 0.5f) << "the label stays beside the marker";

    // The same top reported again (it is lower on screen now) keeps the marker there.
    Hub().SendMessage(GameField::RefreshHeight, later + moved);
    EXPECT_NEAR(marker->Position().y, later + moved, 1e-3f);

    // Restart during a scroll: the panel and the marker are back on the ground and stay there.
    Hub().SendMessage(GameField::RefreshHeight, lowest + 0.9f * field->m_PanelHeight);
    ASSERT_TRUE(field->move);
    Hub().SendMessage(GameField::Restart);
    kit.game->Frames().StepFrames(90);
    EXPECT_NEAR(panel->LocalPosition().y, 0, 1e-4f) << "no scroll carries the new game's ground away";
    EXPECT_NEAR(marker->Position().y, kit.GroundY(), 1e-4f);
    EXPECT_EQ(field->m_Height->GetText(), "0m");
    EXPECT_EQ(field->moveIndex, 0);
}

TEST(FreeGameFlow, TheHeightLabelCountsUpToANewHeightWhileTheMarkerIsThereAtOnce) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    field->Probe()->SetEnabled(false);
    field->Probe()->GetComponent<Rigidbody2D>()->SetSimulated(false);
    Node* marker = field->m_Slider.Get();
    Text* label = field->m_Height.Get();
    const float ground = field->m_LevelPoint->Position().y;
    const float unit = MoveBlock::Shared().m_MinUnit * MoveBlock::Shared().m_Scale;
    const auto step = [&] { kit.game->Frames().StepFrames(1); };

    // A tower top about three metres up (low enough not to scroll the field).
    const float top = ground + 3.2f * unit;
    Hub().SendMessage(GameField::RefreshHeight, top);
    ASSERT_FALSE(field->move);
    EXPECT_NEAR(marker->Position().y, top, 1e-4f) << "the marker is on the top at once";
    const std::string target = MetresText(field->Height);
    EXPECT_NE(label->GetText(), target) << "the label counts up to it";
    float previous = 0;
    int frames = 0;
    for (; label->GetText() != target && frames < 120; ++frames) {
        step();
        ASSERT_TRUE(std::regex_match(label->GetText(), std::regex(R"(\d+(\.\d{1,2})?m)"))) << label->GetText();
        const float shown = std::stof(label->GetText());
        EXPECT_GE(shown, previous) << "it never counts back";
        EXPECT_LE(shown, field->Height);
        previous = shown;
    }
    EXPECT_EQ(label->GetText(), target);
    EXPECT_GT(frames, 10) << "counted, not jumped";
    EXPECT_LE(frames, static_cast<int>(MiniGameController::kHeightCountSeconds * 60) + 2);
    step();
    EXPECT_EQ(label->GetText(), target) << "and it stays on the height";

    // A lower top is shown at once.
    Hub().SendMessage(GameField::RefreshHeight, ground + 1.5f * unit);
    EXPECT_EQ(label->GetText(), MetresText(field->Height));
    // Up again, and a restart in the middle of the count: 0 at once, and it stays.
    Hub().SendMessage(GameField::RefreshHeight, top);
    step();
    step();
    Hub().SendMessage(GameField::Restart);
    EXPECT_EQ(label->GetText(), "0m");
    EXPECT_EQ(field->ShownHeight(), 0);
    kit.game->Frames().StepFrames(40);
    EXPECT_EQ(label->GetText(), "0m");
}

TEST(FreeGameFlow, PassingTheBestHeightChimesOnceAndANewRecordIsCheered) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    field->Probe()->SetEnabled(false);
    field->Probe()->GetComponent<Rigidbody2D>()->SetSimulated(false);
    LeaderParameters best;
    best.high = 2.0f;
    ConfigManager::Current().gameData->leader.Add(best);
    Hub().SendMessage(GameField::Restart);  // the next game knows the best to beat
    const float ground = field->m_LevelPoint->Position().y;
    const float unit = MoveBlock::Shared().m_MinUnit * MoveBlock::Shared().m_Scale;
    const auto report = [&](float metres) { Hub().SendMessage(GameField::RefreshHeight, ground + 0.05f + metres * unit); };
    report(1.5f);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "get_star"), 0) << "not past the best yet";
    report(2.5f);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "get_star"), 1) << "past the best: a chime";
    EXPECT_GT(tween::Count(*field->m_Slider), 0) << "and the marker sparkles";
    report(3.0f);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "get_star"), 1) << "once a game";

    // The game ends above the best: the result opens with a cheer.
    Hub().SendMessage(GameField::Gameover);
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "win"), 0);
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(Global::Open_UIPanel, "UIFreeResult") > 0; }, 600));
    EXPECT_EQ(kit.Count(Global::Sound_Sfx, "win"), 1);
}

TEST(FreeGameFlow, ATowerBuiltHighScrollsTheFieldDown) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    const float ground = kit.GroundY();
    // A patient child's column of unit cubes, each dropped a little above the top the field
    // last showed, until the tower top passes two thirds of the playing area.
    int dropped = 0;
    float tower = 0;  // the cubes' drawn heights added up, world units
    for (int i = 0; i < 20 && field->moveIndex == 0; ++i) {
        MoveBlock* cube = kit.CubeInTray(0);
        ASSERT_NE(cube, nullptr);
        kit.DragTo(cube, {0, ground + std::max(field->size_C, 0.0f) + 1.3f});
        ASSERT_EQ(cube->State(), BlockState::Drop);
        ++dropped;
        ASSERT_TRUE(kit.Settle(cube));
        tower += HeightOf(cube);
        const int reports = kit.Count(GameField::RefreshHeight);
        kit.game->Frames().StepUntil([&] { return kit.Count(GameField::RefreshHeight) > reports + 1; }, 600);
        ASSERT_EQ(kit.Count(GameField::Gameover), 0) << "the tower stood";
    }
    EXPECT_EQ(field->moveIndex, 1) << "after " << dropped << " cubes, " << field->Height << " m";
    EXPECT_GT(field->Height, 8.0f);
    // The figure beside the ruler is the column's height in metres (a metre is m_MinUnit x
    // m_Scale world units), give or take the probe's reach and the cut to hundredths.
    const float unit = MoveBlock::Shared().m_MinUnit * MoveBlock::Shared().m_Scale;
    const std::string shown = field->m_Height->GetText();
    ASSERT_TRUE(std::regex_match(shown, std::regex(R"(\d+(\.\d{1,2})?m)"))) << shown;
    EXPECT_NEAR(std::stof(shown), tower / unit, 0.3f / unit + 0.01f)
        << shown << " for " << dropped << " cubes, " << tower << " world units high";
    kit.game->Frames().StepFrames(90);
    EXPECT_NEAR(field->m_Panel->LocalPosition().y, 2 * field->CellSize() * -field->m_RowLow * field->moveUp, 0.01f)
        << "the field moved down a third of the playing area";
}

TEST(FreeGameFlow, ACollapseAgainstAWallEndsTheGameWithItsResult) {
    LogCapture logs;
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
    ConfigManager::Current().Set(GameField::OverParameters, nullptr);
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(GameField::Gameover) > 0; }, 120));
    const double ended = Time::CurrentClock().realtime;
    EXPECT_EQ(kit.Count(GameField::Gameover), 1) << "one Gameover for the one block placed after it";
    // The record is the game's at the moment it ended ...
    const auto result = ConfigManager::Current().GetClassT<LeaderParameters>(GameField::OverParameters);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->num, 2);
    EXPECT_FLOAT_EQ(result->high, shown);
    EXPECT_GE(result->time, 0);
    EXPECT_EQ(result->sex, "Girl");
    EXPECT_EQ(result->id, 0);
    const LeaderParameters taken = *result;
    // ... then the collapse plays out: the tower stays in view and falls for two seconds, no
    // block can be grabbed meanwhile, and the shown height and the record stay as they were.
    EXPECT_EQ(kit.Count(Global::Open_UIPanel, "UIFreeResult"), 0);
    kit.game->Frames().StepFrames(30);
    EXPECT_EQ(kit.PoolBlocks().size(), 2u) << "the fallen tower is still there";
    MoveBlock* grabbed = kit.TrayBlock(0);
    kit.DragTo(grabbed, {0, ground + 3});
    EXPECT_EQ(grabbed->State(), BlockState::Prop) << "no drag while the tower falls";
    // QUORVEL_SHOT_COLLAPSE=FILE: the falling tower, to look at; the drawn run stops there.
    if (std::getenv("QUORVEL_SHOT_COLLAPSE")) return WriteScreenIfAsked(*kit.game, "QUORVEL_SHOT_COLLAPSE");
    ASSERT_TRUE(kit.game->Frames().StepUntil([&] { return kit.Count(Global::Open_UIPanel, "UIFreeResult") > 0; },
                                             600));
    EXPECT_NEAR(Time::CurrentClock().realtime - ended, MiniGameController::kCollapseSeconds, 0.05);
    EXPECT_EQ(kit.Count(Global::Open_UIPanel, "UIFreeResult"), 1) << "one result for the whole collapse";
    EXPECT_FLOAT_EQ(field->Height, shown) << "the height the game ended at stays shown";
    const auto after = ConfigManager::Current().GetClassT<LeaderParameters>(GameField::OverParameters);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->num, taken.num);
    EXPECT_EQ(after->time, taken.time);
    EXPECT_FLOAT_EQ(after->high, taken.high);
    kit.game->Frames().StepFrames(1);
    EXPECT_TRUE(kit.PoolBlocks().empty()) << "the field is cleared behind the result";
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
    EXPECT_EQ(logs.CountOfType(LogType::Warning) + logs.CountOfType(LogType::Error), 0)
        << "a whole free game, from home to its result and again, logs no warning nor error";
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
