// Tweens: timing under the time scale, eases, delay, completion once, kill, nodes that go away
// mid-tween, and shakes that come back to where they started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenService.h"

namespace qv::test {
namespace {

// Starts tweens on nodes in the harness's scene, steps frames of 1/60 s and checks values, handles
// and completion counts on exact frames. A tween runs as frames are stepped, and its handle only
// tells whether it is still active or ends it early. The time scale is global, so TearDown sets it
// back to 1 for the next test.
class TweenTest : public ::testing::Test {
protected:
    void TearDown() override { Time::SetTimeScale(1); }
    Node* MakeNode(const std::string& name = "Panel") { return h.GetScene().CreateNode(name); }
    TestHarness h;
};

TEST_F(TweenTest, EndsAfterItsDurationOfScaledOrUnscaledTime) {
    struct Case {
        float timeScale;
        bool unscaled;
        int frames;  // frames of 1/60 s until a tween of 1 s completes
    } cases[] = {{1, false, 60}, {2, false, 30}, {0.5f, false, 120}, {2, true, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + (c.unscaled ? " unscaled" : ""));
        Time::SetTimeScale(c.timeScale);
        Node* node = MakeNode();
        int completions = 0;
        Tween t = tween::LocalMoveY(*node, 5, 1).SetEase(Ease::Linear).SetUnscaled(c.unscaled).OnComplete(
            [&] { ++completions; });
        // Half way first, then up to one frame before the end, then the last frame. For 60 frames
        // that is 30, 29 and 1, so ending one frame early or late fails.
        h.StepFrames(c.frames / 2);
        EXPECT_NEAR(node->LocalPosition().y, 2.5f, 1e-4f);
        h.StepFrames(c.frames / 2 - 1);
        EXPECT_LT(node->LocalPosition().y, 5);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completions, 0);
        h.StepFrames(1);
        // Exact, because the last frame writes the goal itself and not a sum of small steps.
        EXPECT_EQ(node->LocalPosition().y, 5);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        h.StepFrames(10);
        EXPECT_EQ(completions, 1) << "a completion runs once";
    }
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweens) {
    Time::SetTimeScale(0);
    Node* node = MakeNode();
    Tween t = tween::LocalMoveX(*node, 1, 0.5f);
    // 100 frames would be more than three times the 0.5 s the tween needs, yet it gets no time and
    // neither moves nor ends.
    h.StepFrames(100);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(node->LocalPosition().x, 0);
}

TEST_F(TweenTest, MovesOnlyItsCoordinateAndReadsTheStartWhenItStarts) {
    Node* node = MakeNode();
    node->SetLocalPosition({1, 2, 3});
    // The delay takes 30 frames and the move another 30. The start is read when the delay is over.
    tween::LocalMoveX(*node, 11, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    h.StepFrames(15);
    node->SetLocalPosition({6, 2, 3});  // moved during the delay: the tween starts from here
    h.StepFrames(15);
    EXPECT_NEAR(node->LocalPosition().x, 6, 1e-4f);
    h.StepFrames(15);
    // Half way from 6 to 11. Had the start been read when the tween was made, this would be half
    // way from 1 to 11, which is 6.
    EXPECT_NEAR(node->LocalPosition().x, 8.5f, 1e-4f);
    node->SetLocalPosition({8.5f, 7, 9});  // other coordinates stay free
    h.StepFrames(15);
    // The tween writes x alone, so the y and z set during the move are still there at the end.
    EXPECT_EQ(node->LocalPosition(), (Vec3{11, 7, 9}));
}

TEST_F(TweenTest, EasesShapeTheWay) {
    struct Case {
        Ease ease;
        // OutBack is past the goal at half time: 1 - 2.70158 / 8 + 1.70158 / 4 = 1.0877.
        float atHalf;
    } cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f},
                 {Ease::InOutQuad, 0.5f}, {Ease::OutBack, 1.0876975f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 2), 1, 1e-6f) << "progress is clamped";
    }
    // The pop-up overshoot peaks above the goal, then settles on it.
    Node* node = MakeNode();
    tween::ScaleTo(*node, {2, 2, 2}, 0.5f).SetEase(Ease::OutBack);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        h.StepFrames(1);
        peak = std::max(peak, node->LocalScale().x);
    }
    // The scale goes from 1 to 2, so the top is near 2.0998. The limit is lower because the scale
    // is read once a frame and may miss the exact top.
    EXPECT_GT(peak, 2.05f);  // 1 + 1.0998 at its top
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    Node* a = MakeNode("A");
    Node* b = MakeNode("B");
    int completedA = 0, completedB = 0;
    Tween ta = tween::LocalMove(*a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    Tween tb = tween::LocalMove(*b, {10, 0, 0}, 1).OnComplete([&] { ++completedB; });
    h.StepFrames(30);
    // Plain Kill leaves the node at the value of its last frame, half way at 5, and does not run
    // the completion. Kill(true) moves to the goal first and then runs it, within the call.
    ta.Kill();
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_NEAR(a->LocalPosition().x, 5, 1e-4f);
    EXPECT_EQ(b->LocalPosition().x, 10);
    h.StepFrames(60);
    EXPECT_NEAR(a->LocalPosition().x, 5, 1e-4f);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    ta.Kill(true);  // a stale handle does nothing
    ta.SetEase(Ease::InQuad).SetDelay(1);
    EXPECT_EQ(completedA, 0);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatNodesTweens) {
    Node* a = MakeNode("A");
    Node* b = MakeNode("B");
    tween::LocalMoveX(*a, 1, 1);
    tween::ScaleTo(*a, {2, 2, 2}, 1);
    Tween other = tween::LocalMoveX(*b, 1, 1);
    EXPECT_EQ(tween::Count(*a), 2);
    // Returns how many tweens it ended. They are killed before a frame is stepped, so the node has
    // not moved from 0.
    EXPECT_EQ(tween::Kill(*a), 2);
    EXPECT_EQ(tween::Count(*a), 0);
    EXPECT_TRUE(other.IsActive());
    h.StepFrames(5);
    EXPECT_EQ(a->LocalPosition().x, 0);
}

