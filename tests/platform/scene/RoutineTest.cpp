// Routines and their waits under the time scales the game uses (0 when paused, 1 in menus, 2 in
// a game field), stopping, pausing and nesting.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

// Has no behaviour of its own. Routines and timers are started through a component, and an empty
// one makes sure that the effects seen in these tests come from the routine alone.
struct Host : Component {};

// Counts before it waits, so the counter reads 1 right after the start and 1 + n after n frames.
// It never ends by itself; the caller's counter must outlive the last step.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

// Stores the number of the frame in which the wait ended. The target keeps its old value for as
// long as the wait lasts, so a caller can start it at 0 to mean "not yet".
Routine WaitThenMark(float seconds, uint64_t* frameDone) {
    co_await Seconds{seconds};
    *frameDone = Time::frameCount();
}

// The same for a wait in real time, which the time scale must not stretch or stop.
Routine WaitRealThenMark(float seconds, uint64_t* frameDone) {
    co_await RealSeconds{seconds};
    *frameDone = Time::frameCount();
}

struct ScaleCase {
    float scale;
    int framesForOneScaledSecond;   // -1: never
};

class RoutineScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Runs both kinds of wait side by side for 130 frames, about 2.17 s of real time, which is enough
// for one second at each scale that moves at all. At scale 2 a frame adds 2/60 s, so the scaled
// wait ends near frame 30 while the real one still needs about 60.
TEST_P(RoutineScaleTest, SecondsFollowTheTimeScaleRealSecondsDoNot) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    h.GetScene().GetClock().timeScale = GetParam().scale;
    uint64_t scaledDone = 0, realDone = 0;
    host->StartRoutine(WaitThenMark(1.0f, &scaledDone));
    host->StartRoutine(WaitRealThenMark(1.0f, &realDone));
    h.StepFrames(130);
    // Real time: frame 60 reaches 1.0 s (within float tolerance of 60 x 1/60).
    EXPECT_GE(realDone, 60u);
    // One frame of slack, because a sum of 60 floats of 1/60 may fall just short of 1.
    EXPECT_LE(realDone, 61u);
    if (GetParam().framesForOneScaledSecond < 0) {
        // At scale 0 scaled time stands still, so the mark must still hold its starting 0.
        EXPECT_EQ(scaledDone, 0u);
    } else {
        EXPECT_GE(scaledDone, static_cast<uint64_t>(GetParam().framesForOneScaledSecond));
        EXPECT_LE(scaledDone, static_cast<uint64_t>(GetParam().framesForOneScaledSecond + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{0.0f, -1}, ScaleCase{1.0f, 60}, ScaleCase{2.0f, 30}),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.param.scale)); });

TEST(RoutineTest, RunsAtOnceUpToFirstWaitThenOncePerFrame) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    int counter = 0;
    host->StartRoutine(CountFrames(&counter));
    // The first increment happens inside StartRoutine, before any frame has run.
    EXPECT_EQ(counter, 1);
    h.StepFrames(3);
    EXPECT_EQ(counter, 4);
}

TEST(RoutineTest, FixedStepWaitsCountPhysicsSteps) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    h.GetScene().GetClock().timeScale = 2.0f;
    int steps = 0;
    // The counter is passed as a parameter and not captured: parameters are kept in the
    // coroutine's own frame, while captures live in the lambda object and are lost if that goes
    // first.
    auto counting = [](int* n) -> Routine {
        for (;;) {
            // Waits before it counts, so the start itself adds nothing and the total equals the
            // number of fixed steps.
            co_await FixedStep{};
            ++*n;
        }
    };
    host->StartRoutine(counting(&steps));
    h.StepFrames(60);  // 2 s of simulation: 100 steps of 0.02 s
    EXPECT_EQ(steps, 100);
}

TEST(RoutineTest, EndOfFrameRunsAfterUpdateInTheSameFrame) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    uint64_t frame = 0;
    auto r = [](uint64_t* f) -> Routine {
        co_await EndOfFrame{};
        *f = Time::frameCount();
    };
    // Brings the frame count to 1, so that the next frame is number 2. A mark of 3 would mean the
    // wait had slipped into the following frame.
    h.StepFrames(1);
    host->StartRoutine(r(&frame));
    h.StepFrames(1);
    EXPECT_EQ(frame, 2u);
}

TEST(RoutineTest, StopPauseResumeByHandle) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    h.StepFrames(2);
    EXPECT_EQ(counter, 3);
    handle.Pause();
    EXPECT_TRUE(handle.IsPaused());
    // Frames missed while paused are not made up later: after Resume a single frame takes the
    // counter from 3 to 4.
    h.StepFrames(5);
    EXPECT_EQ(counter, 3);
    handle.Resume();
    h.StepFrames(1);
    EXPECT_EQ(counter, 4);
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    h.StepFrames(3);
    EXPECT_EQ(counter, 4);
    // A stopped routine is also dropped from the scene's list, not just skipped.
    EXPECT_EQ(h.GetScene().Routines().Count(), 0u);
}

