// The event system through real frames: presses, clicks, drags, hover and selection.
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace qv::test {
namespace {

// Feeds simulated presses, moves and wheel turns into a scene of small boxes and checks which
// handlers ran, in which order. A test builds its boxes, queues input through ui.h, steps frames
// so that the input is dispatched, then compares HandlerLog() with the expected "Node.Event"
// entries. PointerDown, PointerMove and PointerUp are followed by StepFrames, while the log is
// read directly after Tap, Drag and Wheel. The log is reached through a free function and outlives
// the fixture, so it has to be emptied before a test starts.
class EventSystemTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so anything logged while ui was being built is
    // dropped too.
    void SetUp() override { HandlerLog().clear(); }
    /// A recorder box at the centre (540, 960), 200 x 200.
    Node* Box(const std::string& name, Vec2 at = {}, Vec2 size = {200, 200}, Node* parent = nullptr) {
        // Without a parent the box hangs directly under the canvas, and a later box is then a
        // later sibling, which puts it in front.
        Graphic* g = MakeBox(ui.scene(), parent ? parent : ui.canvasNode, name, at, size);
        // The recorder takes hover, press, click, drag, drop and scroll events alike, so a box is
        // a drag source and a drop target even in tests about clicks.
        g->GetNode()->AddComponent<EventRecorder>();
        return g->GetNode();
    }
    // GoogleTest constructs a new fixture for each test, so nodes and pointer state do not carry
    // over.
    UiScene ui;
};

using Log = std::vector<std::string>;

// A lifted finger no longer hovers, hence the closing Exit. The mouse tests below get an Exit only
// when the pointer moves away.
TEST_F(EventSystemTest, ATapIsDownUpClick) {
    Box("A");
    ui.h.Tap(540, 960);
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    Box("A");
    // A covers x 440 to 640 and B covers 840 to 1040, so the move to 940 lands in the middle of B.
    Box("B", {400, 0});
    ui.h.PointerDown({540, 960});
    ui.h.StepFrames(1);
    ui.h.PointerMove({940, 960});
    ui.h.StepFrames(1);
    ui.h.PointerUp({940, 960});
    ui.h.StepFrames(1);
    // The recorder also takes drags: moving that far drags A onto B instead of clicking.
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.BeginDrag", "A.Drag", "A.Up", "B.Drop",
                                 "A.EndDrag", "B.Exit"}));
}

// The press lands on empty canvas. The move and the release are queued for the same frame, yet A
// still gets its Enter and Exit. It gets no Down, Up or Click, because the press did not begin on
// it.
TEST_F(EventSystemTest, PressingElsewhereAndReleasingOverIsNoClick) {
    Box("A");
    ui.h.PointerDown({100, 100});
    ui.h.StepFrames(1);
    ui.h.PointerMove({540, 960});
    ui.h.PointerUp({540, 960});
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Exit"}));
}

// The tap hits Label first, as the child lies in front of its parent. Label has no handlers, so
// the events climb to Parent, and Label leaves no trace in the log.
TEST_F(EventSystemTest, TheNearestHandlerAboveTheHitTakesTheEvent) {
    Node* parent = Box("Parent", {}, {400, 400});
    MakeBox(ui.scene(), parent, "Label", {}, {100, 100});  // no handlers of its own
    ui.h.Tap(540, 960);
    EXPECT_EQ(HandlerLog(), (Log{"Parent.Enter", "Parent.Down", "Parent.Up", "Parent.Click", "Parent.Exit"}));
}

TEST_F(EventSystemTest, ADragPastTheThresholdBeginsAndEnds) {
    Box("A");
    Box("Target", {400, 0});
    // The x positions are 640, 740, 840 and 940. The first is A's right edge, which still counts
    // as inside, so BeginDrag comes before A.Exit. The third is Target's left edge and already
    // enters it. Where one frame brings both, the Enter or Exit is logged before the Drag.
    ui.h.Drag({540, 960}, {940, 960}, 4);
    // Moves of 100 px a frame: the first begins the drag, the second leaves A, the third
    // reaches the target.
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Down", "A.BeginDrag", "A.Drag", "A.Exit", "A.Drag", "Target.Enter",
                                 "A.Drag", "A.Drag", "A.Up", "Target.Drop", "A.EndDrag", "Target.Exit"}));
}

