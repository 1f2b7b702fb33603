// The main-thread queue: immediate and delayed actions, background actions and their way back.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "HubTestSupport.h"
#include "core/hub/Loom.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/Time.h"

namespace qv::test {
namespace {

// Exercises the queue that brings work to the main thread. Actions are queued from any thread and
// run when the harness steps a frame, in the order they were queued; delayed ones wait for game
// time. Background actions run on other threads and queue their results back. Tests therefore have
// to be sure that an action is queued before they step, and the captured locals have to live until
// it has run.
class LoomTest : public HubTest {};

TEST_F(LoomTest, CurrentMakesANodeLoomOnce) {
    TestHarness h;
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    EXPECT_EQ(loom->GetNode()->Name(), "Loom");
    EXPECT_EQ(Loom::Current(), loom);
}

TEST_F(LoomTest, NewLoomBecomesCurrentAndDisablingClearsIt) {
    TestHarness h;
    Loom* added = Hub().AddManager<Loom>();
    EXPECT_EQ(Loom::Current(), added);
    // Disabling gives up the current role without destroying the component, so the next request
    // makes a new one on its own "Loom" node.
    added->SetEnabled(false);
    Loom* replacement = Loom::Current();
    EXPECT_NE(replacement, added);
    EXPECT_EQ(replacement->GetNode()->Name(), "Loom");
}

TEST_F(LoomTest, QueuedActionsRunInTheNextFrameInOrder) {
    TestHarness h;
    Loom::Current();
    Loom::QueueOnMainThread([&] {
        events.push_back("a");
        // Queued while the frame's actions are running, so it waits for the next frame. An action
        // that keeps requeuing itself thus cannot hold up a frame.
        Loom::QueueOnMainThread([&] { events.push_back("queued while running"); });
    });
    Loom::QueueOnMainThread([&] { events.push_back("b"); });
    EXPECT_TRUE(events.empty());
    h.StepFrames(1);
    EXPECT_EQ(events, (Strings{"a", "b"}));
    h.StepFrames(1);
    EXPECT_EQ(events, (Strings{"a", "b", "queued while running"}));
}

struct DelayCase {
    const char* name;
    float timeScale;
};

class LoomDelayTest : public LoomTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(LoomDelayTest, DelayedActionRunsInTheFirstFrameTwoSecondsOfGameTimeLater) {
    TestHarness h;
    Loom::Current();
    // Moves the clock on first, so a delay counted from the start of the scene instead of from
    // queuing would run too early and fail.
    h.StepFrames(3);
    Time::SetTimeScale(GetParam().timeScale);
    const double queuedAt = Time::timeAsDouble();
    double ranAt = -1;
    double previousFrame = -1;
    Loom::QueueOnMainThread([&] { ranAt = Time::timeAsDouble(); }, 2.0f);
    ASSERT_TRUE(h.StepUntil([&] {
        // Keeps the time of the last check at which the action had not yet run. Together with
        // ranAt this brackets the due time from both sides.
        if (ranAt < 0) previousFrame = Time::timeAsDouble();
        return ranAt >= 0;
    }, 600));
    EXPECT_GE(ranAt, queuedAt + 2.0);
    EXPECT_LT(previousFrame, queuedAt + 2.0);  // and not a frame later than needed
}

// The delay is in game time, so at double speed the same two seconds need half as much unscaled
// time.
const DelayCase kDelays[] = {{"NormalSpeed", 1.0f}, {"DoubleSpeed", 2.0f}};
INSTANTIATE_TEST_SUITE_P(TimeScales, LoomDelayTest, ::testing::ValuesIn(kDelays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoomTest, FailingActionIsLoggedAndTheOthersStillRun) {
    TestHarness h;
    Loom::Current();
    LogCapture log;
    // The failing action comes first, so "after" appears only if the error is contained within its
    // own action.
    Loom::QueueOnMainThread([] { throw std::runtime_error("broken"); });
    Loom::QueueOnMainThread([&] { events.push_back("after"); });
    h.StepFrames(1);
    EXPECT_EQ(events, (Strings{"after"}));
    EXPECT_EQ(log.Count("broken"), 1);
}

TEST_F(LoomTest, NonPositiveDelayRunsNextFrame) {
    TestHarness h;
    Loom::Current();
    LogCapture log;
    Loom::QueueOnMainThread([&] { events.push_back("negative"); }, -1.0f);
    h.StepFrames(1);
    EXPECT_EQ(events, (Strings{"negative"}));
    // A negative delay is accepted but reported once.
    EXPECT_EQ(log.CountOfType(LogType::Warning), 1);
}

TEST_F(LoomTest, RunAsyncWorksOffTheMainThreadAndQueuesBack) {
    TestHarness h;
    Loom::Current();
    const auto mainThread = std::this_thread::get_id();
    std::promise<std::thread::id> worker;
    std::thread::id ranOn;
    int result = 0;
    Loom::RunAsync([&] {
        const int computed = 6 * 7;
        // "computed" is copied because it belongs to the background action, which may have ended
        // by the time the main thread runs this one.
        Loom::QueueOnMainThread([&, computed] {
            ranOn = std::this_thread::get_id();
            result = computed;
        });
        worker.set_value(std::this_thread::get_id());
    });
    // Blocks until the worker has reported, which it does after queuing. The single frame below is
    // therefore certain to find the action.
    const std::thread::id workerThread = worker.get_future().get();
    EXPECT_NE(workerThread, mainThread);
    h.StepFrames(1);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(LoomTest, DelayFromABackgroundThreadIsNeverEarly) {
    TestHarness h;
    Loom::Current();
    h.StepFrames(1);
    // Read before the background action starts, so it is no later than the queuing time and gives
    // a valid lower bound for the delay.
    const double before = Time::timeAsDouble();
    double ranAt = -1;
    std::promise<void> queued;
    Loom::RunAsync([&] {
        Loom::QueueOnMainThread([&] { ranAt = Time::timeAsDouble(); }, 0.5f);
        queued.set_value();
    });
    // Without this wait, stepping could begin before the action is queued and use up some of the
    // 120 frames.
    queued.get_future().wait();
    ASSERT_TRUE(h.StepUntil([&] { return ranAt >= 0; }, 120));
    EXPECT_GE(ranAt, before + 0.5);
}

TEST_F(LoomTest, AtMostEightBackgroundActionsRunAtOnce) {
    constexpr int kTasks = 20;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::latch finished(kTasks);
    std::thread submitter([&] {
        for (int i = 0; i < kTasks; ++i)
            Loom::RunAsync([&] {
                const int now = ++running;
                // Raises the peak without a lock. A failed exchange reloads "seen": with now at 5
                // and seen at 3, another thread storing 6 makes seen 6 and ends the loop.
                for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
                }
                // Keeps each action busy for a moment so that several overlap and the peak can
                // approach the limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
                finished.count_down();
            });
    });
    submitter.join();
    // Holds the test until all 20 actions have counted down, since they use its local counters by
    // reference.
    finished.wait();
    EXPECT_LE(peak.load(), Loom::maxThreads);
    EXPECT_GE(peak.load(), 1);
}

}  // namespace
}  // namespace qv::test
