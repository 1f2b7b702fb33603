// The skeletal-animation stand-in: clip events and completions on the right frames, looping,
// queued and parallel tracks, keyframed visibility, scale and alpha, time scales, bad input.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimatedAlpha.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

// "2": two stars pop in at 0.25 s and 0.75 s of a one-second clip; "rand": a half-second loop.
const char* kStarWidget = R"({"name": "Star", "components": [{"type": "SkeletonGraphic", "m_Clips": [
  {"name": "2", "duration": 1.0, "channels": [
     {"target": "S1", "property": "active", "keys": [[0, false], [0.25, true]]},
     {"target": "S1", "property": "scale", "keys": [[0.25, 0], [0.5, 1.5], [0.75, 1]]},
     {"target": "S2", "property": "alpha", "keys": [[0, 0], [1, 1]]}],
   "events": [{"time": 0.75, "name": "star", "int": 2}, {"time": 0.25, "name": "star", "int": 1}]},
  {"name": "rand", "duration": 0.5, "loop": true,
   "channels": [{"target": "S2", "property": "alpha", "keys": [[0, 0.25]]}],
   "events": [{"time": 0, "name": "tick"}, {"time": 0.25, "name": "half"}]}
 ]}],
 "children": [{"name": "S1"}, {"name": "S2"}]})";

// Plays kStarWidget's clips in frames of 1/60 s and checks when notifications come and what the
// keys do to nodes S1 and S2. MakeWidget adds listeners that write to the shared log, with frames
// counted from that widget's creation. Tests put clips on numbered tracks, step frames and compare
// the whole log, so both the frame and the order within a frame count.
class SkeletonGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimComponents();
        tpl = LoadTemplate(kStarWidget, "star.json");
        ASSERT_TRUE(tpl);
    }
    // The time scale is global to the process, so it is put back even when a test fails part way.
    // Otherwise later tests would run at the wrong speed.
    void TearDown() override { Time::SetTimeScale(1); }

    /// A live widget whose notifications are written down as "frame:what".
    SkeletonGraphic* MakeWidget() {
        // Creates another instance with each call, and they share one log. A test that makes
        // several and reads the log must clear it in between.
        Node* node = h.GetScene().Instantiate(*tpl);
        auto* widget = node->GetComponent<SkeletonGraphic>();
        auto& state = widget->GetAnimationState();
        // Taken at creation and copied into the listeners, so the stamps do not depend on how many
        // frames ran before.
        const uint64_t first = Time::frameCount();
        // Captured by value in the listeners below because they outlive this function. It reaches
        // the log through the fixture.
        auto stamp = [this, first](const std::string& what) {
            log.push_back(std::to_string(Time::frameCount() - first) + ":" + what);
        };
        state.Start.Add([stamp](const TrackEntry& e) { stamp("start " + e.Name()); });
        state.End.Add([stamp](const TrackEntry& e) { stamp("end " + e.Name()); });
        state.Complete.Add([stamp](const TrackEntry& e) {
            stamp("complete " + e.Name() + " " + std::to_string(e.completions));
        });
        state.Event.Add([stamp](const TrackEntry&, const AnimEvent& ev) {
            // An int value of 0 is left out, so "star" with 1 logs as "star 1" and "tick" with
            // none logs as "tick".
            stamp(ev.name + (ev.intValue ? " " + std::to_string(ev.intValue) : ""));
        });
        return widget;
    }

    TestHarness h;
    std::unique_ptr<Node> tpl;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SkeletonGraphicTest, EventsAndCompletionComeOnTheirFrames) {
    SkeletonGraphic* w = MakeWidget();
    ASSERT_TRUE(w->GetAnimationState().SetAnimation(0, "2", false));
    h.StepFrames(120);
    // At 60 frames a second, 0.25 s is frame 15 and 0.75 s is frame 45, in time order although the
    // clip lists the later event first. Start is raised inside SetAnimation, hence frame 0. The 60
    // frames after the end add nothing: a clip that does not loop completes once and gets no "end"
    // while it stays on the track.
    EXPECT_EQ(log, (Log{"0:start 2", "15:star 1", "45:star 2", "60:complete 2 1"}));
    EXPECT_EQ(w->GetAnimationState().GetCurrent(0)->Name(), "2") << "a finished clip holds its pose";
}

