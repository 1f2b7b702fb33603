// Which node a finger selects: taps in real frames through the camera onto physics colliders,
// with the game's mask (layers 0 to 9 ignored), overlapping touch areas ranked by drawing order.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/LogCapture.h"
#include "platform/input/gestures/GestureTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qv::test {
namespace {

// The defaults describe a plain touch area, so a case spells out just the values it is about.
struct Collider {
    const char* name;
    Vec2 at;
    int layer = kTouchLayer;
    int sortingOrder = 0;
    float z = 0;
    bool solidBody = false;  ///< a solid box on layer 9 instead of a trigger touch area
};

struct SelectionCase {
    const char* name;
    std::vector<Collider> colliders;  ///< created in this order
    Vec2 tapAt;                       ///< world point
    const char* expected;             ///< "" when nothing may be selected
};

class SelectionTest : public ::testing::TestWithParam<SelectionCase>, public GestureScene {};

// Builds the colliders in the listed order, taps once, then checks both the detector's selection
// and what the nodes themselves received.
TEST_P(SelectionTest, TapSelectsTheTopmostTouchArea) {
    const SelectionCase& c = GetParam();
    for (const Collider& k : c.colliders) {
        if (k.solidBody)
            AddBody(k.name, k.at);
        else
            AddTouch(k.name, k.at, {1, 1}, k.layer, k.sortingOrder, k.z);
    }
    h.Tap(ScreenOf(c.tapAt));

    // The detector reports the finger-up even when nothing was hit. The assertion also guards the
    // index below.
    ASSERT_EQ(heardUps.size(), 1u);
    Node* selected = heardUps[0].Selection();
    // No selection is turned into an empty name, which matches the "" of the cases that expect
    // nothing.
    EXPECT_EQ(selected ? selected->Name() : std::string(), c.expected);
    // The complete list is compared, so a second event reaching an overlapped area or a body would
    // fail the case.
    const std::vector<std::string> expected =
        *c.expected ? std::vector<std::string>{std::string(c.expected) + ".FingerUp#0"} : std::vector<std::string>{};
    EXPECT_EQ(events, expected) << "only the selection hears the finger-up";
    EXPECT_TRUE(heard.empty()) << "a tap makes no drag";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTest,
    ::testing::Values(
        SelectionCase{"NothingThere", {{"A", {3, 3}}}, {0, 0}, ""},
        SelectionCase{"TouchArea", {{"A", {0, 0}}}, {0.3f, -0.2f}, "A"},
        SelectionCase{"BodyOnLayer9IsIgnored", {{"Body", {0, 0}, kBodyLayer, 0, 0, true}}, {0, 0}, ""},
        SelectionCase{"TriggerOnLayer9IsIgnored", {{"Low", {0, 0}, kBodyLayer}}, {0, 0}, ""},
        SelectionCase{"LayerZeroIsIgnored", {{"Default", {0, 0}, 0}}, {0, 0}, ""},
        SelectionCase{"TouchAreaOverItsBody",
                      {{"Body", {0, 0}, kBodyLayer, 5, -1, true}, {"A", {0.2f, 0}}},
                      {0, 0},
                      "A"},
        SelectionCase{"HigherSortingOrderWins", {{"Front", {0, 0}, kTouchLayer, 3}, {"Back", {0.3f, 0}, kTouchLayer, 1}},
                      {0.1f, 0}, "Front"},
        SelectionCase{"NearerToTheCameraWins", {{"Near", {0, 0}, kTouchLayer, 0, -2}, {"Far", {0.3f, 0}, kTouchLayer, 0, 1}},
                      {0.1f, 0}, "Near"},
        SelectionCase{"OtherwiseTheNewerWins", {{"Older", {0, 0}}, {"Newer", {0.3f, 0}}}, {0.1f, 0}, "Newer"},
        SelectionCase{"OverlapElsewhereDoesNotMatter", {{"Older", {0, 0}}, {"Newer", {0.9f, 0}}}, {-0.3f, 0}, "Older"},
        SelectionCase{"HigherLayerIsNotIgnored", {{"Layer12", {0, 0}, 12}}, {0, 0}, "Layer12"}),
    [](const auto& info) { return std::string(info.param.name); });

class RaycasterTest : public ::testing::Test, public GestureScene {};

TEST_F(RaycasterTest, PicksNothingWhenDisabledOrWithoutCamera) {
    AddTouch("A", {0, 0});
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0}))->Name(), "A");

    raycaster->SetEnabled(false);
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})), nullptr);
    raycaster->SetEnabled(true);

    LogCapture logs;
    // The fixture gives the raycaster no camera of its own, so disabling the main one leaves it
    // with nothing to look through.
    Camera::Main()->SetEnabled(false);
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})), nullptr);
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})), nullptr);
    EXPECT_EQ(logs.Count("no camera"), 1) << "said once, not every touch";
}