TEST_F(EventSystemTest, ASmallWobbleIsStillAClick) {
    Box("A");
    // The whole way is 5 px across and 3 px up, about 5.8 px, which stays below the drag
    // threshold.
    ui.h.Drag({540, 960}, {545, 963}, 3);
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(EventSystemTest, ADragTakenByAnAncestorCancelsTheClick) {
    // A list that scrolls (drag handler) holding a button (click handler only).
    Node* list = Box("List", {}, {600, 600});
    auto* g = MakeBox(ui.scene(), list, "Item", {}, {200, 200});
    auto* button = g->GetNode()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.h.Drag({540, 960}, {540, 1100}, 5);
    EXPECT_EQ(clicks, 0);
    // Searches for one entry instead of comparing the whole log, so the number of Drag entries
    // that follow does not matter.
    EXPECT_NE(std::find(HandlerLog().begin(), HandlerLog().end(), "List.BeginDrag"), HandlerLog().end());
    // A control on the same scene: it shows that the listener is connected and that the earlier
    // gesture leaves nothing behind that blocks the next click.
    ui.h.Tap(540, 960);
    EXPECT_EQ(clicks, 1) << "without the drag the button clicks";
}

TEST_F(EventSystemTest, TheMouseHoversWithoutPressing) {
    Box("A");
    Box("B", {400, 0});
    // The mouse moves with no button down, so only hover events may appear. One frame per move
    // lets each position be seen on its own.
    ui.h.PointerMove({540, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    ui.h.PointerMove({940, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    ui.h.PointerMove({100, 100}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Exit", "B.Enter", "B.Exit"}));
}

// Parent covers x 240 to 840 and Child 590 to 690. At 640 the child is in front, but its parent
// counts as entered along with it, so there is no Parent.Exit, and no second Parent.Enter on the
// way back to 440.
TEST_F(EventSystemTest, EnteringAChildKeepsTheParentEntered) {
    Node* parent = Box("Parent", {}, {600, 600});
    Box("Child", {100, 0}, {100, 100}, parent);
    ui.h.PointerMove({440, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    ui.h.PointerMove({640, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    ui.h.PointerMove({440, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"Parent.Enter", "Child.Enter", "Child.Exit"}));
}

TEST_F(EventSystemTest, WidgetsAppearingUnderAStillMouseAreEntered) {
    ui.h.PointerMove({540, 960}, 0, PointerKind::Mouse);
    ui.h.StepFrames(1);
    // No further move is queued after the box appears. The Enter can only come from testing the
    // resting mouse position again in the next frame.
    Box("Late");
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"Late.Enter"}));
}

// The last argument is the pointer id. Both presses arrive in one frame and are handled pointer by
// pointer, and lifting finger 1 first must not disturb the press that finger 0 holds on Left.
TEST_F(EventSystemTest, TwoFingersAreFollowedApart) {
    Box("Left", {-300, 0});
    Box("Right", {300, 0});
    ui.h.PointerDown({240, 960}, 0);
    ui.h.PointerDown({840, 960}, 1);
    ui.h.StepFrames(1);
    ui.h.PointerUp({840, 960}, 1);
    ui.h.StepFrames(1);
    ui.h.PointerUp({240, 960}, 0);
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"Left.Enter", "Left.Down", "Right.Enter", "Right.Down", "Right.Up", "Right.Click",
                                 "Right.Exit", "Left.Up", "Left.Click", "Left.Exit"}));
}

TEST_F(EventSystemTest, QuickSecondTapCountsTwo) {
    Box("A");
    ui.h.Tap(540, 960);
    ui.h.Tap(540, 960);
    // A tap logs five entries, so the first fills indices 0 to 4. The second puts Enter, Down and
    // Up at 5 to 7 and its click at 8, where the click count shows up as a suffix.
    EXPECT_EQ(HandlerLog()[8], "A.Click2");
}

TEST_F(EventSystemTest, APopupMaskStopsPressesBehindIt) {
    auto* g = MakeBox(ui.scene(), ui.canvasNode, "Behind", {}, {200, 200});
    auto* button = g->GetNode()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Graphic* mask = MakeBox(ui.scene(), ui.canvasNode, "UIMask", {}, {});
    // The mask is created with no size and stretched over the canvas afterwards. Being a later
    // sibling it lies in front of the button, and zero alpha does not stop it from catching the
    // press.
    RectTransform::Of(mask->GetNode())->FillParent();
    mask->SetColor({0, 0, 0, 0});
    ui.h.Tap(540, 960);
    EXPECT_EQ(clicks, 0);
    mask->GetNode()->SetActive(false);
    ui.h.Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    // No pointer with id 5 was ever used here, and asking about such an id must give false.
    EXPECT_FALSE(ui.events().IsPointerOverUi(5));
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
    auto* g = MakeBox(ui.scene(), ui.canvasNode, "Button", {}, {200, 200});
    g->GetNode()->AddComponent<Button>();
    // The selection outlives the release: Tap has already lifted the finger when Selected() is
    // read.
    ui.h.Tap(540, 960);
    EXPECT_EQ(ui.events().Selected(), g->GetNode());
    ui.h.Tap(100, 100);
    EXPECT_EQ(ui.events().Selected(), nullptr);
}

/// Throws from its click handler.
class Thrower : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    LogCapture log;
    Node* a = Box("A");
    // Box has already put a recorder on this node, so two click handlers share it and one of them
    // throws. The exception must end up as a single log line, with the recorder's click still
    // present.
    a->AddComponent<Thrower>();
    ui.h.Tap(540, 960);
    EXPECT_EQ(log.Count("boom"), 1);
    EXPECT_NE(std::find(HandlerLog().begin(), HandlerLog().end(), "A.Click"), HandlerLog().end());
}

TEST_F(EventSystemTest, DestroyingThePressedNodeMidPressIsSafe) {
    Node* a = Box("A");
    ui.h.PointerDown({540, 960});
    ui.h.StepFrames(1);
    // The press on this node is still open when it is destroyed. The later release must not call
    // into it, so the log stops at Down, with no Up, Click or Exit.
    ui.scene().Destroy(a);
    ui.h.StepFrames(1);
    ui.h.PointerUp({540, 960});
    ui.h.StepFrames(1);
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Down"}));
}

TEST_F(EventSystemTest, WheelGoesToTheScrollHandlerUnderTheMouse) {
    Box("A");
    // Wheel also brings the mouse to the point, which is why Enter is logged before Scroll.
    ui.h.Wheel({540, 960}, {0, 1});
    EXPECT_EQ(HandlerLog(), (Log{"A.Enter", "A.Scroll"}));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(EventSystemFocusTest, LosingFocusLiftsFingersWithoutAClick) {
    // A plain TEST has no fixture and therefore no SetUp, so the shared log is cleared by hand.
    HandlerLog().clear();
    UiScene ui;
    MakeBox(ui.scene(), ui.canvasNode, "A", {}, {200, 200})->GetNode()->AddComponent<EventRecorder>();
    ui.h.PointerDown({540, 960});
    ui.h.StepFrames(1);
    // Lifts the pressed pointers from the input side. The finger is still over A, where an
    // ordinary release would click, but only Up and Exit may follow.
    ui.h.GetInput().ReleaseAll();
    ui.h.StepFrames(1);
    EXPECT_FALSE(ui.h.GetInput().IsPressed(0));
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"A.Enter", "A.Down", "A.Up", "A.Exit"}));
}

}  // namespace
}  // namespace qv::test
