// The lessons of the first levels, played as a new child would, through the touch path: the
// move lesson of the Great Wall and the rotate lesson of Stonehenge, with only the hole of the
// overlay reachable at each step, the wrong things a child may do first, the skip button, and
// the flags that keep a lesson from running twice.
//
// QUORVEL_LESSON_SHOTS=DIR writes a picture of every step (in English and in Chinese) into DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/LocalizationManager.h"
#include "flows/FlowSupport.h"
#include "game/autoplay/LevelBuilder.h"
#include "game/blocks/BlockMove.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/LevelPortraitController.h"
#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIGame.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

constexpr const char* kHud = "UIGamePortrait";

Vec2 Screen(Vec3 world) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

class Lesson {
public:
    explicit Lesson(const std::string& language = "English") : m_language(language) {
        GameBootOptions options;
        options.beforeBoot = [this](const std::filesystem::path&) {
            SaveReturningPlayer();
            SystemSetting settings;
            settings.language = m_language;
            SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
            log = std::make_unique<MessageLog>(std::vector<std::string>{
                GameField::GuideOver, GameField::GuideSkip, GameField::Restart, Global::Game_Over,
                GameField::Guide_RotateEnd});
        };
        game = std::make_unique<GameHarness>(options);
        if (const char* dir = std::getenv("QUORVEL_LESSON_SHOTS")) {
            m_shots = dir;
            std::filesystem::create_directories(m_shots);
            render = game->Frames().EnableRendering();
        }
    }

    TestHarness& F() { return game->Frames(); }
    Scene& GetScene() { return F().GetScene(); }
    UIGame* Hud() { return dynamic_cast<UIGame*>(game->Panel(kHud)); }
    Node* HudNode(const std::string& path) { return game->Find(kHud, path); }
    bool Shown(const std::string& path) {
        Node* node = HudNode(path);
        return node && node->ActiveInHierarchy();
    }
    bool MaskShown() { return Shown("Mark"); }
    std::string Bubble(int i) { return game->TextOf(kHud, "Mark/Guide" + std::to_string(i) + "/Text"); }
    static std::string Said(const std::string& key) {
        std::string text = LocalizationManager::Current().Get(key);
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
            text.replace(at, 2, "\n");
        return text;
    }
    int Heard(const std::string& name) {
        int n = 0;
        for (const auto& e : log->Entries()) n += e.name == name;
        return n;
    }

    LevelPortraitController* Field() {
        for (const auto& root : GetScene().Roots())
            if (root->Name() == "LevelPortraitGame" && root->ActiveInHierarchy())
                return root->GetComponent<LevelPortraitController>();
        return nullptr;
    }

    /// Opens level `id` as the start dialog does (the builder only starts it: it places
    /// nothing) and waits until the tray is filled and the loading screen has gone.
    bool Open(const std::string& id, bool lessonsSeen = false) {
        if (!game->Showing("UIHome") && !game->StepUntilShowing("UIHome")) return false;
        auto* builder = GetScene().CreateNode("Opener")->AddComponent<LevelBuilder>();
        builder->levels = {id};
        builder->leaveOut = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        builder->lessonsSeen = lessonsSeen;
        const bool ready = F().StepUntil(
            [&] {
                LevelPortraitController* f = Field();
                return f && f->LevelLoaded() && f->maker && !BlockMaker::SlotEmpty(f->m_BlockPos[2].Get()) &&
                       !GetScene().Find("UILoadGame") && game->Showing(kHud);
            },
            60 * 20);
        F().StepFrames(10);
        return ready;
    }

