// The scene's hierarchy stamp: it moves on every change of the live tree, and only then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "harness/TestHarness.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

class Plain : public Component {};

/// Roots "A" (with child "Child", which has a Plain) and "B".
struct StampTree {
    // Members are built in this order, and each one uses those above it: the harness has to come
    // first, and "A" before its child.
    TestHarness h;
    Node* a = h.GetScene().CreateNode("A");
    Node* child = h.GetScene().CreateNode("Child", a);
    Node* b = h.GetScene().CreateNode("B");
    Plain* plain = child->AddComponent<Plain>();
    // Holds the node that a case takes out of the tree. Declared last, it is destroyed before the
    // harness.
    std::unique_ptr<Node> detached;
    Scene& scene() { return h.GetScene(); }
};

struct StampCase {
    const char* name;
    std::function<void(StampTree&)> change;
    // Whether the stamp has to differ after the change.
    bool moves;
};

class HierarchyStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(HierarchyStampTest, MovesOnlyWithTheTree) {
    StampTree t;
    // Read after the tree is built, so that only the case's own change can move it. No frame runs
    // before the second reading, so even a Destroy has to move the stamp at the call itself.
    const uint64_t before = t.scene().HierarchyStamp();
    GetParam().change(t);
    EXPECT_EQ(t.scene().HierarchyStamp() != before, GetParam().moves);
}

// The first eleven cases change the tree, the last four do not. Some come in pairs: putting "B"
// first changes the order, while putting "A" first leaves it where it was; switching "A" off
// counts, while switching it on when it is already on does not.
INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyStampTest,
    ::testing::Values(
        StampCase{"NodeCreated", [](StampTree& t) { t.scene().CreateNode("C", t.b); }, true},
        StampCase{"RootCreated", [](StampTree& t) { t.scene().CreateNode("C"); }, true},
        StampCase{"Reparented", [](StampTree& t) { t.child->SetParent(t.b); }, true},
        StampCase{"MovedToTheRoots", [](StampTree& t) { t.child->SetParent(nullptr); }, true},
        StampCase{"SiblingOrder", [](StampTree& t) { t.b->SetAsFirstSibling(); }, true},
        StampCase{"Deactivated", [](StampTree& t) { t.a->SetActive(false); }, true},
        StampCase{"Detached", [](StampTree& t) { t.detached = t.a->DetachChild(t.child); }, true},
        StampCase{"ComponentAdded", [](StampTree& t) { t.b->AddComponent<Plain>(); }, true},
        StampCase{"ComponentDisabled", [](StampTree& t) { t.plain->SetEnabled(false); }, true},
        StampCase{"ComponentDestroyed", [](StampTree& t) { t.scene().Destroy(t.plain); }, true},
        StampCase{"NodeDestroyed", [](StampTree& t) { t.scene().Destroy(t.b); }, true},
        StampCase{"Moved", [](StampTree& t) { t.child->SetPosition({3, 4, 0}); }, false},
        StampCase{"Renamed", [](StampTree& t) { t.child->SetName("Other"); }, false},
        StampCase{"SameSiblingPlace", [](StampTree& t) { t.a->SetAsFirstSibling(); }, false},
        StampCase{"ActiveAgainAsItWas", [](StampTree& t) { t.a->SetActive(true); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HierarchyStampSceneTest, EveryFrameOfAStillSceneKeepsTheStamp) {
    StampTree t;
    // Lets the starts finish before the stamp is read, so the three frames after it are frames in
    // which nothing happens.
    t.h.StepFrames(2);  // starts run
    const uint64_t stamp = t.scene().HierarchyStamp();
    t.h.StepFrames(3);
    EXPECT_EQ(t.scene().HierarchyStamp(), stamp);
}

TEST(HierarchyStampSceneTest, ANewSceneNeverRepeatsAnEarlierStamp) {
    uint64_t earlier = 0;
    {
        TestHarness h;
        earlier = h.GetScene().HierarchyStamp();
    }
    TestHarness h;
    // The first scene is gone by now, yet the new one must begin above its stamp. A stamp
    // remembered from an old scene therefore cannot match a new one by accident.
    EXPECT_GT(h.GetScene().HierarchyStamp(), earlier);
}

}  // namespace
}  // namespace qv::test
