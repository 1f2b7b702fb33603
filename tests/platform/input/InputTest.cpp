// The pointer service: queued happenings become one frame's events and states.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/input/Input.h"

namespace qv::test {
namespace {

using T = PointerEventType;

// Feeds pointer, keyboard and wheel input to the Input service through the harness and checks what
// a frame then shows. Pointer and keyboard input is queued first and becomes visible with the next
// StepFrames, both as a list of events and, for pointers, as a state per finger. The lists last
// for one frame, while a pointer's state lives on as long as it is pressed or, for the mouse,
// hovering. The later tests cover the hooks to the platform and the rule that a frame begins only
// once, however many services ask for it.
TEST(InputTest, QueuedPointersAreSeenInTheNextFrame) {
    TestHarness h;
    Input& input = h.GetInput();
    h.PointerDown({10, 20});
    EXPECT_TRUE(input.PointerEvents().empty()) << "nothing before the frame's first step";
    h.StepFrames(1);
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    EXPECT_EQ(input.PointerEvents()[0].type, T::Down);
    const PointerState* p = input.Pointer(0);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->pressed);
    EXPECT_TRUE(p->wentDown);
    EXPECT_EQ(p->position, (Vec2{10, 20}));

    h.PointerMove({15, 20});
    h.PointerMove({30, 25});
    h.StepFrames(1);
    // Both moves stay separate events, while the state adds them up: from {10, 20} to {30, 25} is
    // a delta of {20, 5}.
    EXPECT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.Pointer(0)->delta, (Vec2{20, 5})) << "delta spans the whole frame";
    EXPECT_FALSE(input.Pointer(0)->wentDown);

    h.PointerUp({30, 25});
    h.StepFrames(1);
    // The lifted finger keeps its state for this one frame, so that readers can see wentUp.
    EXPECT_TRUE(input.Pointer(0)->wentUp);
    EXPECT_FALSE(input.IsPressed(0));
    h.StepFrames(1);
    EXPECT_EQ(input.Pointer(0), nullptr) << "a lifted touch is gone the frame after";
    EXPECT_TRUE(input.PointerEvents().empty());
}

TEST(InputTest, FingersKeepTheirIndices) {
    TestHarness h;
    Input& input = h.GetInput();
    h.PointerDown({1, 1}, 0);
    // Finger 3 goes down with 1 and 2 unused: an index is the finger's own number and not a
    // position in a list.
    h.PointerDown({2, 2}, 3);
    h.StepFrames(1);
    h.PointerUp({1, 1}, 0);
    h.PointerMove({5, 5}, 3);
    h.StepFrames(1);
    ASSERT_TRUE(input.Pointer(3));
    EXPECT_TRUE(input.IsPressed(3));
    EXPECT_EQ(input.Pointer(3)->position, (Vec2{5, 5}));
    // False for a finger that has just lifted, while finger 3 stays pressed through the same
    // frame.
    EXPECT_FALSE(input.IsPressed(0));
}

TEST(InputTest, StrayHappeningsAreDroppedOrMerged) {
    TestHarness h;
    Input& input = h.GetInput();
    h.PointerUp({1, 1});    // up without down: dropped
    h.PointerMove({1, 1});  // a touch that is not down does not move
    h.StepFrames(1);
    EXPECT_TRUE(input.PointerEvents().empty());
    h.PointerDown({1, 1});
    h.PointerDown({4, 1});  // a second down of a pressed finger is a move
    h.StepFrames(1);
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[1].type, T::Move);
}

TEST(InputTest, TheMouseHoversAndTapsInOneFrame) {
    TestHarness h;
    Input& input = h.GetInput();
    // A mouse that moves without a button held still has a state, unlike a touch, whose move
    // before a press is dropped.
    h.PointerMove({7, 8}, 0, PointerKind::Mouse);
    h.StepFrames(1);
    ASSERT_TRUE(input.Pointer(0));
    EXPECT_FALSE(input.Pointer(0)->pressed);
    h.PointerDown({7, 8}, 0, PointerKind::Mouse);
    h.PointerUp({7, 8}, 0, PointerKind::Mouse);
    h.StepFrames(1);
    // Both flags are set in the same frame, so a quick click is not lost between two frames.
    EXPECT_TRUE(input.Pointer(0)->wentDown);
    EXPECT_TRUE(input.Pointer(0)->wentUp);
    h.StepFrames(1);
    EXPECT_TRUE(input.Pointer(0)) << "a mouse keeps hovering after its release";
}