TEST_F(TweenTest, NodeDestroyedOrHiddenMidTweenEndsItSilently) {
    enum class Fate { DestroyNode, DestroyParent, Deactivate };
    // A change to the parent must reach the child's tween as well, so two of the three cases never
    // touch the animated node itself.
    for (Fate fate : {Fate::DestroyNode, Fate::DestroyParent, Fate::Deactivate}) {
        SCOPED_TRACE(static_cast<int>(fate));
        Node* parent = MakeNode("Parent");
        Node* node = h.GetScene().CreateNode("Child", parent);
        int completions = 0;
        Tween t = tween::LocalMoveY(*node, 3, 0.5f).OnComplete([&] { ++completions; });
        h.StepFrames(10);
        switch (fate) {
            case Fate::DestroyNode: h.GetScene().Destroy(node); break;
            case Fate::DestroyParent: h.GetScene().Destroy(parent); break;
            case Fate::Deactivate: parent->SetActive(false); break;
        }
        // The handle is checked after one frame, which also lets Destroy take effect.
        h.StepFrames(1);
        EXPECT_FALSE(t.IsActive());
        // The node may be read in this branch alone: in the other two it has been destroyed and
        // the pointer is dangling.
        if (fate == Fate::Deactivate) {
            const float y = node->LocalPosition().y;
            parent->SetActive(true);
            // The tween had 20 of its 30 frames left, so 60 frames would be enough to show it
            // going on.
            h.StepFrames(60);
            EXPECT_EQ(node->LocalPosition().y, y) << "a cancelled tween does not resume";
        } else {
            h.StepFrames(60);
        }
        EXPECT_EQ(completions, 0);
    }
    EXPECT_EQ(TweenService::Of(h.GetScene()).Pool().Count(nullptr), 0);
}