TEST_F(SkeletonGraphicTest, KeysSetVisibilityScaleAndAlpha) {
    SkeletonGraphic* w = MakeWidget();
    Node* s1 = w->GetNode()->Find("S1");
    Node* s2 = w->GetNode()->Find("S2");
    w->GetAnimationState().SetAnimation(0, "2", false);
    // The active key before 0.25 s is false and does not blend, so S1 stays hidden up to frame 15.
    h.StepFrames(1);
    EXPECT_FALSE(s1->ActiveSelf());
    h.StepFrames(14);  // 0.25 s
    // Frame 15 lands on the key itself: S1 turns visible in the same frame as its scale starts
    // from 0, so it does not flash at full size.
    EXPECT_TRUE(s1->ActiveSelf());
    EXPECT_NEAR(s1->LocalScale().x, 0, 1e-4f);
    // Frame 30 is 0.5 s: S1's scale is at its 1.5 key, and S2's alpha is half way between 0 and 1.
    h.StepFrames(15);  // 0.5 s
    EXPECT_NEAR(s1->LocalScale().y, 1.5f, 1e-4f);
    EXPECT_NEAR(AnimatedAlphaOf(*s2), 0.5f, 1e-4f);
    // Runs to frame 90, past the end of the one-second clip, so the last keys are what must
    // remain.
    h.StepFrames(60);
    EXPECT_EQ(s1->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(AnimatedAlphaOf(*s2), 1);
}

// Starts at -1, a value no alpha key here has, so a writer that is never called shows up. Being at
// namespace scope, it can be set by a lambda that captures nothing.
float g_routed = -1;

TEST_F(SkeletonGraphicTest, AlphaGoesToTheTableOrToAnotherWriter) {
    Node* plain = h.GetScene().CreateNode("Plain");
    EXPECT_EQ(AnimatedAlphaOf(*plain), 1) << "untouched nodes are opaque";
    // Values above 1 are cut to 1 on the way in.
    WriteAlpha(*plain, 1.5f);
    EXPECT_EQ(AnimatedAlphaOf(*plain), 1);
    WriteAlpha(*plain, 0.25f);
    EXPECT_EQ(AnimatedAlphaOf(*plain), 0.25f);
    h.GetScene().Destroy(plain);
    // Destroy takes effect with the frame, so one is stepped before the next node is made. The
    // 0.25 left for the old node must not show up on the new one.
    h.StepFrames(1);
    Node* next = h.GetScene().CreateNode("Next");  // may reuse the freed handle slot
    EXPECT_EQ(AnimatedAlphaOf(*next), 1);

    SetAlphaWriter([](Node&, float alpha) { g_routed = alpha; });
    SkeletonGraphic* w = MakeWidget();
    w->GetAnimationState().SetAnimation(0, "rand", true);
    h.StepFrames(1);
    // The writer is global, so it is taken out before the checks and other tests write to the
    // table again.
    SetAlphaWriter(nullptr);
    EXPECT_EQ(g_routed, 0.25f);
    // While a writer is set the table gets nothing: S2 still reads as opaque although 0.25 was
    // sent.
    EXPECT_EQ(AnimatedAlphaOf(*w->GetNode()->Find("S2")), 1);
}

TEST_F(SkeletonGraphicTest, LoopingRaisesEveryPass) {
    SkeletonGraphic* w = MakeWidget();
    w->GetAnimationState().SetAnimation(0, "rand", true);
    h.StepFrames(61);
    // The event at time 0 comes with the first update, frame 1, not with SetAnimation. At the turn
    // of a pass, frame 30, the completion comes before the next pass's "tick".
    EXPECT_EQ(log, (Log{"0:start rand", "1:tick", "15:half", "30:complete rand 1", "30:tick", "45:half",
                        "60:complete rand 2", "60:tick"}));
    // Frame 61 is one frame into the third pass, so the time is counted within the pass, not from
    // the start.
    EXPECT_NEAR(w->GetAnimationState().GetCurrent(0)->AnimationTime(), 1.0f / 60, 1e-4f);
}

TEST_F(SkeletonGraphicTest, QueuedAnimationFollowsTheFirst) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    state.SetAnimation(0, "2", false);
    state.AddAnimation(0, "rand", true);
    h.StepFrames(75);
    // Without a delay the queued clip starts in the very frame the first one completes: complete,
    // end, start. It is also applied in that frame, so its time-0 "tick" comes at 60, and "half"
    // 15 frames later.
    EXPECT_EQ(log, (Log{"0:start 2", "15:star 1", "45:star 2", "60:complete 2 1", "60:end 2",
                        "60:start rand", "60:tick", "75:half"}));
    EXPECT_EQ(AnimatedAlphaOf(*w->GetNode()->Find("S2")), 0.25f);
}