    /// From the level list back to the home screen, as its home button does.
    void BackHome() {
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string("UILevel"));
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("UIHome", "UIHome", ResourcePath::Default));
        F().StepFrames(5);
    }

    MoveBlock* TrayBlock(size_t slot) {
        Node* node = Field()->m_BlockPos[slot].Get();
        if (!node || node->ChildCount() == 0) return nullptr;
        return node->GetChild(0)->GetComponentInChildren<MoveBlock>(true);
    }
    Vec2 At(MoveBlock* block) { return Screen(block->GetNode()->Position()); }
    Vec3 Ground() { return Field()->m_LevelPoint->Position(); }

    /// The hole of the overlay on screen.
    Rect Hole() { return RectTransform::Of(HudNode("Mark/TargetArea"))->ScreenRect(); }

    /// Every point of a grid over the screen that is outside the hole is caught by the overlay
    /// (or its skip button); the points inside reach past it. False names the first point
    /// that is wrong.
    ::testing::AssertionResult OnlyTheHoleIsReachable() {
        const EventSystem* events = EventSystem::Of(GetScene());
        const Node* mark = HudNode("Mark");
        const Rect hole = Hole();
        const float w = static_cast<float>(Camera::Main()->PixelWidth());
        const float h = static_cast<float>(Camera::Main()->PixelHeight());
        int inside = 0;
        for (int gx = 0; gx <= 24; ++gx)
            for (int gy = 0; gy <= 40; ++gy) {
                const Vec2 p{w * gx / 24.0f, h * gy / 40.0f};
                const auto hits = events->RaycastAll(p);
                const bool caught = !hits.empty() && (hits[0].node == mark || hits[0].node->Parent() == mark);
                const bool inHole = Rect{hole.x + 1, hole.y + 1, hole.width - 2, hole.height - 2}.Contains(p);
                const bool onEdge = !inHole && hole.Contains(p);
                if (onEdge) continue;
                inside += inHole;
                if (inHole && caught) return ::testing::AssertionFailure() << "inside the hole, caught at " << p.x << "," << p.y;
                if (!inHole && !caught) return ::testing::AssertionFailure() << "outside the hole, reached at " << p.x << "," << p.y;
            }
        if (hole.IsEmpty()) return ::testing::AssertionFailure() << "no hole";
        return ::testing::AssertionSuccess() << inside << " points in the hole";
    }

    /// Presses at the block, lifts it a little and carries the copy to `world` (its centre),
    /// without letting go.
    void Hold(MoveBlock* block, Vec3 world) {
        const Vec2 from = At(block);
        F().PointerDown(from);
        F().StepFrames(1);
        F().PointerMove(from + Vec2{0, 20});
        F().StepFrames(2);
        const Vec2 to = Screen(world - block->GetMove()->OffsetY());
        for (int i = 1; i <= 10; ++i) {
            F().PointerMove(from + Vec2{0, 20} + (to - from - Vec2{0, 20}) * (static_cast<float>(i) / 10));
            F().StepFrames(1);
        }
        m_finger = to;
    }
    void LetGo() {
        F().PointerUp(m_finger);
        F().StepFrames(2);
    }
    bool StepUntilSettled(MoveBlock* block) {
        return F().StepUntil(
            [&] { return block->State() == BlockState::Movable || block->State() == BlockState::Fixed; }, 600);
    }
    /// Somewhere open above the ground, `x` world units from the centre.
    Vec3 Open(float x) { return Ground() + Vec3{x, 2.5f, 0}; }

    void Shot(const std::string& name) {
        if (!render) return;
        F().StepFrames(2);
        std::shared_ptr<Texture> picture;
        render->CaptureAtEndOfFrame({0, 0, Camera::Main()->PixelWidth(), Camera::Main()->PixelHeight()},
                                    [&](std::shared_ptr<Texture> t) { picture = std::move(t); });
        F().StepFrames(1);
        if (picture)
            std::ofstream(m_shots / (m_language + "_" + name + ".png"), std::ios::binary) << picture->EncodeToPNG();
    }

    std::unique_ptr<MessageLog> log;
    std::unique_ptr<GameHarness> game;
    RenderService* render = nullptr;

private:
    std::string m_language;
    std::filesystem::path m_shots;
    Vec2 m_finger;
};

