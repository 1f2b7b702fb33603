// The repeating timer and its timer events.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HubTestSupport.h"
#include "core/hub/TimerManager.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"

namespace qv::test {
namespace {

// Tests a timer that ticks the events on its list once per interval. Timing tests start it and
// step game frames, while the list tests call Run directly, which gives one tick without the timer
// being started. Events are shared pointers and are recognised by identity, so the tests keep
// their own pointer to stop, resume or remove one.
class TimerManagerTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        timers = Hub().AddManager<TimerManager>();
        ASSERT_NE(timers, nullptr);
    }
    /// Steps whole frames until `seconds` of game time have passed.
    void Advance(float seconds) { h.StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Captures the counter by reference, so it must outlive the last tick.
    std::shared_ptr<TimerEvent> Counting(int& counter) {
        return std::make_shared<TimerEvent>([&counter] { ++counter; });
    }

    TestHarness h;
    TimerManager* timers = nullptr;
};

TEST_F(TimerManagerTest, SecondStartWhileRunningRaisesTheError) {
    timers->StartTimer(0.5f);
    // Catches by hand because the message is compared too, not just the exception type.
    try {
        timers->StartTimer(0.25f);
        FAIL() << "no error raised";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The timer is already running, you just need to add a timer.");
    }
    EXPECT_FLOAT_EQ(timers->Interval(), 0.5f);  // the first start stands
    EXPECT_TRUE(timers->Running());
}

TEST_F(TimerManagerTest, TicksEveryIntervalUntilStopped) {
    int ticks = 0;
    timers->AddTimerEvent(Counting(ticks));
    timers->StartTimer(0.5f);
    // At 60 frames a second this is 24 frames, short of the 30 in one interval.
    Advance(0.4f);
    EXPECT_EQ(ticks, 0);  // the first tick comes one interval after the start
    Advance(1.2f);        // 1.6 s in total
    // 96 frames have passed, with ticks at 30, 60 and 90.
    EXPECT_EQ(ticks, 3);
    timers->StopTimer();
    EXPECT_FALSE(timers->Running());
    Advance(2.0f);
    EXPECT_EQ(ticks, 3);
    timers->StartTimer(0.5f);  // may start again once stopped
    Advance(0.6f);
    EXPECT_EQ(ticks, 4);
}

TEST_F(TimerManagerTest, EventsCanBeStoppedResumedAndRemoved) {
    int a = 0, b = 0;
    auto eventA = Counting(a);
    auto eventB = Counting(b);
    timers->AddTimerEvent(eventA);
    timers->AddTimerEvent(eventA);  // already present: ignored
    timers->AddTimerEvent(eventB);
    EXPECT_EQ(timers->TimerEventCount(), 2u);

    // The first run ticks both, the second just b, since a is stopped, and the third just a, since
    // b is removed. Both end at 2.
    timers->Run();
    timers->StopTimerEvent(eventA);
    timers->Run();
    timers->ResumeTimerEvent(eventA);
    timers->RemoveTimerEvent(eventB);
    timers->Run();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST_F(TimerManagerTest, EventsOutsideTheListAreLeftAlone) {
    int a = 0;
    auto stranger = Counting(a);
    timers->StopTimerEvent(stranger);
    EXPECT_FALSE(stranger->Stopped());
    timers->RemoveTimerEvent(stranger);
    timers->AddTimerEvent(nullptr);
    EXPECT_EQ(timers->TimerEventCount(), 0u);
}

TEST_F(TimerManagerTest, FailingEventIsLoggedAndOthersStillTick) {
    LogCapture log;
    int after = 0;
    // Added before the counting event, so that one ticks only if the run goes on after the
    // exception.
    timers->AddTimerEvent(std::make_shared<TimerEvent>([] { throw std::runtime_error("tick failed"); }, "bad"));
    timers->AddTimerEvent(Counting(after));
    timers->Run();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count("tick failed"), 1);
}

TEST_F(TimerManagerTest, NonPositiveIntervalIsRefused) {
    LogCapture log;
    // NaN needs its own case: a test for "<= 0" is false for it and would let it through.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) timers->StartTimer(bad);
    EXPECT_FALSE(timers->Running());
    EXPECT_EQ(log.Count("TimerManager.StartTimer"), 3);
}

}  // namespace
}  // namespace qv::test