TEST_F(SkeletonGraphicTest, AddOnAnEmptyTrackWaitsForItsDelayAndLoopsQueueAfterThePass) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    // On an empty track the entry becomes current and raises Start at once, but its time stands
    // still for 0.5 s. "tick" therefore comes at frame 30, not 1.
    state.AddAnimation(0, "rand", true, 0.5f);
    h.StepFrames(40);  // the delay takes 30 frames, then 10 frames of "rand"
    state.AddAnimation(0, "2", false);  // after the running pass of the loop
    h.StepFrames(35);
    // "2" is queued at frame 40, 10 frames into a pass, and waits for that pass to end at 60. The
    // loop's next "tick" is not raised there, because "2" has already taken over.
    EXPECT_EQ(log, (Log{"0:start rand", "30:tick", "45:half", "60:complete rand 1", "60:end rand",
                        "60:start 2", "75:star 1"}));
}

TEST_F(SkeletonGraphicTest, PositiveDelayStartsTheNextThatLongAfterThePreviousBegan) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    state.SetAnimation(0, "2", false);
    // The delay counts from the start of "2", so the change comes at frame 30. "2" gets an end but
    // no complete, as it had half its length left.
    state.AddAnimation(0, "rand", true, 0.5f);  // cuts "2" short: its second star never comes
    h.StepFrames(50);
    EXPECT_EQ(log, (Log{"0:start 2", "15:star 1", "30:end 2", "30:start rand", "30:tick", "45:half"}));
}

TEST_F(SkeletonGraphicTest, RemovedListenerIsNotCalledAgain) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    int heard = 0;
    // Declared before the listener, which captures it by reference: the id is known only after Add
    // returns, and the listener needs it later.
    AnimSignal<const TrackEntry&, const AnimEvent&>::Id id = 0;
    id = state.Event.Add([&](const TrackEntry&, const AnimEvent&) {
        ++heard;
        state.Event.Remove(id);  // from inside its own call
    });
    state.SetAnimation(0, "rand", true);
    // "rand" raises five events in 60 frames, at 1, 15, 30, 45 and 60. Only the first may be
    // counted.
    h.StepFrames(60);
    EXPECT_EQ(heard, 1);
}

TEST_F(SkeletonGraphicTest, TracksPlayTogetherAndTheHigherOneWins) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    state.SetAnimation(0, "2", false);
    state.SetAnimation(1, "rand", true);
    h.StepFrames(30);
    // Both animate S2's alpha: track 1 is applied last.
    EXPECT_EQ(AnimatedAlphaOf(*w->GetNode()->Find("S2")), 0.25f);
    EXPECT_TRUE(w->GetNode()->Find("S1")->ActiveSelf()) << "track 0 still animates the rest";
    // End is raised inside ClearTrack, before the next step, hence the stamp of 30.
    state.ClearTrack(1);
    h.StepFrames(1);
    // Track 0 kept running underneath, so its alpha shows again at its present time, 31 frames
    // into a one-second fade, not from where it was covered.
    EXPECT_NEAR(AnimatedAlphaOf(*w->GetNode()->Find("S2")), 31.0f / 60, 1e-4f);
    EXPECT_EQ(log.back(), "30:end rand");
}