/// The whole move lesson, with the wrong things first at the steps where a child may do them.
void PlayTheMoveLesson(Lesson& play) {
    ASSERT_TRUE(play.Open("great_wall"));
    UIGame* hud = play.Hud();
    ASSERT_TRUE(hud);
    MoveBlock* guided = MoveBlock::Shared().GuideMoveBlock.Get();
    ASSERT_TRUE(guided) << "the first block of the first level carries the lesson";
    MoveBlock* other = play.TrayBlock(1);
    ASSERT_TRUE(other && other != guided);

    // Step 1: drag the highlighted block.
    ASSERT_TRUE(play.MaskShown());
    EXPECT_EQ(hud->step, 1);
    EXPECT_TRUE(hud->guideB);
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip1"));
    EXPECT_TRUE(play.Shown("Mark/Head") && play.Shown("Mark/Default") && play.Shown("Mark/Button"));
    EXPECT_TRUE(play.Hole().Contains(play.At(guided))) << "the hole is on the guided block";
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Shot("1_drag");
    // Outside the hole nothing reacts: not the back button, not another block.
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_back"));
    play.F().StepFrames(3);
    EXPECT_EQ(play.Heard(Global::Game_Over), 0);
    play.Hold(other, play.Open(2));
    play.LetGo();
    EXPECT_EQ(other->State(), BlockState::Prop) << "the other block stayed in the tray";
    // The wrong thing first: the guided block let go down in the tray is refused, and the
    // lesson starts over at step 1.
    play.Hold(guided, guided->GetNode()->Position());
    EXPECT_EQ(hud->step, 2) << "held";
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip2"));
    EXPECT_TRUE(play.Shown("Mark/Drop"));
    play.Shot("2_held");
    play.LetGo();
    ASSERT_TRUE(play.F().StepUntil([&] { return guided->State() == BlockState::Prop; }, 60));
    EXPECT_EQ(hud->step, 1);
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip1"));
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());

    // Steps 2 and 3: into the field; it settles and the lesson waits.
    play.Hold(guided, play.Open(-1));
    EXPECT_TRUE(play.Hole().Contains(play.At(guided))) << "the hole follows the held block";
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(guided));
    EXPECT_EQ(hud->step, 3);
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip3"));
    play.F().StepFrames(5);
    EXPECT_TRUE(play.Hole().Contains(play.At(guided))) << "the hole is on the settled block";
    play.Shot("3_settled");
    // Picked up and set down again during the wait: the wait starts again.
    play.Hold(guided, play.Open(1));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(guided));
    play.F().StepFrames(60);
    EXPECT_EQ(hud->step, 3) << "2 game seconds after the block settled again, the lesson still waits";
    EXPECT_FALSE(play.Hud()->btn_tip->GetNode()->ActiveInHierarchy() &&
                 play.Hole().Contains(RectTransform::Of(hud->btn_tip->GetNode())->ScreenRect().Center()))
        << "the picture button lies outside the hole during the wait";

    // Step 4: the picture button.
    ASSERT_TRUE(play.F().StepUntil([&] { return hud->step == 4; }, 120));
    EXPECT_EQ(play.Bubble(1), Lesson::Said("tip4"));
    EXPECT_FALSE(play.Shown("Mark/Guide0"));
    EXPECT_TRUE(play.Hole().Contains(RectTransform::Of(hud->btn_tip->GetNode())->ScreenRect().Center()));
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Shot("4_picture_button");
    // The block is outside the hole now: a drag does nothing.
    const Vec3 before = guided->GetNode()->Position();
    play.Hold(guided, play.Open(-3));
    play.LetGo();
    EXPECT_EQ(guided->State(), BlockState::Movable);
    EXPECT_NEAR(guided->GetNode()->Position().x, before.x, 0.05f);
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_tip"));
    play.F().StepFrames(5);
    EXPECT_TRUE(play.Shown("Tips"));
    EXPECT_FALSE(play.MaskShown());
    play.Shot("5_picture");
    ASSERT_TRUE(play.game->TapWidget(kHud, "Tips/BG/Button"));
    play.F().StepFrames(5);

    // Step 7: place the block again.
    EXPECT_FALSE(play.Shown("Tips"));
    ASSERT_TRUE(play.MaskShown());
    EXPECT_EQ(hud->step, 7);
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip7"));
    EXPECT_TRUE(play.Hole().Contains(play.At(guided)));
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Shot("7_again");
    play.Hold(guided, play.Open(-2.5f));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(guided));
    play.F().StepFrames(3);

    // Last: the restart button.
    EXPECT_EQ(play.Bubble(1), Lesson::Said("tip5"));
    EXPECT_TRUE(play.Hole().Contains(RectTransform::Of(hud->btn_refresh->GetNode())->ScreenRect().Center()));
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Shot("8_restart");
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_refresh"));
    play.F().StepFrames(5);
    EXPECT_EQ(play.Heard(GameField::GuideOver), 1);
    EXPECT_EQ(play.Heard(GameField::Restart), 1);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(hud->guideB);
    EXPECT_EQ(Application::Current()->GetPrefs().GetFloat("great_wallmove", 0), 1);
}

