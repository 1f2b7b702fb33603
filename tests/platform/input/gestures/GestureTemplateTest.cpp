// The gesture components as the game sets them up: read from a template with their settings,
// and a block whose touch area follows the finger during a drag and turns on a tap.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "platform/input/gestures/GestureComponents.h"
#include "platform/input/gestures/GestureTestKit.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

// Mask 1023 has bits 0 to 9 set, so Body on layer 9 is ignored and Finger on layer 10 can be
// picked. References are written "node path:component", and an empty path means the same node. The
// nesting matters to HeldBlock: Finger's parent Move is what a drag carries, and Block above it is
// what a tap turns.
constexpr const char* kField = R"({
  "name": "Field",
  "components": [
    {"type": "ScreenRaycaster", "m_IgnoreLayerMask": 1023, "m_Camera": "Main Camera:Camera"},
    {"type": "DragRecognizer", "m_MoveTolerance": 12, "m_Raycaster": ":ScreenRaycaster"},
    {"type": "FingerUpDetector", "m_Raycaster": ":ScreenRaycaster"}],
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "m_OrthographicSize": 9.6}]},
    {"name": "Block", "position": [0, -4, 0], "children": [
      {"name": "Body", "layer": 9, "components": [{"type": "BoxCollider2D", "m_Size": [1, 0.5]}]},
      {"name": "Move", "children": [
        {"name": "Finger", "layer": 10,
         "components": [{"type": "BoxCollider2D", "m_Size": [1, 0.5], "m_IsTrigger": true}]}]}]}
  ]})";

/// What the game's block does with gestures: the copy follows the finger, held above it, and a
/// tap that is no drag's end turns the block a quarter.
class HeldBlock : public Component, public IDragGestureHandler, public IFingerUpHandler {
public:
    // The finger whose drag this block follows, or -1 when it is not being dragged.
    int dragFinger = -1;
    int turns = 0;
    int drops = 0;

    void OnDrag(const DragGesture& g) override {
        if (g.phase == GesturePhase::Started) {
            // A drag that began elsewhere leaves `dragFinger` alone, so its later events fail the
            // finger check below.
            if (g.Selection() == GetNode()) dragFinger = g.FingerIndex();
            return;
        }
        if (g.FingerIndex() != dragFinger) return;
        if (g.phase == GesturePhase::Updated) {
            // The camera sits at z -10, so a depth of 10 lands on the z = 0 plane where the block
            // lies.
            const Vec3 world = Camera::Main()->ScreenToWorldPoint({g.position.x, g.position.y, 10});
            GetNode()->Parent()->SetPosition({world.x, world.y + 1.5f, 0});
        } else {
            // Cleared no earlier than Ended, which comes after the finger-up; OnFingerUp depends
            // on that order to recognise a drag's end.
            dragFinger = -1;
            ++drops;
        }
    }
    void OnFingerUp(const FingerUpEvent&) override {
        if (dragFinger != -1) return;
        ++turns;
        GetNode()->Parent()->Parent()->SetLocalRotation(GetNode()->Parent()->Parent()->LocalRotation() - 90);
    }
};

class GestureTemplateTest : public ::testing::Test {
protected:
    // The component types are registered before the template naming them is loaded and
    // instantiated.
    void SetUp() override {
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        RegisterGestureComponents();
        PhysicsWorld::Of(h.GetScene());
        h.GetInput();
        auto templ = LoadTemplate(kField, "field.json");
        ASSERT_TRUE(templ);
        field = h.GetScene().Instantiate(*templ);
        // Any line logged while loading fails the setup. The message reads front() safely because
        // gtest evaluates it only when the check fails, when there is at least one line.
        ASSERT_EQ(logs.Lines().size(), 0u) << logs.Lines().front().message;
        finger = field->Find("Block/Move/Finger");
        // Added to the node that holds the collider, since gestures go to the node the raycaster
        // picked.
        block = finger->AddComponent<HeldBlock>();
    }

    TestHarness h{GestureScene::Screen()};
    LogCapture logs;
    Node* field = nullptr;
    Node* finger = nullptr;
    HeldBlock* block = nullptr;
};

TEST_F(GestureTemplateTest, SettingsComeFromTheTemplate) {
    auto* raycaster = field->GetComponent<ScreenRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_EQ(raycaster->IgnoreLayerMask(), kIgnoreBelowTouch);
    EXPECT_EQ(raycaster->GetCamera(), field->Find("Main Camera")->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(field->GetComponent<DragRecognizer>()->MoveTolerance(), 12);
    EXPECT_EQ(field->GetComponent<DragRecognizer>()->Raycaster(), raycaster);
    EXPECT_EQ(field->GetComponent<FingerUpDetector>()->Raycaster(), raycaster);
}

TEST_F(GestureTemplateTest, ADraggedBlockFollowsTheFingerAndDoesNotTurn) {
    const Vec2 from = GestureScene::ScreenOf({0, -4});
    // 200 by 300 pixels is 2 by 3 units, so the finger ends at (2, -1) and the copy, held 1.5
    // above it, at (2, 0.5).
    h.Drag(from, from + Vec2{200, 300}, 5);
    EXPECT_EQ(block->drops, 1);
    EXPECT_EQ(block->turns, 0) << "releasing a drag is no tap";
    const Vec3 copy = finger->Parent()->Position();
    EXPECT_NEAR(copy.x, 2, 1e-3f);
    EXPECT_NEAR(copy.y, -4 + 3 + 1.5f, 1e-3f);
}

TEST_F(GestureTemplateTest, ATapTurnsTheBlockAndADragBackOntoItDoesNot) {
    // Off centre on purpose, yet inside the area both before and after the turn: 0.2 and 0.1 from
    // the centre fit half sizes of 0.5 by 0.25 and then 0.25 by 0.5.
    const Vec2 at = GestureScene::ScreenOf({0.2f, -4.1f});
    h.Tap(at);
    EXPECT_EQ(block->turns, 1);
    EXPECT_FLOAT_EQ(field->Find("Block")->LocalRotation(), -90);
    EXPECT_EQ(block->drops, 0);

    // A short drag that lifts over the touch area (turned, it is now 0.5 wide and 1 high).
    h.Drag(at, at + Vec2{0, 20}, 1);
    // The 20 pixels pass the template's tolerance of 12 in one step, so there is a Started but no
    // Updated. The copy never moves away, the finger lifts over it, and `dragFinger` is what stops
    // the turn.
    EXPECT_EQ(block->drops, 1);
    EXPECT_EQ(block->turns, 1) << "the finger-up came while the drag was live";
}

}  // namespace
}  // namespace qv::test
