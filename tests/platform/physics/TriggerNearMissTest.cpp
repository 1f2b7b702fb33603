// Near misses of the trigger pass. The pass skips Box2D's overlap test for a pair while its
// bodies have moved too little since the last test to change the answer; a body gliding into a
// zone, out of it, or swinging an arm across its corner in small moves must still hear the enter
// and the exit in the very step a fresh look at the same pose sees them.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

struct Pose {
    Vec2 position;
    float degrees = 0;
};

struct NearMiss {
    const char* name;
    Vec2 size;                  ///< of the moving box
    std::vector<Pose> through;  ///< glided through in order, `stepsPerLeg` fixed steps from each to the next
    int stepsPerLeg;
    Vec2 zoneAt{0, 0};          ///< where the zone is; the poses are relative to it
};

std::ostream& operator<<(std::ostream& os, const NearMiss& c) { return os << c.name; }

/// A static 2 x 2 trigger zone, with a log.
ContactLog* AddZone(Scene& scene, Vec2 at) {
    Node* zone = scene.CreateNode("Zone");
    zone->SetPosition({at.x, at.y, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    ContactLog* log = AddLog(zone, "zone");
    log->recordStays = false;
    return log;
}

Rigidbody2D* AddMover(Scene& scene, Vec2 size, Pose pose) {
    Rigidbody2D* rb = AddBox(scene, "Box", pose.position, size);
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    rb->GetNode()->SetRotation(pose.degrees);
    return rb;
}

bool Inside(const ContactLog& log) { return log.Count("TriggerEnter") > log.Count("TriggerExit"); }

/// Whether a box put down at `pose` next to a zone it has never met overlaps it after one step:
/// the pass has nothing to remember there, so it runs Box2D's test.
bool FreshLook(const NearMiss& c, Pose pose) {
    TestHarness h;
    Scene& scene = h.GetScene();
    ContactLog* zone = AddZone(scene, c.zoneAt);
    AddMover(scene, c.size, pose);
    StepWorld(scene, 1);
    return Inside(*zone);
}

class TriggerNearMissTest : public ::testing::TestWithParam<NearMiss> {};

TEST_P(TriggerNearMissTest, EachSmallMoveSeesWhatAFreshLookSees) {
    constexpr float kStep = 0.02f;
    const NearMiss& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene).SetAllowSleeping(false);
    ContactLog* zone = AddZone(scene, c.zoneAt);
    Rigidbody2D* box = AddMover(scene, c.size, {c.zoneAt + c.through.front().position, c.through.front().degrees});
    StepWorld(scene, 1, kStep);
    bool wasInside = Inside(*zone);
    int changes = 0;
    for (size_t leg = 1; leg < c.through.size(); ++leg) {
        // Moved by the solver, as blocks are: a pose set from outside rebuilds the shapes.
        const float time = kStep * static_cast<float>(c.stepsPerLeg);
        box->SetVelocity((c.through[leg].position - c.through[leg - 1].position) * (1 / time));
        box->SetAngularVelocity((c.through[leg].degrees - c.through[leg - 1].degrees) / time);
        for (int i = 1; i <= c.stepsPerLeg; ++i) {
            StepWorld(scene, 1, kStep);
            const Pose pose{box->Position(), box->Rotation()};
            const bool inside = Inside(*zone);
            ASSERT_EQ(inside, FreshLook(c, pose))
                << "leg " << leg << ", step " << i << ": at (" << pose.position.x << ", " << pose.position.y
                << ") turned " << pose.degrees << " degrees";
            changes += inside != wasInside;
            wasInside = inside;
        }
    }
    EXPECT_GE(changes, 2) << "the moves cross the zone's edge both ways";
}

// The zone spans -1..1 on both axes around its centre. A 0.5 box touches its right edge at
// x = 1.25; a 4 x 0.1 plank centred 1.6 above the zone's middle reaches a top corner when turned
// about 28 degrees. Far out, float rounding is coarser.
INSTANTIATE_TEST_SUITE_P(
    Moves, TriggerNearMissTest,
    ::testing::Values(
        NearMiss{"CreepsInAndOutAMillimetreAStep", {0.5f, 0.5f}, {{{1.29f, 0}}, {{1.21f, 0}}, {{1.29f, 0}}}, 80},
        NearMiss{"LeavesFromJustInsideAndComesBack", {0.5f, 0.5f},
                 {{{1.23f, 0.3f}}, {{1.28f, 0.3f}}, {{1.23f, 0.3f}}}, 50},
        NearMiss{"CreepsAtACornerWhileTurning", {0.5f, 0.5f},
                 {{{1.4f, 1.4f}, 0}, {{1.15f, 1.15f}, 20}, {{1.4f, 1.4f}, 0}}, 80},
        NearMiss{"SwingsAnArmAcrossACorner", {4, 0.1f}, {{{0, 1.6f}, 24}, {{0, 1.6f}, 32}, {{0, 1.6f}, 24}}, 80},
        NearMiss{"SwingsAnArmFarFromTheOrigin", {4, 0.1f}, {{{0, 1.6f}, 24}, {{0, 1.6f}, 32}, {{0, 1.6f}, 24}}, 80,
                 {3000, -2000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