TEST_F(SkeletonGraphicTest, ListenerMayReplaceTheAnimationFromAnEvent) {
    // The loading screen's pattern: on the first event, loop "rand" instead.
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    state.Event.Add([&state](const TrackEntry& e, const AnimEvent&) {
        // Without the name check, the "tick" of "rand" would restart "rand" in each frame, and it
        // would never get as far as "half".
        if (e.Name() == "2") state.SetAnimation(0, "rand", true);
    });
    state.SetAnimation(0, "2", false);
    h.StepFrames(46);
    // The change happens inside frame 15, but the new clip is first updated in frame 16. Its time
    // still counts from 15: "half" at 30, complete at 45.
    EXPECT_EQ(log, (Log{"0:start 2", "15:star 1", "15:end 2", "15:start rand", "16:tick", "30:half",
                        "45:complete rand 1", "45:tick"}));
}

TEST_F(SkeletonGraphicTest, TimeScalesOfGameWidgetAndState) {
    struct Case {
        float game, widget, state;
        bool unscaled;
        int completeFrame;  // of the one-second clip "2"
    } cases[] = {{1, 1, 1, false, 60}, {2, 1, 1, false, 30}, {1, 2, 1, false, 30},
                 {1, 1, 0.5f, false, 120}, {2, 1, 1, true, 60}, {2, 2, 2, true, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + " " + std::to_string(c.widget) + " " + std::to_string(c.state));
        log.clear();
        Time::SetTimeScale(c.game);
        SkeletonGraphic* w = MakeWidget();
        w->SetTimeScale(c.widget);
        w->m_UnscaledTime = c.unscaled;
        w->GetAnimationState().SetTimeScale(c.state);
        w->GetAnimationState().SetAnimation(0, "2", false);
        h.StepFrames(c.completeFrame);
        // Steps exactly the expected number of frames. A late completion would not be in the log
        // yet, and an early one would carry a smaller stamp.
        EXPECT_EQ(log.back(), std::to_string(c.completeFrame) + ":complete 2 1");
        h.GetScene().Destroy(w->GetNode());
        h.StepFrames(1);
    }
}

TEST_F(SkeletonGraphicTest, HiddenWidgetHoldsItsTime) {
    SkeletonGraphic* w = MakeWidget();
    w->GetAnimationState().SetAnimation(0, "2", false);
    h.StepFrames(10);
    w->GetNode()->SetActive(false);
    h.StepFrames(100);
    w->GetNode()->SetActive(true);
    h.StepFrames(5);
    // Stamps count the hidden frames, the clip does not: 10 frames before and 5 after make 0.25 s,
    // so the first star comes at frame 10 + 100 + 5.
    EXPECT_EQ(log.back(), "115:star 1");
}

TEST_F(SkeletonGraphicTest, StartingAnimationPlaysWhenCreated) {
    auto looping = LoadTemplate(R"({"name": "Load", "components": [{"type": "SkeletonGraphic",
        "m_StartingAnimation": "idle", "m_StartingLoop": true,
        "m_Clips": [{"name": "idle", "duration": 0.1, "events": [{"time": 0.05, "name": "blink"}]}]}]})",
                                "load.json");
    ASSERT_TRUE(looping);
    auto* w = h.GetScene().Instantiate(*looping)->GetComponent<SkeletonGraphic>();
    int blinks = 0;
    w->GetAnimationState().Event.Add([&](const TrackEntry&, const AnimEvent&) { ++blinks; });
    h.StepFrames(60);
    // The clip lasts 6 frames and blinks on the third, so 60 frames hold 10 passes. The first
    // blink is at frame 3, so a listener added after Instantiate misses none.
    EXPECT_EQ(blinks, 10);
    // The clip itself does not say that it loops. The entry's flag comes from m_StartingLoop.
    EXPECT_TRUE(w->GetAnimationState().GetCurrent(0)->loop);
}