TEST_F(RaycasterTest, UsesItsOwnCameraWhenGivenOne) {
    // The main camera shows 1080 pixels at 100 a unit, 5.4 units to either side, so an area at x
    // 20 is out of its view.
    AddTouch("A", {20, 0});
    Node* side = h.GetScene().CreateNode("Side Camera");
    side->SetLocalPosition({20, 0, -10});
    auto* camera = side->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})), nullptr) << "the main camera sees nothing there";
    // The same screen point now means world x 20: ScreenOf assumes the main camera, and its (0, 0)
    // is simply the screen's centre, which the side camera has over A.
    raycaster->SetCamera(camera);
    ASSERT_NE(raycaster->Pick(ScreenOf({0, 0})), nullptr);
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0}))->Name(), "A");
}

TEST_F(RaycasterTest, RefusesPointsThatAreNotFinite) {
    AddTouch("A", {0, 0});
    LogCapture logs;
    // One bad coordinate is enough to refuse the point, even though y is good.
    EXPECT_EQ(raycaster->Pick({std::nanf(""), 960}), nullptr);
    EXPECT_EQ(logs.Count("not finite"), 1);
}

TEST_F(RaycasterTest, SeesTouchAreasWhereTheyAreNow) {
    GestureLog* a = AddTouch("A", {0, 0});
    // Moves the parent, which carries the touch area along. No frame is stepped before picking, so
    // Pick has to work from the current positions rather than those of the last frame.
    a->GetNode()->Parent()->SetPosition({4, 4, 0});
    EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})), nullptr);
    ASSERT_NE(raycaster->Pick(ScreenOf({4, 4})), nullptr);
    a->GetNode()->SetActive(false);
    EXPECT_EQ(raycaster->Pick(ScreenOf({4, 4})), nullptr) << "an inactive touch area is gone";
}

TEST_F(RaycasterTest, AVisibleInterfaceGraphicOverTheFieldTakesTheTouch) {
    AddTouch("A", {0, 0});
    Node* canvasNode = h.GetScene().CreateNode("Canvas");
    canvasNode->AddComponent<RectTransform>();
    canvasNode->AddComponent<Canvas>();
    Node* cover = h.GetScene().CreateNode("Cover", canvasNode);
    // Filling the canvas puts the cover over the screen's centre, where A is picked.
    cover->AddComponent<RectTransform>()->FillParent();
    auto* image = cover->AddComponent<UiImage>();

    // A graphic blocks the field when it is both visible and a raycast target. Half-transparent
    // black blocks, while zero alpha or a cleared target flag lets the touch through.
    struct Case {
        const char* what;
        Color color;
        bool raycastTarget;
        bool picked;
    } cases[] = {
        {"a dimmed screen", {0, 0, 0, 0.5f}, true, false},
        {"a clear touch-catcher", {0, 0, 0, 0}, true, true},
        {"a picture that takes no touches", {1, 1, 1, 1}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetColor(c.color);
        image->SetRaycastTarget(c.raycastTarget);
        EXPECT_EQ(raycaster->Pick(ScreenOf({0, 0})) != nullptr, c.picked);
    }
    // The opaque cover set up next would block the pick under the rule above, so a hit can come
    // only from this setting.
    raycaster->m_IgnoreUnderInterface = false;
    image->SetColor({0, 0, 0, 1});
    image->SetRaycastTarget(true);
    EXPECT_NE(raycaster->Pick(ScreenOf({0, 0})), nullptr) << "a raycaster told to look through the interface";
}

}  // namespace
}  // namespace qv::test
