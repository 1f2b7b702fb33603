// The pop-up mask: its colour and place for each kind of pop-up, the interface camera's depth,
// touches kept from what lies under a pop-up, and a mask made when the scene has none.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/ui/Button.h"

namespace qv::test {
namespace {

// Opens and closes panels through hub messages and checks what the pop-up mask then does to the
// scene: its active state, colour, place among the layer's children, the interface camera's depth
// and the touches it stops. The fixture inherits its resets from PanelTestBase. Each test builds a
// PanelScene, serves the templates and adds the manager before it sends a message, because the
// load hook has to find the template and the manager has to be there to act on it.
class UIMaskTest : public PanelTestBase {};

TEST_F(UIMaskTest, EachPopupShowsItsMaskColourWithTheMaskJustUnderIt) {
    const struct {
        const char* type;
        bool maskActive;
        float alpha;
    } cases[] = {{"TestPopup", true, 1}, {"TestStack", true, 0.5f}, {"TestHideOther", true, 0}, {"TestSeeThrough", false, 0}};
    for (const auto& c : cases) {
        // Each round builds its own scene, so the hub is emptied first and the new manager does
        // not meet the one of the round before.
        Facade::ResetForTests();
        PanelScene s;
        s.Serve("Other");
        s.Serve("Shown");
        s.AddManager();
        // A first pop-up makes the mask's place worth checking: it has to move above "Other" and
        // end second to last.
        s.Open("Other", "TestStack");
        s.Open("Shown", c.type);
        Node* mask = s.mask->GetNode();
        Node* popup = s.Layer("Popup");
        EXPECT_EQ(mask->ActiveSelf(), c.maskActive) << c.type;
        const Color expected{0, 0, 0, c.alpha};
        if (c.maskActive) {
            EXPECT_EQ(s.mask->MaskImage()->GetColor(), expected) << c.type;
        }
        EXPECT_EQ(popup->GetChild(popup->ChildCount() - 1), s.PanelNode("Shown")) << c.type;
        EXPECT_EQ(popup->GetChild(popup->ChildCount() - 2), mask) << c.type;
    }
}

TEST_F(UIMaskTest, TwoPopupsRaiseTheCameraBy200AndHidingEitherRestoresIt) {
    for (const char* hidden : {"Result", "Loading"}) {
        Facade::ResetForTests();
        PanelScene s;
        s.Serve("Result");
        s.Serve("Loading");
        s.AddManager();
        s.Open("Result", "TestStack");
        EXPECT_EQ(s.camera->Depth(), PanelScene::kCameraDepth + 100);
        s.Open("Loading", "TestPopup");
        EXPECT_EQ(s.camera->Depth(), PanelScene::kCameraDepth + 200);
        s.Close(hidden);
        // Closing one pop-up takes the depth from 201 straight back to 1, not to 101, although the
        // other was not closed.
        EXPECT_EQ(s.camera->Depth(), PanelScene::kCameraDepth) << hidden;
        EXPECT_FALSE(s.mask->GetNode()->ActiveSelf()) << hidden;
    }
}

TEST_F(UIMaskTest, TouchesDoNotReachWidgetsUnderAPopup) {
    PanelScene s;
    s.Serve("Result");
    s.AddManager();
    Node* buttonNode = s.h.GetScene().CreateNode("Play", s.Layer("Normal"));
    buttonNode->AddComponent<RectTransform>()->FillParent();
    buttonNode->AddComponent<UiImage>();
    int clicks = 0;
    buttonNode->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vec2 middle = Canvas::ScreenSize() * 0.5f;

    s.Open("Result", "TestStack");
    s.h.Tap(middle);
    EXPECT_EQ(clicks, 0);
    // The same tap now arrives, which shows that the 0 above came from the pop-up and not from a
    // missed button.
    s.Close("Result");
    s.h.Tap(middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIMaskTest, WithoutACameraTheMaskWarnsAndStillWorks) {
    // The capture has to start before the scene, since the warning is logged while the scene is
    // being built.
    LogCapture log;
    PanelScene s({}, {.camera = false});
    EXPECT_EQ(log.Count("UIMask.Awake: UI_Camera is Null!,Please Check!"), 1);
    s.Serve("Loading");
    s.AddManager();
    s.Open("Loading", "TestPopup");
    EXPECT_TRUE(s.mask->GetNode()->ActiveSelf());
    s.Close("Loading");
    EXPECT_FALSE(s.mask->GetNode()->ActiveSelf());
}

TEST_F(UIMaskTest, AMaskIsMadeOnThePopupLayerWhenTheSceneHasNone) {
    PanelScene s({}, {.mask = false});
    s.Serve("Loading");
    s.AddManager();
    s.Open("Loading", "TestPopup");
    // The scene's own mask pointer stays null here, so the new mask is reached through its
    // instance.
    UIMask* mask = UIMask::Instance();
    ASSERT_NE(mask, nullptr);
    Node* node = mask->GetNode();
    EXPECT_EQ(node->Name(), "UIMask");
    EXPECT_EQ(node->Parent(), s.Layer("Popup"));
    EXPECT_EQ(node->Layer(), UIMask::kUiLayer);
    ASSERT_NE(mask->MaskImage(), nullptr);
    EXPECT_TRUE(mask->MaskImage()->RaycastTarget());
    EXPECT_EQ(RectTransform::Of(node)->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(s.camera->Depth(), PanelScene::kCameraDepth + 100);
}

}  // namespace
}  // namespace qv::test
