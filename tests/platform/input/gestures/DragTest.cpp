// Drags recognised from injected pointers in real frames: the tolerance before a drag starts,
// phases in order with positions and deltas, the selection kept from the press, finger-ups
// coming before the drag's end, two fingers, lost presses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness/LogCapture.h"
#include "platform/input/gestures/GestureTestKit.h"

namespace qv::test {
namespace {

// GestureScene builds a new screen, field and set of records for each test. Touch areas write to
// `events`, while the recogniser's and detector's listeners fill `heard` and `heardUps`, so a test
// can tell what a node received from what was recognised.
class DragTest : public ::testing::Test, public GestureScene {};

// Uses EXPECT rather than ASSERT, so both coordinates are reported and the caller's loop carries
// on; `what` tells which event was off.
void ExpectAt(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

TEST_F(DragTest, PhasesComeInOrderWithPositionsAndDeltas) {
    GestureLog* a = AddTouch("A", {0, 0});
    const Vec2 from = ScreenOf({0, 0});  // (540, 960)
    // Three steps of (100, -50) pixels. The first alone is past the default tolerance, so it gives
    // Started, the next two give Updated, and the lift gives Ended.
    h.Drag(from, from + Vec2{300, -150}, 3);

    EXPECT_EQ(events, (std::vector<std::string>{"A.Started#0", "A.Updated#0", "A.Updated#0", "A.Ended#0"}))
        << "lifted away from A: no finger-up reaches it";
    ASSERT_EQ(a->drags.size(), 4u);
    // The first step lands on 540 + 100 = 640 and 960 - 50 = 910. Ended repeats the last position
    // with a zero delta, as the lift adds no movement; summing the deltas therefore gives the
    // whole way of (300, -150).
    const Vec2 positions[] = {{640, 910}, {740, 860}, {840, 810}, {840, 810}};
    const Vec2 deltas[] = {{100, -50}, {100, -50}, {100, -50}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const DragGesture& g = a->drags[i];
        const std::string what = "event " + std::to_string(i);
        ExpectAt(g.position, positions[i], what + " position");
        ExpectAt(g.delta, deltas[i], what + " delta");
        ExpectAt(g.startPosition, from, what + " start");
        EXPECT_EQ(g.Selection(), a->GetNode()) << what;
        ASSERT_EQ(g.fingers.size(), 1u);
        EXPECT_EQ(g.FingerIndex(), 0);
        EXPECT_FALSE(g.canceled);
    }
    // The numeric values are pinned as well as the order, so renumbering GesturePhase fails here.
    EXPECT_EQ(static_cast<int>(a->drags[0].phase), 1) << "started is phase 1";
    EXPECT_EQ(static_cast<int>(a->drags[1].phase), 2) << "updated is phase 2";
    EXPECT_EQ(heard.size(), 4u) << "the listener hears the same events";
    ASSERT_EQ(heardUps.size(), 1u);
    // The lift happened at (840, 810), well off A's 100-pixel square, so nothing is selected, but
    // the event still remembers the node that was pressed.
    EXPECT_EQ(heardUps[0].Selection(), nullptr);
    EXPECT_EQ(heardUps[0].pressed.Get(), a->GetNode());
    EXPECT_FALSE(drag->IsDragging(0));
}

struct ToleranceCase {
    const char* name;
    float tolerance;
    Vec2 move;    ///< pixels from the press
    bool drags;
};

class ToleranceTest : public ::testing::TestWithParam<ToleranceCase>, public GestureScene {};

// The whole move is made in one step, so a drag gives Started and no Updated. The largest move is
// 21 pixels and A reaches 50 from its centre, so the finger lifts over A in every case and the
// finger-up arrives whether or not there was a drag.
TEST_P(ToleranceTest, ADragStartsOnlyPastTheTolerance) {
    const ToleranceCase& c = GetParam();
    GestureLog* a = AddTouch("A", {0, 0});
    drag->SetMoveTolerance(c.tolerance);
    h.Drag(ScreenOf({0, 0}), ScreenOf({0, 0}) + c.move, 1);

    if (c.drags) {
        EXPECT_EQ(events, (std::vector<std::string>{"A.Started#0", "A.FingerUp#0", "A.Ended#0"}));
    } else {
        EXPECT_EQ(events, (std::vector<std::string>{"A.FingerUp#0"})) << "a press that stays put is a tap";
        EXPECT_TRUE(a->drags.empty());
    }
}

// The comparison is strict: with a tolerance of 20, a move of 20 pixels is still a tap and 21 is a
// drag. The same rule keeps a motionless press a tap at tolerance 0. The default is bracketed by
// (5, 5), about 7.07 pixels from the press, and (6, 6), about 8.49.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToleranceTest,
    ::testing::Values(ToleranceCase{"WithinDefault", DragRecognizer::kDefaultMoveTolerance, {5, 5}, false},
                      ToleranceCase{"PastDefault", DragRecognizer::kDefaultMoveTolerance, {6, 6}, true},
                      ToleranceCase{"ExactlyAtTolerance", 20, {0, 20}, false},
                      ToleranceCase{"JustPastTolerance", 20, {0, 21}, true},
                      ToleranceCase{"ZeroToleranceAnyMove", 0, {1, 0}, true},
                      ToleranceCase{"ZeroToleranceNoMove", 0, {0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, TheToleranceCountsFromThePressNotFromEachStep) {
    GestureLog* a = AddTouch("A", {0, 0});
    drag->SetMoveTolerance(10);
    const Vec2 from = ScreenOf({0, 0});
    h.PointerDown(from);
    h.StepFrames(1);
    // No single step is longer than 4 pixels, and the last position is exactly at the tolerance of
    // 10, so no drag may have started yet.
    for (float x : {4.0f, 8.0f, 10.0f}) {
        h.PointerMove(from + Vec2{x, 0});
        h.StepFrames(1);
    }
    EXPECT_TRUE(a->drags.empty());
    // Just 2 pixels beyond the last position but 12 from the press, which is the distance that
    // counts.
    h.PointerMove(from + Vec2{12, 0});
    h.StepFrames(1);
    ASSERT_EQ(a->drags.size(), 1u);
    ExpectAt(a->drags[0].delta, {12, 0}, "the started delta covers the whole way");
    h.StepFrames(3);
    EXPECT_EQ(a->drags.size(), 1u) << "no updates while the finger rests";
    EXPECT_TRUE(drag->IsDragging(0));
}

TEST_F(DragTest, TheSelectionIsWhereTheFingerWentDown) {
    GestureLog* a = AddTouch("A", {0, 0});
    GestureLog* b = AddTouch("B", {3, 0});
    // The areas are 300 pixels apart, so the four steps are 75 pixels long: Started, three Updated
    // and the Ended make A's five events, all sent to A although the finger finishes over B.
    h.Drag(ScreenOf({0, 0}), ScreenOf({3, 0}), 4);  // from A onto B
    EXPECT_EQ(a->drags.size(), 5u);
    EXPECT_TRUE(b->drags.empty());
    EXPECT_TRUE(b->ups.empty()) << "lifting over B after pressing A is no tap on B";
    EXPECT_TRUE(a->ups.empty());
}

TEST_F(DragTest, ADragFromEmptySpaceHasNoSelection) {
    AddTouch("A", {3, 3});
    // Ends right on A's centre, which shows that a selection left empty at the press is not filled
    // in later.
    h.Drag(ScreenOf({0, 0}), ScreenOf({3, 3}), 2);
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(heard.size(), 3u) << "the listener still hears the drag";
    for (const DragGesture& g : heard) EXPECT_EQ(g.Selection(), nullptr);
}

TEST_F(DragTest, FingerUpComesWhileTheDragIsStillLive) {
    // Lifting over the pressed node after a drag: its finger-up handler must be able to tell
    // this from a tap, so the drag's end comes after the finger-up.
    GestureLog* a = AddTouch("A", {0, 0});
    // 0.3 units is 30 pixels, done in two steps of 15. That is enough to drag but stays inside A's
    // half width of 50, so the lift still counts as over A.
    h.Drag(ScreenOf({0, 0}), ScreenOf({0.3f, 0}), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Started#0", "A.Updated#0", "A.FingerUp#0", "A.Ended#0"}));
    ASSERT_EQ(a->dragLiveAtUp.size(), 1u);
    EXPECT_TRUE(a->dragLiveAtUp[0]);
}

TEST_F(DragTest, ADragStartingAsTheFingerLiftsIsLiveForTheFingerUpInEitherComponentOrder) {
    // The finger passes the tolerance and lifts within one frame; on this node the finger-up
    // detector comes before the recogniser.
    field->SetActive(false);
    Node* other = h.GetScene().CreateNode("OtherField");
    // A new raycaster needs the game's mask set again; the fixture sets it on its own one alone.
    other->AddComponent<ScreenRaycaster>()->SetIgnoreLayerMask(kIgnoreBelowTouch);
    other->AddComponent<FingerUpDetector>();
    auto* recognizer = other->AddComponent<DragRecognizer>();
    GestureLog* a = AddTouch("A", {0, 0});
    // AddTouch pointed the log at the fixture's recogniser, which is now inactive. Without this
    // line `dragLiveAtUp` would ask the wrong one.
    a->recognizer = recognizer;
    h.PointerDown(ScreenOf({0, 0}));
    h.StepFrames(1);
    // Move and lift are both injected before the next frame is stepped, so one frame has to yield
    // the start, the finger-up and the end, in that order.
    h.PointerMove(ScreenOf({0.3f, 0}));
    h.PointerUp(ScreenOf({0.3f, 0}));
    h.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Started#0", "A.FingerUp#0", "A.Ended#0"}));
    ASSERT_EQ(a->dragLiveAtUp.size(), 1u);
    EXPECT_TRUE(a->dragLiveAtUp[0]);
}

TEST_F(DragTest, TwoFingersKeepTheirOwnGestures) {
    GestureLog* a = AddTouch("A", {-2, 0});
    GestureLog* b = AddTouch("B", {2, 0});
    const Vec2 fromA = ScreenOf({-2, 0}), fromB = ScreenOf({2, 0});
    h.PointerDown(fromA, 0);
    h.PointerDown(fromB, 1);
    h.StepFrames(1);
    for (int i = 1; i <= 3; ++i) {
        // Finger 0 moves along y alone and finger 1 along x alone. Any mixing of their states
        // would show up in the coordinate that ought to stay fixed.
        h.PointerMove(fromA + Vec2{0, 40.0f * static_cast<float>(i)}, 0);
        h.PointerMove(fromB + Vec2{-40.0f * static_cast<float>(i), 0}, 1);
        h.StepFrames(1);
    }
    h.PointerUp(fromB + Vec2{-120, 0}, 1);
    h.StepFrames(1);
    EXPECT_TRUE(drag->IsDragging(0));
    EXPECT_FALSE(drag->IsDragging(1));
    // Finger 0 goes on after finger 1 has lifted. This adds a fourth moving event to A's Started
    // and two Updated, and the lift makes five; B has three moving events and its Ended, so four.
    h.PointerMove(fromA + Vec2{0, 200}, 0);
    h.StepFrames(1);
    h.PointerUp(fromA + Vec2{0, 200}, 0);
    h.StepFrames(1);

    ASSERT_EQ(a->drags.size(), 5u);
    ASSERT_EQ(b->drags.size(), 4u);
    for (const DragGesture& g : a->drags) {
        EXPECT_EQ(g.FingerIndex(), 0);
        EXPECT_FLOAT_EQ(g.position.x, fromA.x) << "finger 1's moves never leak into finger 0's";
    }
    for (const DragGesture& g : b->drags) {
        EXPECT_EQ(g.FingerIndex(), 1);
        EXPECT_FLOAT_EQ(g.position.y, fromB.y);
    }
    EXPECT_EQ(a->drags.back().phase, GesturePhase::Ended);
    ExpectAt(a->drags.back().position, fromA + Vec2{0, 200}, "A ends where finger 0 lifted");
    EXPECT_EQ(b->drags.back().phase, GesturePhase::Ended);
    ExpectAt(b->drags.back().position, fromB + Vec2{-120, 0}, "B ends where finger 1 lifted");
}

TEST_F(DragTest, ALostPressEndsTheDragAsCanceledWithoutATap) {
    GestureLog* a = AddTouch("A", {0, 0});
    h.PointerDown(ScreenOf({0, 0}));
    h.StepFrames(1);
    h.PointerMove(ScreenOf({0.2f, 0}));
    h.StepFrames(1);
    // The pointer is 20 pixels from A's centre, still over it, so a missing finger-up can't be put
    // down to the position.
    h.GetInput().ReleaseAll();  // the window lost focus
    h.StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Started#0", "A.Ended#0"}));
    EXPECT_TRUE(a->drags.back().canceled);
    EXPECT_TRUE(heardUps.empty()) << "a lost press is no finger-up";
}

TEST_F(DragTest, DisablingTheRecogniserEndsItsDrags) {
    GestureLog* a = AddTouch("A", {0, 0});
    h.PointerDown(ScreenOf({0, 0}));
    h.StepFrames(1);
    h.PointerMove(ScreenOf({0.5f, 0}));
    h.StepFrames(1);
    drag->SetEnabled(false);
    // Checked before another frame is stepped: disabling has to send the Ended at once, since a
    // disabled recogniser can't be counted on to do it later.
    ASSERT_EQ(a->drags.size(), 2u);
    EXPECT_EQ(a->drags.back().phase, GesturePhase::Ended);
    EXPECT_TRUE(a->drags.back().canceled);
    h.PointerMove(ScreenOf({1, 0}));
    h.StepFrames(1);
    // The finger has been down all along. The later move is 50 pixels beyond the previous one, far
    // past the tolerance, so only the age of the press keeps a new drag from starting.
    drag->SetEnabled(true);
    h.PointerMove(ScreenOf({1.5f, 0}));
    h.StepFrames(1);
    EXPECT_EQ(a->drags.size(), 2u) << "a press from before the re-enabling starts nothing";
}

TEST_F(DragTest, OnlyEnabledHandlersOnActiveNodesHearTheDrag) {
    GestureLog* a = AddTouch("A", {0, 0});
    // Shares A's node, so it would hear the same three events if being disabled did not exclude
    // it. It has no sink, so its own `drags` list is what gets checked.
    auto* second = a->GetNode()->AddComponent<GestureLog>();
    second->SetEnabled(false);
    h.Drag(ScreenOf({0, 0}), ScreenOf({1, 0}), 2);
    EXPECT_EQ(a->drags.size(), 3u);
    EXPECT_TRUE(second->drags.empty());
}

TEST_F(DragTest, BadTolerancesAreRefusedWithALogLine) {
    LogCapture logs;
    drag->SetMoveTolerance(30);
    // Negative, NaN and infinite values each log a line and leave the earlier 30 in place.
    for (float bad : {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) drag->SetMoveTolerance(bad);
    EXPECT_EQ(logs.Count("DragRecognizer.SetMoveTolerance"), 3);
    EXPECT_FLOAT_EQ(drag->MoveTolerance(), 30);

    // A template's bad value is caught when the recogniser wakes.
    Node* other = h.GetScene().CreateNode("Other");
    other->SetActive(false);
    auto* fromTemplate = other->AddComponent<DragRecognizer>();
    // Writes the field directly, going round the setter and its check, while the inactive node
    // keeps the recogniser from waking. Activating the node then has to put the default back and
    // log once.
    fromTemplate->m_MoveTolerance = -4;
    other->SetActive(true);
    EXPECT_FLOAT_EQ(fromTemplate->MoveTolerance(), DragRecognizer::kDefaultMoveTolerance);
    EXPECT_EQ(logs.Count("move tolerance"), 1);
}

}  // namespace
}  // namespace qv::test