TEST(RoutineTest, DeactivatingTheNodeStopsRoutinesDisablingTheComponentDoesNot) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("host");
    Host* host = node->AddComponent<Host>();
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    // Disabling only the component leaves the routine running: 1 at the start plus two frames
    // gives 3.
    host->SetEnabled(false);
    h.StepFrames(2);
    EXPECT_EQ(counter, 3);
    node->SetActive(false);
    // Checked without a frame in between, so deactivation must stop the routine at once.
    EXPECT_FALSE(handle.IsRunning());
    // Activating again does not bring a stopped routine back; the counter stays at 3.
    node->SetActive(true);
    h.StepFrames(2);
    EXPECT_EQ(counter, 3);
}

TEST(RoutineTest, DestroyingTheNodeStopsRoutinesAtTheEndOfTheFrame) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("host");
    int counter = 0;
    // Only the handle is kept, because the host goes with its node; the handle must still answer
    // IsRunning after that.
    RoutineHandle handle = node->AddComponent<Host>()->StartRoutine(CountFrames(&counter));
    h.GetScene().Destroy(node);
    h.StepFrames(1);  // still steps in the frame it was destroyed in
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(handle.IsRunning());
    h.StepFrames(2);
    EXPECT_EQ(counter, 2);
}

TEST(RoutineTest, StartOnInactiveNodeIsRefused) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("host");
    Host* host = node->AddComponent<Host>();
    node->SetActive(false);
    int counter = 0;
    LogCapture log;
    RoutineHandle handle = host->StartRoutine(CountFrames(&counter));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(log.Count("inactive"), 1);
    // Calling CountFrames runs none of its body by itself, and a refused start does not run it up
    // to the first wait either.
    EXPECT_EQ(counter, 0);
}

TEST(RoutineTest, AwaitingAChildRoutineContinuesWhenItEnds) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    std::vector<std::string> trace;
    auto child = [](std::vector<std::string>* t) -> Routine {
        t->push_back("child start");
        co_await NextFrame{};
        co_await NextFrame{};
        t->push_back("child end");
    };
    auto parent = [child](std::vector<std::string>* t) -> Routine {
        t->push_back("parent start");
        // Starts the child at once, within StartRoutine. Frames 1 and 2 end its two waits, and the
        // parent goes on in the same frame as the child's end, hence "@2" and not "@3".
        co_await child(t);
        t->push_back("parent after child @" + std::to_string(Time::frameCount()));
    };
    RoutineHandle handle = host->StartRoutine(parent(&trace));
    h.StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start", "child end",
                                                 "parent after child @2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(RoutineTest, StoppingAParentStopsItsChild) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    int counter = 0;
    auto parent = [](int* c) -> Routine { co_await CountFrames(c); };
    RoutineHandle handle = host->StartRoutine(parent(&counter));
    h.StepFrames(2);
    handle.Stop();
    h.StepFrames(2);
    // The count comes from the child: 1 at the start and one for each of the two frames before
    // Stop. The two frames after it add nothing.
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(h.GetScene().Routines().Count(), 0u);
}

TEST(RoutineTest, CustomWaitAndWaitUntil) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    // A type with a keepWaiting method can be awaited directly. It is asked once per frame,
    // beginning with the frame after the start: left goes from 3 to 2, 1 and 0, so the wait ends
    // in the third frame.
    struct Countdown {
        int left;
        bool keepWaiting() { return --left > 0; }
    };
    bool flag = false, customDone = false, untilDone = false;
    auto r1 = [](bool* done) -> Routine {
        co_await Countdown{3};
        *done = true;
    };
    auto r2 = [](bool* f, bool* done) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *done = true;
    };
    host->StartRoutine(r1(&customDone));
    host->StartRoutine(r2(&flag, &untilDone));
    h.StepFrames(2);
    EXPECT_FALSE(customDone);
    h.StepFrames(1);
    EXPECT_TRUE(customDone);
    EXPECT_FALSE(untilDone);
    // Set between frames, so the condition is first seen as true in the next one.
    flag = true;
    h.StepFrames(1);
    EXPECT_TRUE(untilDone);
}

TEST(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    TestHarness h;
    Host* host = h.GetScene().CreateNode("host")->AddComponent<Host>();
    auto bad = []() -> Routine {
        // Moves the throw into a frame; without this wait it would happen while StartRoutine is
        // still running.
        co_await NextFrame{};
        throw std::runtime_error("broken wait");
    };
    LogCapture log;
    RoutineHandle handle = host->StartRoutine(bad());
    // The second frame shows that the failed routine is not stepped again, as the message is
    // logged only once.
    h.StepFrames(2);
    EXPECT_EQ(log.Count("broken wait"), 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(InvokeTest, RepeatingInvokeSurvivesDeactivationAndStopsWhenCancelled) {
    TestHarness h;
    Node* node = h.GetScene().CreateNode("host");
    Host* host = node->AddComponent<Host>();
    int calls = 0;
    host->InvokeRepeating("tick", [&] { ++calls; }, 0.5f, 0.5f);
    EXPECT_TRUE(host->IsInvoking("tick"));
    // Deactivation would stop a routine, but a repeating invoke keeps its schedule.
    node->SetActive(false);
    h.StepFrames(61);  // just over 1 s: calls at 0.5 and 1.0
    EXPECT_EQ(calls, 2);
    host->CancelInvoke("tick");
    // Another second, in which two more calls would fall due if the cancel had not worked.
    h.StepFrames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(host->IsInvoking("tick"));
}

}  // namespace
}  // namespace qv::test
