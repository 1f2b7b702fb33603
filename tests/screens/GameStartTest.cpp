// Starting a game: the level start dialog and the game-loading bar.
#include <gtest/gtest.h>

#include <cmath>

#include "ScreenTestSupport.h"
#include "game/levels/LaunchParameters.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/UILoadGame.h"
#include "screens/UIStart.h"
#include "ui/LanguageText.h"

namespace qv::test {
namespace {

// Follows the way into a game: the start dialog fills itself from the launch record, its start
// button hands over to the loading bar, and the bar opens the game panel once it is full and
// LoadGameFinish has come. Sprites and launch record are therefore set before the dialog opens.
// The bar tests advance time in frames, 60 to a second, and compare the bar's value with the
// expected speed.
class GameStartTest : public ScreenTest {
protected:
    // The entry on the star animation's first track, or null while nothing plays there, which is
    // what a dialog without a launch record must give.
    const TrackEntry* StarsPlaying() const {
        return Find("UIStartPortrait", "Gainstar")->GetComponent<SkeletonGraphic>()->GetAnimationState().GetCurrent(0);
    }
};

TEST_F(GameStartTest, TheStartDialogWithoutALaunchRecordChangesNothing) {
    Open("UIStartPortrait", "UIStart");
    ASSERT_TRUE(Visible("UIStartPortrait"));
    EXPECT_EQ(Find("UIStartPortrait", "level")->GetComponent<Text>()->GetText(), "Level 1");
    // The key is checked and not the displayed name, so the result does not depend on the
    // language.
    EXPECT_EQ(Find("UIStartPortrait", "buildName")->GetComponent<LanguageText>()->Key(), "");
    EXPECT_FALSE(StarsPlaying());
    EXPECT_EQ(Find("UIStartPortrait", "icon")->LocalScale().x, 1.0f);
}

TEST_F(GameStartTest, TheStartDialogShowsTheLevelItsPictureAndItsStars) {
    struct Case {
        Vec2 picture;
        float scale;
        int star;
        const char* clip;
    };
    // Unlike the picture in the game panel, this one is always scaled, even upwards: 500 by 500
    // grows by 1.2 to 600. The clip's name is the star count plus one, so no stars play "1" and
    // three play "4".
    const Case cases[] = {{{800, 600}, 600.0f / 800, 0, "1"},   // wide: fits 600 across
                          {{300, 900}, 450.0f / 900, 3, "4"},   // tall: fits 450 high
                          {{500, 500}, 600.0f / 500, 2, "3"}};  // square counts as wide
    for (const auto& c : cases) {
        ServeSprites({{"album_Tower", c.picture}});
        Launch(3, "Tower", c.star);
        Open("UIStartPortrait", "UIStart");
        EXPECT_EQ(Find("UIStartPortrait", "level")->GetComponent<Text>()->GetText(), "Level 3");
        EXPECT_EQ(Find("UIStartPortrait", "buildName")->GetComponent<LanguageText>()->Key(), "Tower");
        Node* icon = Find("UIStartPortrait", "icon");
        EXPECT_EQ(icon->GetComponent<UiImage>()->SpriteName(), "album_Tower");
        EXPECT_EQ(RectTransform::Of(icon)->m_SizeDelta, c.picture);
        EXPECT_FLOAT_EQ(icon->LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(icon->LocalScale().y, c.scale);
        ASSERT_TRUE(StarsPlaying());
        EXPECT_EQ(StarsPlaying()->Name(), c.clip);
        // The stars play once and then stay.
        EXPECT_FALSE(StarsPlaying()->loop);
        // Closes the dialog, so that the next pass is a new showing that has to take up the new
        // record.
        Press("UIStartPortrait", "btn_cancel");
        EXPECT_FALSE(Visible("UIStartPortrait"));
    }
}

TEST_F(GameStartTest, AMissingPictureLeavesTheIconAsItWas) {
    ServeSprites({});
    Launch(2, "Nowhere", 1);
    Open("UIStartPortrait", "UIStart");
    Node* icon = Find("UIStartPortrait", "icon");
    EXPECT_EQ(icon->GetComponent<UiImage>()->SpriteName(), "");
    EXPECT_EQ(icon->LocalScale().x, 1.0f);
    // The stars do not depend on the picture: one star still plays clip "2".
    EXPECT_EQ(StarsPlaying()->Name(), "2");
}

TEST_F(GameStartTest, StartOpensTheGameLoadingClosesTheListAndRunsTheLevelGame) {
    Launch(1, "Tower", 1);
    Open("UIStartPortrait", "UIStart");
    SentMessages sent({Global::Colse_UIPanel, Global::Game_Run});
    Press("UIStartPortrait", "btn_start");
    EXPECT_TRUE(Visible("UILoadGame"));
    EXPECT_FALSE(Visible("UIStartPortrait"));
    // The dialog closes itself first and then the level list. The message for the list is sent
    // even though the list was not opened here.
    EXPECT_EQ(sent.Bodies(Global::Colse_UIPanel), (std::vector<std::string>{"UIStartPortrait", "UILevel"}));
    EXPECT_EQ(sent.Bodies(Global::Game_Run), std::vector<std::string>{"LevelPortraitGame"});
}

TEST_F(GameStartTest, TheLoadingBarCreepsUntilTheGameHasLoadedThenFillsAtFullSpeed) {
    Open("UILoadGame", "UILoadGame");
    auto* loading = Panel<UILoadGame>("UILoadGame");
    ASSERT_TRUE(loading);
    h.StepFrames(60);
    // The slow speed is a tenth of the bar per second, so 60 frames give 0.1.
    EXPECT_NEAR(loading->CurrentValue, 0.1f, 0.01f);
    Send(GameField::LoadGameFinish);
    h.StepFrames(30);
    // Full speed is one bar per second: 30 frames add 0.5 to the 0.1 already there. The bar goes
    // on from where it was and does not jump.
    EXPECT_NEAR(loading->CurrentValue, 0.6f, 0.02f);
    // One frame at full speed is about 0.017, so the tolerance lets the slider trail the value by
    // a frame.
    EXPECT_NEAR(Find("UILoadGame", "ProgressBar")->GetComponent<Slider>()->Value(), loading->CurrentValue, 0.02f);
    EXPECT_FALSE(manager->CachedPanel("UIGamePortrait"));
    h.StepFrames(30);
    EXPECT_TRUE(Visible("UIGamePortrait"));
    EXPECT_FALSE(Visible("UILoadGame"));
}

TEST_F(GameStartTest, WithoutLoadGameFinishTheBarStopsFullAndTheGameNeverOpens) {
    Open("UILoadGame", "UILoadGame");
    auto* loading = Panel<UILoadGame>("UILoadGame");
    ASSERT_TRUE(loading);
    // Twelve seconds at the slow speed would come to 1.2, so the bar has to stop by itself.
    h.StepFrames(60 * 12);
    EXPECT_GE(loading->CurrentValue, 1.0f);
    // The last slow step may go past 1 by about 0.0017; a bar that kept creeping would be well
    // over this limit.
    EXPECT_LT(loading->CurrentValue, 1.01f);
    EXPECT_TRUE(Visible("UILoadGame"));
    EXPECT_FALSE(manager->CachedPanel("UIGamePortrait"));
    // The game panel must not even be requested from the loader, let alone shown.
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "Panel/UIGamePortrait"), 0);
}

TEST_F(GameStartTest, EachShowingOfTheLoadingBarStartsAgainFromEmpty) {
    Open("UILoadGame", "UILoadGame");
    auto* loading = Panel<UILoadGame>("UILoadGame");
    ASSERT_TRUE(loading);
    Send(GameField::LoadGameFinish);
    // Sixty frames fill the bar at full speed; the other ten leave room for the change of panels.
    h.StepFrames(70);
    ASSERT_TRUE(Visible("UIGamePortrait"));
    Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string("UIGamePortrait"));
    Open("UILoadGame", "UILoadGame");
    // Read through the pointer from the first showing, so the test relies on the same panel object
    // being shown again.
    EXPECT_FALSE(loading->success);
    EXPECT_FLOAT_EQ(loading->time, 0.1f);
    EXPECT_FLOAT_EQ(loading->CurrentValue, 0.0f);
}

}  // namespace
}  // namespace qv::test