TEST_F(TweenTest, ShakeScaleSwingsAndReturnsToTheStartingScale) {
    struct Case {
        Vec3 start;
        float randomness;
        bool fadeOut;
    } cases[] = {{{1, 1, 1}, 90, true}, {{2, 3, 1}, 0, false}, {{1, 1, 1}, 180, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.randomness);
        Node* label = MakeNode("Label");
        label->SetLocalScale(c.start);
        const Vec3 strength{2, 2, 2};
        int completions = 0;
        tween::ShakeScale(*label, 1, strength, 10, c.randomness, c.fadeOut).OnComplete([&] { ++completions; });
        float earlySwing = 0, lateSwing = 0, biggest = 0;
        for (int i = 1; i <= 60; ++i) {
            h.StepFrames(1);
            // Swings are measured from the starting scale, which is not 1 in the second case. A
            // swing is the largest change on one axis, in either direction.
            const Vec3 d = label->LocalScale() - c.start;
            const float swing = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
            biggest = std::max(biggest, swing);
            if (i <= 15) earlySwing = std::max(earlySwing, swing);
            // Frame 60 is left out because the scale is back at its start by then.
            if (i > 45 && i < 60) lateSwing = std::max(lateSwing, swing);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(label->LocalScale(), c.start);
        EXPECT_GT(biggest, 0.5f);
        // The strength is 2 on each axis and limits the swing even at a randomness of 180. The
        // small margin is for float rounding.
        EXPECT_LE(biggest, 2.0f + 1e-4f) << "never beyond the strength";
        if (c.fadeOut) {
            EXPECT_LT(lateSwing, earlySwing);
        } else if (c.randomness == 0) {
            // The margin is wide since the scale is read once a frame and may miss the top of a
            // swing.
            EXPECT_NEAR(lateSwing, 2.0f, 0.3f) << "regular swings keep their size";
        }
    }
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    Node* node = MakeNode();
    bool second = false;
    tween::LocalMoveX(*node, 1, 0.25f).OnComplete([&] {
        // Started from inside the first tween's completion, during frame 15. That frame does not
        // count for it: x is still 1 afterwards, and it needs 15 full frames of its own, ending at
        // 30.
        tween::LocalMoveX(*node, 0, 0.25f).OnComplete([&] { second = true; });
    });
    h.StepFrames(15);
    EXPECT_EQ(node->LocalPosition().x, 1);
    h.StepFrames(14);
    EXPECT_FALSE(second);
    h.StepFrames(1);
    EXPECT_TRUE(second);
    EXPECT_EQ(node->LocalPosition().x, 0);
}

TEST_F(TweenTest, ValueRunsANumberAndEndsWithItsOwner) {
    Node* owner = MakeNode("Fader");
    std::vector<float> seen;
    tween::Value(owner, 1, 0, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    h.StepFrames(10);
    // 0.1 s is 6 frames, with one call in each and none for the starting value: 5/6, 4/6, 3/6 and
    // so on down to 0. The 4 frames after the end add no calls. The check is fatal because the
    // next lines read elements.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_NEAR(seen[2], 0.5f, 1e-4f);

    seen.clear();
    tween::Value(owner, 0, 1, 1, [&](float v) { seen.push_back(v); });
    h.StepFrames(3);
    // The tween would go on for 57 more frames. With its owner gone it makes no further calls, so
    // the count stays at 3.
    h.GetScene().Destroy(owner);
    h.StepFrames(3);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TweenTest, NodeOutsideASceneIsRefused) {
    // Built directly, not by a scene. Starting a tween on it gives an inactive handle and one log
    // line, and Kill finds nothing to end and returns 0.
    Node loose("Template");
    LogCapture log;
    Tween t = tween::LocalMoveX(loose, 1, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count("not in a scene"), 1);
    EXPECT_EQ(tween::Kill(loose), 0);
}

}  // namespace
}  // namespace qv::test