TEST_F(SkeletonGraphicTest, UnknownAnimationsAndMissingNodesAreReportedOnce) {
    SkeletonGraphic* w = MakeWidget();
    auto& state = w->GetAnimationState();
    state.SetAnimation(0, "2", false);
    LogCapture captured;
    EXPECT_FALSE(state.SetAnimation(0, "5", false));
    EXPECT_FALSE(state.AddAnimation(0, "5", false));
    EXPECT_FALSE(state.SetAnimation(-1, "2", false));
    // One line for each failed call, from SetAnimation and from AddAnimation. A refused call
    // leaves the track as it was, so "2" is still current.
    EXPECT_EQ(captured.Count("'5' not found"), 2);
    EXPECT_EQ(captured.Count("no track -1"), 1);
    EXPECT_EQ(state.GetCurrent(0)->Name(), "2");

    // A clip naming a node the widget lacks still animates the others.
    auto* again = MakeWidget();
    // DestroyImmediate, so S1 is already gone when the clip is set and the first frame looks for
    // it.
    h.GetScene().DestroyImmediate(again->GetNode()->Find("S1"));
    again->GetAnimationState().SetAnimation(0, "2", false);
    h.StepFrames(30);
    EXPECT_EQ(captured.Count("no node 'S1'"), 2) << "once per channel (active, scale), not per frame";
    EXPECT_NEAR(AnimatedAlphaOf(*again->GetNode()->Find("S2")), 0.5f, 1e-4f);
}

TEST_F(SkeletonGraphicTest, BadClipSettingsAreLeftOutWithALogLine) {
    struct Case {
        const char* clips;
        const char* message;
    } cases[] = {
        {R"([{"name": "a", "channels": [{"target": "S1", "keys": [[0, 1]]}]}])", "property must be"},
        {R"([{"name": "a", "channels": [{"property": "scale", "keys": []}]}])", "non-empty list"},
        {R"([{"name": "a", "channels": [{"property": "active", "keys": [[0, "yes"]]}]}])", "true or false"},
        {R"([{"name": "a", "events": [{"time": -1, "name": "x"}]}])", "time must be"},
        {R"([{"name": "a"}, {"name": "a"}])", "two clips are named 'a'"},
        {R"({"name": "a"})", "expected a list of clips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clips);
        LogCapture captured;
        const std::string json = std::string(R"({"name": "W", "components": [{"type": "SkeletonGraphic", "m_Clips": )") +
                                 c.clips + "}]}";
        auto bad = LoadTemplate(json, "bad.json");
        ASSERT_TRUE(bad);
        EXPECT_EQ(captured.Count(c.message), 1);
        // The faulty clip is not kept in part. With two clips named "a", the first is not kept
        // either.
        EXPECT_EQ(bad->GetComponent<SkeletonGraphic>()->m_Clips.Count(), 0u);
    }
}

TEST_F(SkeletonGraphicTest, ClipsWriteBackAndAreSharedByCopies) {
    const auto json = TemplateToJson(*tpl);
    auto again = LoadTemplate(json.dump(), "again.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(TemplateToJson(*again), json);
    auto* a = h.GetScene().Instantiate(*tpl)->GetComponent<SkeletonGraphic>();
    auto* b = h.GetScene().Instantiate(*tpl)->GetComponent<SkeletonGraphic>();
    // Same address, not just equal contents: a change made to a clip through one widget would be
    // seen by the other.
    EXPECT_EQ(&a->m_Clips.At(0), &b->m_Clips.At(0));
    EXPECT_EQ(a->m_Clips.At(0).events.front().time, 0.25f) << "events are sorted";
}

}  // namespace
}  // namespace qv::test
