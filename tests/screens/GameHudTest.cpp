// The in-game panel over the play field: what it shows in a free game and in a level game, how
// its counter follows the game's messages, the building picture, the overlap hint, the buttons
// and their lock during the countdown.
#include <gtest/gtest.h>

#include <cmath>

#include "ScreenTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIGame.h"
#include "screens/tutorial/GuideMask.h"

namespace qv::test {
namespace {

// Puts the in-game panel into a known kind of game, then drives it by messages and button presses
// and checks its nodes, its texts and the messages it sends back. The launch record is set before
// the panel opens, since a free game and a level game give a different panel. SentMessages is
// created after the opening, so it holds only what the tested action causes. Tests that loop over
// cases close the panel at the end of each pass, which makes the next OpenHud a new showing with
// fresh counts.
constexpr const char* kHud = "UIGamePortrait";

class GameHudTest : public ScreenTest {
protected:
    // The panel is opened and found by its panel name, while the second argument is the class
    // name; the two differ here.
    UIGame* OpenHud() {
        Open(kHud, "UIGame");
        return Panel<UIGame>(kHud);
    }
    // The string "none" in the launch record's place marks a free game. The free mode button on
    // the home screen is expected to leave the same value.
    void StartFreeGame() { ConfigManager::Current().Set(GameField::LevelParameters, std::string("none")); }
    // Serves a table whose single level is Tower and launches it under the given index. Index and
    // block count are independent: StartLevel(3) still gives seven blocks.
    void StartLevel(int index, int blocks = 7) {
        ServeLevels({{"Tower", blocks}});
        Launch(index, "Tower");
    }
    // True only if the node and its parents are active, so a child of a hidden parent counts as
    // not shown. Tests that care about a node's own switch ask ActiveSelf instead.
    bool Shown(const std::string& path) const {
        Node* node = Find(kHud, path);
        return node && node->ActiveInHierarchy();
    }
    // Reads the label itself, so that a test can compare what the player sees with the panel's
    // block field.
    std::string Counter() const { return Find(kHud, "Image/Text")->GetComponent<Text>()->GetText(); }
    // Name and value must both match. Comparing floats exactly works because the value is a level
    // index such as 3, which a float holds without rounding.
    int DesignEvents(const std::string& name, float value) const {
        int count = 0;
        for (const auto& e : Analytics::Recorded())
            count += e.kind == AnalyticsEvent::Kind::Design && e.name == name && e.value == value;
        return count;
    }
};

TEST_F(GameHudTest, ItOpensWithItsHelpersHidden) {
    StartFreeGame();
    UIGame* hud = OpenHud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(Visible(kHud));
    EXPECT_EQ(hud->CurrentUIType().UIForm_Type, UIFormType::PopUp);
    EXPECT_EQ(hud->CurrentUIType().UIForm_Show, UIShowMode::HideOther);
    EXPECT_EQ(hud->CurrentUIType().UIForm_Lucency, UILucency::Lucency);
    for (const char* path : {"btn_back", "btn_refresh"}) EXPECT_TRUE(Shown(path)) << path;
    // Asks each node for its own switch. Through Shown, the children of the hidden Mark would pass
    // even if they were switched on and would appear together with it.
    for (const char* path : {"Tips", "Tip6", "Mark", "Mark/Head", "Mark/Drop", "Mark/Default", "Mark/rotate",
                             "Mark/Button", "Mark/Guide0", "Mark/Guide1", "Countdown"})
        EXPECT_FALSE(Find(kHud, path)->ActiveSelf()) << path;
}

TEST_F(GameHudTest, AFreeGameHasNoCounterNorPictureAndBlocksCountForNothing) {
    StartFreeGame();
    UIGame* hud = OpenHud();
    EXPECT_FALSE(Shown("Image"));
    EXPECT_FALSE(Shown("btn_tip"));
    EXPECT_FALSE(hud->parameters);
    // In a level these three messages would take one off the counter. Here it has to stay at 0 and
    // not fall to -1.
    for (const std::string& message : {GameField::MakerBlock, GameField::DestoryBlock, GameField::MakerBlock})
        Send(message);
    EXPECT_EQ(hud->block, 0);
    EXPECT_EQ(Counter(), "0");
}

TEST_F(GameHudTest, ALevelGameCountsTheBlocksStillToPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        int shown;
    };
    // A placed block takes one off and a destroyed one gives it back: 7 - 1 - 1 = 5 and 7 - 1 + 1
    // = 7. Restart goes back to the full count however many were placed, so one block after it
    // leaves 6.
    const Case cases[] = {
        {"at the start", {}, 7},
        {"two blocks placed", {GameField::MakerBlock, GameField::MakerBlock}, 5},
        {"one placed, then destroyed", {GameField::MakerBlock, GameField::DestoryBlock}, 7},
        {"restart after three", {GameField::MakerBlock, GameField::MakerBlock, GameField::MakerBlock, GameField::Restart}, 7},
        {"placed after a restart", {GameField::MakerBlock, GameField::Restart, GameField::MakerBlock}, 6},
    };
    // Launched once for all cases: each new showing has to read the same record again and start
    // from 7.
    StartLevel(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIGame* hud = OpenHud();
        EXPECT_TRUE(Shown("Image"));
        EXPECT_TRUE(Shown("btn_tip"));
        for (const auto& message : c.messages) Send(message);
        EXPECT_EQ(hud->block, c.shown);
        EXPECT_EQ(Counter(), std::to_string(c.shown));
        Send(Global::Colse_UIPanel, std::string(kHud));
    }
    // Five cases open the panel five times, so five events with the value 3 are due. The Restart
    // messages in two of the cases must not add any.
    EXPECT_EQ(DesignEvents("level_start", 3), static_cast<int>(std::size(cases))) << "one per showing";
}

TEST_F(GameHudTest, ALevelTheTablesDoNotKnowCountsZeroAndSaysSo) {
    ServeLevels({});
    Launch(1, "Nowhere");
    // Capturing starts before the panel opens, because the unknown level is reported during the
    // opening.
    LogCapture logs;
    UIGame* hud = OpenHud();
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(hud->block, 0);
    EXPECT_GE(logs.Count("Nowhere"), 1);
}

TEST_F(GameHudTest, RestartResetsTheCounterAndTellsTheGame) {
    StartLevel(1, 4);
    UIGame* hud = OpenHud();
    // Takes the counter from 4 to 3, so that the reset can be seen, and makes the refresh button
    // ask before it restarts.
    Send(GameField::MakerBlock);
    SentMessages sent({GameField::Restart, GameField::GuideOver});
    Press(kHud, "btn_refresh");
    // A block is in the field: the picture question comes first.
    EXPECT_TRUE(Find(kHud, "Confirm")->ActiveSelf());
    EXPECT_TRUE(sent.Names().empty());
    Press(kHud, "Confirm/BG/Yes");
    EXPECT_FALSE(Find(kHud, "Confirm")->ActiveSelf());
    EXPECT_EQ(hud->block, 4);
    // GuideOver is watched too, so this list also shows that no tutorial end is reported when none
    // was running.
    EXPECT_EQ(sent.Names(), std::vector<std::string>{GameField::Restart});
}

TEST_F(GameHudTest, RestartDuringTheTutorialEndsItBeforeTheGameRestarts) {
    StartLevel(1);
    UIGame* hud = OpenHud();
    // The tutorial is not played here: overlay, skip button and flag are set by hand to the state
    // it would have.
    Find(kHud, "Mark")->SetActive(true);
    Find(kHud, "Mark/Button")->SetActive(true);
    hud->guideB = true;
    SentMessages sent({GameField::Restart, GameField::GuideOver});
    Press(kHud, "btn_refresh");
    // The list is compared in the order of sending, so Restart ahead of GuideOver fails even
    // though both were sent. No block was placed, hence no question came between the press and the
    // messages.
    EXPECT_EQ(sent.Names(), (std::vector<std::string>{GameField::GuideOver, GameField::Restart}));
    EXPECT_FALSE(hud->guideB);
    EXPECT_FALSE(Find(kHud, "Mark")->ActiveSelf());
    EXPECT_FALSE(Find(kHud, "Mark/Button")->ActiveSelf());
}

TEST_F(GameHudTest, SkippingTheTutorialHidesItAndTellsTheGame) {
    StartLevel(1);
    UIGame* hud = OpenHud();
    Find(kHud, "Mark")->SetActive(true);
    Find(kHud, "Mark/Button")->SetActive(true);
    hud->guideB = true;
    // Restart is watched to show that skipping the tutorial leaves the running game alone.
    SentMessages sent({GameField::GuideSkip, GameField::Restart});
    Press(kHud, "Mark/Button");
    EXPECT_EQ(sent.Names(), std::vector<std::string>{GameField::GuideSkip});
    EXPECT_FALSE(hud->guideB);
    EXPECT_FALSE(Find(kHud, "Mark")->ActiveSelf());
}

TEST_F(GameHudTest, BackLeavesAFreeGameForHomeAndRecordsTheModeAsComplete) {
    StartFreeGame();
    OpenHud();
    SentMessages sent({Global::Game_Over, Global::Open_UIPanel});
    Press(kHud, "btn_back");
    EXPECT_EQ(sent.Bodies(Global::Game_Over).size(), 1u);
    EXPECT_EQ(sent.Bodies(Global::Open_UIPanel), std::vector<std::string>{"UIHome"});
    EXPECT_TRUE(Visible("UIHome"));
    EXPECT_FALSE(Visible(kHud));
    // The free mode is recorded as 2, the same number the home screen gives with mode_start.
    EXPECT_EQ(ProgressionEvents(), std::vector<std::string>{"Complete mode_complete 2"});
}

TEST_F(GameHudTest, BackLeavesALevelGameForTheLevelListWithoutAnEvent) {
    StartLevel(2);
    OpenHud();
    SentMessages sent({Global::Game_Over, Global::Open_UIPanel, Global::Colse_UIPanel});
    Press(kHud, "btn_back");
    // Names() holds all three watched messages in one sequence, so its front is the first one
    // sent, while Bodies() picks out a single kind.
    EXPECT_EQ(sent.Names().front(), Global::Game_Over) << "the game ends before the screens change";
    EXPECT_EQ(sent.Bodies(Global::Open_UIPanel), std::vector<std::string>{"UILevel"});
    EXPECT_EQ(sent.Bodies(Global::Colse_UIPanel), std::vector<std::string>{kHud});
    EXPECT_TRUE(ProgressionEvents().empty());
}

TEST_F(GameHudTest, ThePictureOfTheBuildingFitsTheScreen) {
    struct Case {
        Vec2 picture;  // width, height
        float scale;
    };
    // A picture is scaled only if it is over 800 across or 1000 high, and then its longer side is
    // fitted to that side's limit. For 1300 by 1200 that is the width: 800 / 1300 is about 0.62,
    // which makes the height about 738. The picture that fits comes after a shrunk one to show
    // that the scale returns to 1.
    const Case cases[] = {{{850, 900}, 1000.0f / 900},   // too wide, but higher than wide: by its height
                          {{900, 700}, 800.0f / 900},    // too wide: fits 800 across
                          {{1300, 1200}, 800.0f / 1300}, // both, wider than high
                          {{700, 600}, 1.0f},            // fits as it is, after a shrunk one
                          {{600, 1100}, 1000.0f / 1100}}; // too high: fits 1000 high
    StartLevel(1);
    for (const auto& c : cases) {
        ServeSprites({{"refer_Tower", c.picture}});
        OpenHud();
        Node* image = Find(kHud, "Tips/BG/Image");
        Press(kHud, "btn_tip");
        EXPECT_TRUE(Shown("Tips"));
        EXPECT_EQ(image->GetComponent<UiImage>()->SpriteName(), "refer_Tower");
        // The node keeps the picture's full size; the fitting is done by the scale alone, equally
        // in x and y.
        EXPECT_EQ(RectTransform::Of(image)->m_SizeDelta, c.picture);
        EXPECT_FLOAT_EQ(image->LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(image->LocalScale().y, c.scale);
        Press(kHud, "Tips/BG/Button");
        EXPECT_FALSE(Shown("Tips"));
        Send(Global::Colse_UIPanel, std::string(kHud));
    }
}

TEST_F(GameHudTest, AMissingPictureStillOpensThePopupAndSaysSo) {
    StartLevel(1);
    ServeSprites({});
    OpenHud();
    // Starts after the panel is open, so the one line counted below comes from pressing the
    // button.
    LogCapture logs;
    Press(kHud, "btn_tip");
    EXPECT_TRUE(Shown("Tips"));
    EXPECT_EQ(Find(kHud, "Tips/BG/Image")->GetComponent<UiImage>()->SpriteName(), "");
    EXPECT_EQ(logs.Count("refer_Tower"), 1);
}

TEST_F(GameHudTest, TheOverlapHintShowsAtMostFourTimesAGameAndOnlyInTheFirstTwoLevels) {
    struct Case {
        const char* what;
        int level;  // 0: a free game
        bool tutorial;
        int shown;  // of five hints
    };
    const Case cases[] = {{"level 1", 1, false, 4},
                          {"level 2", 2, false, 4},
                          {"level 3", 3, false, 0},
                          {"a free game", 0, false, 0},
                          {"during the move tutorial", 1, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.level) StartLevel(c.level);
        else StartFreeGame();
        UIGame* hud = OpenHud();
        // Set after the opening, in place of a tutorial that is really running.
        hud->guideB = c.tutorial;
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            Send(GameField::Tip_Show);
            // The result counts as 0 or 1, so five hints of which the last is refused add up to 4.
            shown += Shown("Tip6");
            Send(GameField::Tip_Hide);
            EXPECT_FALSE(Shown("Tip6"));
        }
        EXPECT_EQ(shown, c.shown);
        hud->guideB = false;
        Send(Global::Colse_UIPanel, std::string(kHud));
    }
}

TEST_F(GameHudTest, TheOverlapHintReadsOnTwoLinesAndComesBackInTheNextGame) {
    StartLevel(1);
    OpenHud();
    // Four requests without a hide between them use up the allowance: messages count, not changes
    // on the screen. The hide then clears the hint, so that the fifth request can be seen to do
    // nothing.
    for (int i = 0; i < 4; ++i) Send(GameField::Tip_Show);
    Send(GameField::Tip_Hide);
    Send(GameField::Tip_Show);
    EXPECT_FALSE(Shown("Tip6"));
    Send(Global::Colse_UIPanel, std::string(kHud));
    OpenHud();
    Send(GameField::Tip_Show);
    EXPECT_TRUE(Shown("Tip6"));
    const std::string hint = Find(kHud, "Tip6/Text")->GetComponent<Text>()->GetText();
    EXPECT_EQ(hint, "Blocks can't overlap.\nTry another spot!");
}

TEST_F(GameHudTest, DuringTheCountdownTheButtonsDoNotReact) {
    StartLevel(1);
    OpenHud();
    SentMessages sent({Global::Game_Over, GameField::Restart});
    Send(GameField::CoundDown_Start);
    // With no block placed, btn_refresh would send Restart at once, so the silence comes from the
    // lock and not from the question about the picture.
    for (const char* button : {"btn_back", "btn_refresh", "btn_tip"}) Press(kHud, button);
    EXPECT_TRUE(sent.Names().empty());
    EXPECT_FALSE(Shown("Tips"));
    Send(GameField::CoundDown_End);
    Press(kHud, "btn_refresh");
    EXPECT_EQ(sent.Names(), std::vector<std::string>{GameField::Restart});
}

TEST_F(GameHudTest, TheLessonOverlayLeavesExactlyItsHoleOpenAndCoversAllWithoutOne) {
    StartLevel(1);
    OpenHud();
    auto* mask = Find(kHud, "Mark")->GetComponent<GuideMask>();
    ASSERT_TRUE(mask) << "the overlay is a GuideMask";
    auto* button = RectTransform::Of(Find(kHud, "btn_refresh"));
    mask->Play(button);
    // The mask gets a frame to take up its new target before the hole is tested.
    h.StepFrames(1);
    ASSERT_TRUE(Find(kHud, "Mark")->ActiveSelf());
    const Rect hole = button->ScreenRect();
    const Rect screen = RectTransform::Of(Find(kHud, "Mark"))->ScreenRect();
    // The points lie one or two pixels off the edges, so rounding at the border does not decide
    // the result. The point below the hole has the smaller y, as y grows upwards.
    const struct {
        const char* what;
        Vec2 at;
        bool passes;
    } points[] = {{"the hole's centre", hole.Center(), true},
                  {"just inside its corner", hole.Min() + Vec2{1, 1}, true},
                  {"just left of it", {hole.x - 2, hole.Center().y}, false},
                  {"just below it", {hole.Center().x, hole.y - 2}, false},
                  {"the middle of the screen", screen.Center(), false},
                  {"a screen corner", screen.Min() + Vec2{1, 1}, false}};
    for (const auto& p : points) EXPECT_EQ(mask->PassesThrough(p.at), p.passes) << p.what;
    UiMesh mesh;
    mask->PopulateMesh(mesh);
    // 24 indices make eight triangles, and eight vertices are enough for the four corners of the
    // overlay and the four of the hole.
    EXPECT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.indices.size(), 24u);
    // The triangles cover the screen less the hole: their areas add up to that.
    float area = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])].position;
        const Vec2 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])].position;
        const Vec2 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])].position;
        // Half the cross product of two edges is the triangle's area: (0,0), (4,0), (0,2) give |4
        // * 2 - 0 * 0| / 2 = 4. Taking the absolute value makes the winding order irrelevant.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    // The mesh and Hole() are compared in the overlay's own units, so GetRect is used here and not
    // the ScreenRect from above.
    const Rect own = RectTransform::Of(Find(kHud, "Mark"))->GetRect();
    EXPECT_NEAR(area, own.width * own.height - mask->Hole().width * mask->Hole().height, 1.0f);
    // A hole target that is hidden leaves no hole: everything is covered.
    Find(kHud, "Mark/TargetArea")->SetActive(false);
    h.StepFrames(1);
    EXPECT_TRUE(mask->Hole().IsEmpty());
    // The very point that passed through before is now blocked.
    EXPECT_FALSE(mask->PassesThrough(hole.Center()));
    Find(kHud, "Mark/TargetArea")->SetActive(true);
    // A target reaching past the screen's edge is cut there, and nothing can be placed closes it.
    auto* area2 = RectTransform::Of(Find(kHud, "Block"));
    Find(kHud, "Block")->SetActive(true);
    area2->SetSizeDelta({4000, 200});
    mask->Play(area2);
    h.StepFrames(1);
    // Half a unit is allowed for rounding; an uncut hole would be 4000 wide.
    EXPECT_LE(mask->Hole().width, own.width + 0.5f);
    // No target at all switches the overlay off, whereas the hidden target above left it covering
    // everything.
    mask->Play(nullptr);
    EXPECT_FALSE(Find(kHud, "Mark")->ActiveSelf());
}

TEST_F(GameHudTest, TheOverlapHintStaysAwayDuringTheMoveLesson) {
    StartLevel(1);
    UIGame* hud = OpenHud();
    hud->guideB = true;
    Send(GameField::Tip_Show);
    EXPECT_FALSE(Find(kHud, "Tip6")->ActiveSelf());
    hud->guideB = false;
    // The same message works in the same showing once the flag is cleared, so it was the flag that
    // held the hint back, not the level or the count.
    Send(GameField::Tip_Show);
    EXPECT_TRUE(Find(kHud, "Tip6")->ActiveSelf());
}

}  // namespace
}  // namespace qv::test