TEST(MoveLesson, ANewChildPlaysItThroughTheHoleToTheEndAndItDoesNotComeBack) {
    Lesson play;
    PlayTheMoveLesson(play);
    if (::testing::Test::HasFatalFailure()) return;
    // After the restart the level plays without the lesson: any block can be dragged.
    play.F().StepFrames(30);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(MoveBlock::Shared().GuideMoveBlock);
    MoveBlock* second = play.TrayBlock(1);
    ASSERT_TRUE(second);
    play.Hold(second, play.Open(2));
    play.LetGo();
    EXPECT_TRUE(play.StepUntilSettled(second)) << "another block than the first could be placed";
    // And a new game of the level has no lesson either (leaving a tower asks first).
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_back"));
    play.F().StepFrames(2);
    ASSERT_TRUE(play.game->TapWidget(kHud, "Confirm/BG/Yes"));
    ASSERT_TRUE(play.game->StepUntilShowing("UILevel"));
    play.BackHome();
    ASSERT_TRUE(play.Open("great_wall"));
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(MoveBlock::Shared().GuideMoveBlock);
}

TEST(MoveLesson, SkippedDuringTheWaitItEndsThereAndNothingOfItComesBack) {
    Lesson play;
    ASSERT_TRUE(play.Open("great_wall"));
    UIGame* hud = play.Hud();
    MoveBlock* guided = MoveBlock::Shared().GuideMoveBlock.Get();
    ASSERT_TRUE(guided);
    play.Hold(guided, play.Open(-1));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(guided));
    ASSERT_EQ(hud->step, 3);
    ASSERT_TRUE(play.game->TapWidget(kHud, "Mark/Button"));
    play.F().StepFrames(3);
    EXPECT_EQ(play.Heard(GameField::GuideSkip), 1);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_EQ(Application::Current()->GetPrefs().GetFloat("great_wallmove", 0), 1);
    // The wait of the lesson would have pointed at the picture button by now.
    play.F().StepFrames(240);
    EXPECT_FALSE(play.MaskShown()) << "the lesson came back after it was skipped";
    EXPECT_FALSE(play.Shown("Mark/Guide1"));
    // The picture opens and closes as in any game, without the lesson.
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_tip"));
    play.F().StepFrames(3);
    ASSERT_TRUE(play.game->TapWidget(kHud, "Tips/BG/Button"));
    play.F().StepFrames(3);
    EXPECT_FALSE(play.MaskShown());
    MoveBlock* second = play.TrayBlock(1);
    ASSERT_TRUE(second);
    play.Hold(second, play.Open(2));
    play.LetGo();
    EXPECT_TRUE(play.StepUntilSettled(second));
}

TEST(MoveLesson, AGuidedBlockLostOffTheFieldComesBackAndTheLessonStartsOnIt) {
    Lesson play;
    ASSERT_TRUE(play.Open("great_wall"));
    UIGame* hud = play.Hud();
    MoveBlock* guided = MoveBlock::Shared().GuideMoveBlock.Get();
    ASSERT_TRUE(guided);
    play.Hold(guided, play.Open(-1));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(guided));
    // Picked up again and let go below the ground: the level block is removed, and the
    // overlay goes with it, so the child can play on.
    play.Hold(guided, play.Ground() + Vec3{-1, -0.8f, 0});
    play.LetGo();
    play.F().StepFrames(5);
    EXPECT_EQ(guided->State(), BlockState::NULL_) << "the block is being removed";
    EXPECT_FALSE(play.MaskShown());
    ASSERT_TRUE(play.F().StepUntil([&] { return !static_cast<bool>(MoveBlock::Shared().GuideMoveBlock); }, 120));
    play.F().StepFrames(300);
    EXPECT_FALSE(play.MaskShown()) << "the wait of the lost block is over";
    // Another block placed frees a slot; the lost block comes back there, with its lesson.
    MoveBlock* other = play.TrayBlock(1);
    ASSERT_TRUE(other);
    play.Hold(other, play.Open(2));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(other));
    ASSERT_TRUE(play.F().StepUntil([&] { return static_cast<bool>(MoveBlock::Shared().GuideMoveBlock); }, 60));
    play.F().StepFrames(5);
    MoveBlock* again = MoveBlock::Shared().GuideMoveBlock.Get();
    EXPECT_EQ(again->State(), BlockState::Prop);
    EXPECT_EQ(hud->step, 1);
    ASSERT_TRUE(play.MaskShown());
    EXPECT_TRUE(play.Hole().Contains(play.At(again))) << "the hole is on the block that came back";
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Hold(again, play.Open(-2));
    play.LetGo();
    ASSERT_TRUE(play.StepUntilSettled(again));
    EXPECT_EQ(hud->step, 3);
}