TEST(InputTest, ReleaseAllLiftsPressedFingers) {
    TestHarness h;
    Input& input = h.GetInput();
    h.PointerDown({1, 1}, 0);
    h.PointerDown({2, 2}, 1);
    h.StepFrames(1);
    // The lifts go through the same path as real ones and show up as one event per pressed finger
    // in the next frame.
    input.ReleaseAll();
    h.StepFrames(1);
    EXPECT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_FALSE(input.IsPressed(0));
    EXPECT_FALSE(input.IsPressed(1));
}

TEST(InputTest, KeyboardEventsKeepTheirOrder) {
    TestHarness h;
    Input& input = h.GetInput();
    input.QueueText("ab");
    // The key sits between two pieces of text because text and keys must share one order: a
    // Backspace handled after both would delete the wrong character.
    input.QueueKey(Key::Backspace);
    input.QueueText("你");
    h.StepFrames(1);
    ASSERT_EQ(input.KeyboardEvents().size(), 3u);
    EXPECT_EQ(input.KeyboardEvents()[0].text, "ab");
    EXPECT_EQ(input.KeyboardEvents()[1].key, Key::Backspace);
    EXPECT_EQ(input.KeyboardEvents()[2].text, "你");
    h.StepFrames(1);
    EXPECT_TRUE(input.KeyboardEvents().empty());
}

TEST(InputTest, InvalidTypedTextIsRefusedWithOneLine) {
    LogCapture log;
    TestHarness h;
    // \xC3 opens a two-byte UTF-8 sequence that never gets its second byte. The whole text is
    // refused, including the valid "ok" before it.
    h.GetInput().QueueText("ok\xC3");
    // Several frames are stepped to show that the refusal is logged once and not again in each
    // frame.
    h.StepFrames(3);
    EXPECT_TRUE(h.GetInput().KeyboardEvents().empty());
    EXPECT_EQ(log.Count("not valid UTF-8"), 1);
}

TEST(InputTest, WheelIsReportedAtTheMouse) {
    TestHarness h;
    h.Wheel({50, 60}, {0, -2});
    EXPECT_EQ(h.GetInput().WheelDelta(), (Vec2{0, -2}));
    EXPECT_EQ(h.GetInput().WheelPosition(), (Vec2{50, 60}));
    h.StepFrames(1);
    // The wheel's movement belongs to one frame and falls back to zero in the next.
    EXPECT_EQ(h.GetInput().WheelDelta(), (Vec2{0, 0}));
}

/// Another reader of input at the frame's first step.
class StepOneReader : public FrameService {
public:
    explicit StepOneReader(Input& input) : m_input(input) {}
    // Calls BeginFrame a second time within the frame's first step, as any service may do when it
    // needs fresh input early.
    void PollEvents() override { m_input.BeginFrame(); }

private:
    // Not owned: the Input must outlive this service.
    Input& m_input;
};

TEST(InputTest, BeginFrameRunsOncePerFrame) {
    TestHarness h;
    h.GetScene().AddService(std::make_unique<StepOneReader>(h.GetInput()));
    Input& input = h.GetInput();
    int pumps = 0;
    input.SetPlatformPump([&] { ++pumps; });
    h.StepFrames(3);
    // With two callers, three frames would give six pumps if BeginFrame did its work on each call.
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(input.FrameNumber(), 3u);
}

TEST(InputTest, TextInputHookFollowsTheRequests) {
    TestHarness h;
    std::vector<bool> calls;
    h.GetInput().SetTextInputHook([&](bool on) { calls.push_back(on); });
    h.GetInput().SetTextInputActive(true);
    h.GetInput().SetTextInputActive(true);
    h.GetInput().SetTextInputActive(false);
    // The hook fires on a change only, so the repeated request to turn text input on adds no call.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace qv::test