TEST(RotateLesson, ATapOnTheBlockEndsItAfterTheWrongThingsAndItDoesNotComeBack) {
    Lesson play;
    ASSERT_TRUE(play.Open("stonehenge"));
    MoveBlock* guided = MoveBlock::Shared().GuideRotateBlock.Get();
    ASSERT_TRUE(guided) << "the first block of the second level carries the rotate lesson";
    ASSERT_TRUE(play.MaskShown());
    EXPECT_EQ(play.Bubble(0), Lesson::Said("tip8"));
    EXPECT_TRUE(play.Shown("Mark/rotate") && play.Shown("Mark/Head") && play.Shown("Mark/Button"));
    EXPECT_TRUE(play.Hole().Contains(play.At(guided)));
    EXPECT_TRUE(play.OnlyTheHoleIsReachable());
    play.Shot("9_rotate");
    // The wrong things: a drag of the guided block, a tap on another block, the back button.
    const float turn = guided->Root()->LocalRotation();
    play.Hold(guided, play.Open(0));
    play.LetGo();
    play.F().StepFrames(3);
    EXPECT_EQ(guided->State(), BlockState::Prop);
    MoveBlock* other = play.TrayBlock(1);
    ASSERT_TRUE(other);
    const float otherTurn = other->Root()->LocalRotation();
    play.F().Tap(play.At(other));
    play.F().StepFrames(3);
    EXPECT_EQ(other->Root()->LocalRotation(), otherTurn) << "a block outside the hole did not turn";
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_back"));
    play.F().StepFrames(3);
    EXPECT_EQ(play.Heard(Global::Game_Over), 0);
    ASSERT_TRUE(play.MaskShown()) << "the lesson still waits for its tap";
    // The tap.
    play.F().Tap(play.At(guided));
    play.F().StepFrames(3);
    EXPECT_EQ(play.Heard(GameField::Guide_RotateEnd), 1);
    EXPECT_NE(guided->Root()->LocalRotation(), turn);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(play.Shown("Block")) << "no highlight is left over the tray";
    EXPECT_EQ(Application::Current()->GetPrefs().GetFloat("stonehengerotate", 0), 1);
    // Every block can be dragged now, and a restart brings no lesson back.
    play.Hold(other, play.Open(2));
    play.LetGo();
    EXPECT_TRUE(play.StepUntilSettled(other));
    ASSERT_TRUE(play.game->TapWidget(kHud, "btn_refresh"));
    play.F().StepFrames(30);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(MoveBlock::Shared().GuideRotateBlock);
}

TEST(RotateLesson, SkippedItEndsAndEveryBlockCanBeDragged) {
    Lesson play;
    ASSERT_TRUE(play.Open("stonehenge"));
    ASSERT_TRUE(MoveBlock::Shared().GuideRotateBlock);
    ASSERT_TRUE(play.game->TapWidget(kHud, "Mark/Button"));
    play.F().StepFrames(3);
    EXPECT_EQ(play.Heard(GameField::GuideSkip), 1);
    EXPECT_FALSE(play.MaskShown());
    EXPECT_FALSE(MoveBlock::Shared().GuideRotateBlock) << "the skipped lesson no longer holds the other blocks";
    EXPECT_EQ(Application::Current()->GetPrefs().GetFloat("stonehengerotate", 0), 1);
    MoveBlock* other = play.TrayBlock(1);
    ASSERT_TRUE(other);
    play.Hold(other, play.Open(2));
    play.LetGo();
    EXPECT_TRUE(play.StepUntilSettled(other));
}

TEST(MoveLesson, InChineseTheBubblesSayTheChineseTexts) {
    Lesson play("Chinese");
    PlayTheMoveLesson(play);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_NE(Lesson::Said("tip1").find("积木"), std::string::npos) << "the texts were the Chinese ones";
}

}  // namespace
}  // namespace qv::test
