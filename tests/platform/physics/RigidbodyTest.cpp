// Rigidbody2D: gravity, velocities, constraints, body types, simulation switch, sleeping, mass.
#include <gtest/gtest.h>

#include <ostream>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

// Sets up bodies with known sizes and settings, advances them and compares position, velocity or
// sleep state with values worked out by hand. StepWorld drives the physics directly in steps of
// 0.02 seconds, so 50 steps are one second, while the harness calls run whole frames. Where a
// change must reach the world without time passing, SyncTransforms is called instead. The
// parameterized mass and tipping tests do not use this fixture and build a harness of their own.
class BodyTest : public ::testing::Test {
protected:
    // Declared before the references because they are initialised from it, in this order.
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
};

TEST_F(BodyTest, FallsUnderGravityAsTheWorldSays) {
    EXPECT_EQ(world.Gravity(), (Vec2{0, -9.81f}));
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 10}, {1, 1});
    StepWorld(scene, 50);  // one second
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.01f);
    // The exact fall is 4.905, down to 5.095. The tolerance is wider than for the velocity because
    // moving in finite steps does not follow the curve exactly.
    EXPECT_NEAR(rb->Position().y, 10 - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(rb->GetNode()->Position().y, rb->Position().y, 1e-5f) << "the node follows";
}

TEST_F(BodyTest, GravityScaleZeroWithNoVelocityHoldsTheBodyStill) {
    Rigidbody2D* rb = AddBox(scene, "Probe", {1, 10}, {2, 0.1f});
    rb->SetGravityScale(0);
    StepWorld(scene, 200);
    // Compared exactly: over 200 steps not even a rounding drift is accepted.
    EXPECT_EQ(rb->Position(), (Vec2{1, 10}));
    EXPECT_EQ(rb->GetNode()->Position().xy(), (Vec2{1, 10}));
    // After four seconds of stillness the body may well be asleep, so changing the scale must also
    // get it moving again.
    rb->SetGravityScale(1);  // released: it falls again
    StepWorld(scene, 10);
    EXPECT_LT(rb->Position().y, 10);
}

TEST_F(BodyTest, GravityScaleMultipliesTheFall) {
    Rigidbody2D* normal = AddBox(scene, "Normal", {0, 0}, {1, 1});
    // Five units to the side, so the two boxes never touch and only gravity acts on them.
    Rigidbody2D* doubled = AddBox(scene, "Double", {5, 0}, {1, 1});
    doubled->SetGravityScale(2);
    StepWorld(scene, 25);
    EXPECT_NEAR(doubled->Velocity().y, 2 * normal->Velocity().y, 1e-3f);
}

TEST_F(BodyTest, VelocitiesMoveAndTurnTheBody) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
    // Drag would slow the turn, and the body would fall short of 90 degrees after one second.
    rb->SetAngularDrag(0);
    rb->SetVelocity({2, -1});
    rb->SetAngularVelocity(90);  // degrees per second
    EXPECT_EQ(rb->Velocity(), (Vec2{2, -1}));
    EXPECT_NEAR(rb->AngularVelocity(), 90, 1e-3f);
    StepWorld(scene, 50);
    EXPECT_NEAR(rb->Position().x, 2, 1e-3f);
    EXPECT_NEAR(rb->Position().y, -1, 1e-3f);
    EXPECT_NEAR(rb->Rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->GetNode()->Rotation(), 90, 0.01f);
}

TEST_F(BodyTest, SettingsMadeBeforeTheBodyExistsAreKept) {
    Node* n = scene.CreateNode("Later");
    // Inactive before the component is added, so the velocity and gravity scale are set while
    // there is no simulated body to hold them.
    n->SetActive(false);
    auto* rb = n->AddComponent<Rigidbody2D>();
    n->AddComponent<BoxCollider2D>();
    rb->SetVelocity({3, 0});
    rb->SetGravityScale(0);
    EXPECT_EQ(rb->Velocity(), (Vec2{3, 0}));
    n->SetActive(true);
    StepWorld(scene, 50);
    EXPECT_NEAR(rb->Position().x, 3, 1e-3f);
    EXPECT_NEAR(rb->Position().y, 0, 1e-6f);
}

TEST_F(BodyTest, AForceActsOverTheWholeFixedStep) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
    rb->SetMass(2);
    rb->AddForce({10, 0});
    StepWorld(scene, 1);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1. The second step below must leave that
    // value alone.
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 2 * 0.02f, 1e-5f) << "not just one sub-step's worth";
    StepWorld(scene, 1);
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-5f) << "forces are cleared after the step";
    rb->AddForce({0, 4}, ForceMode2D::Impulse);
    // An impulse changes the velocity at once, without a step: 4 / 2 = 2.
    EXPECT_NEAR(rb->Velocity().y, 2, 1e-5f);
}

// One way of setting up a body's mass, with the mass it should end up with. That value is also
// used as the impulse, so a correct body always reaches a speed of 1.
struct MassCase {
    const char* name;
    bool autoMass;
    float mass;
    Vec2 size;
    float density;
    float expected;
    // Makes GoogleTest show the case by name in its messages instead of dumping the struct's
    // bytes.
    friend void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }
};

class MassTest : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassTest, AnImpulseShowsTheBodysMass) {
    const MassCase& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, c.size);
    rb->SetGravityScale(0);
    rb->SetUseAutoMass(c.autoMass);
    // Also set in the automatic case, where it must have no effect: there 2 * 1 square units at
    // density 3 give 6, not the 1 passed here.
    rb->SetMass(c.mass);
    rb->GetNode()->GetComponent<BoxCollider2D>()->SetDensity(c.density);
    // Brings the new size and density into the body before the impulse. A step would do more than
    // is wanted here.
    PhysicsWorld::Of(scene).SyncTransforms();
    rb->AddForce({c.expected, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masses, MassTest,
                         ::testing::Values(MassCase{"DefaultIsOneWhateverTheSize", false, 1, {3, 2}, 1, 1},
                                           MassCase{"SetMass", false, 4, {0.5f, 0.5f}, 1, 4},
                                           MassCase{"AutoFromDensityAndArea", true, 1, {2, 1}, 3, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ShapeAndMaterialChangedTogetherBothTakeEffect) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
    rb->SetUseAutoMass(true);
    // The body and its first shape have to exist already, so that what follows is a change and not
    // part of the first build.
    StepWorld(scene, 1);
    auto* box = rb->GetNode()->GetComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    box->SetDensity(3);
    world.SyncTransforms();
    // At mass 6 this gives a speed of 1. If the density arrived without the new size, the mass
    // would be 3 and the speed 2.
    rb->AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-4f) << "mass 3 x 2 square units";
}

// ---- constraints -----------------------------------------------------------------------------

TEST_F(BodyTest, FreezingRotationKeepsTheCurrentAngle) {
    AddGround(scene);
    // A box standing on a corner would tip over; frozen, it keeps its 30 degrees.
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 1}, {1, 1});
    rb->GetNode()->SetRotation(30);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb->SetAngularVelocity(200);  // ignored while frozen
    StepWorld(scene, 100);
    EXPECT_NEAR(rb->Rotation(), 30, 1e-3f);
    // Tilted by 30 degrees, the box has its lowest corner about 0.68 below its centre, so from y =
    // 1 it drops roughly 0.3 before it lands.
    EXPECT_LT(rb->Position().y, 1) << "it still falls";
    rb->SetConstraints(RigidbodyConstraints2D::None);
    StepWorld(scene, 150);
    // The nearest flat positions are 0 and 90 degrees, at least 30 away, so a change of 10 is
    // clearly more than jitter.
    EXPECT_GT(std::fabs(rb->Rotation() - 30), 10) << "free again, it tips onto a face";
}

TEST_F(BodyTest, FreezingAllHoldsTheBodyButItStillTouches) {
    Rigidbody2D* held = AddBox(scene, "Held", {0, 3}, {2, 0.5f});
    held->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    ContactLog* heldLog = AddLog(held->GetNode(), "held");
    held->SetVelocity({5, 5});  // refused quietly: frozen bodies do not move
    Rigidbody2D* falling = AddBox(scene, "Falling", {0, 5}, {1, 1});
    // Heavy on purpose: a block that was merely hard to move would give way under this.
    falling->SetMass(50);
    StepWorld(scene, 150);
    EXPECT_EQ(held->Position(), (Vec2{0, 3}));
    EXPECT_EQ(held->Rotation(), 0);
    EXPECT_EQ(heldLog->Count("CollisionEnter"), 1);
    // The held block's centre at 3, plus its half height of 0.25, plus the falling box's 0.5.
    EXPECT_NEAR(falling->Position().y, 3.75f, 0.05f) << "it rests on the held block";
    held->SetConstraints(RigidbodyConstraints2D::None);
    StepWorld(scene, 50);
    EXPECT_LT(held->Position().y, 2) << "released, both fall";
}

TEST_F(BodyTest, ATriggerOnAFrozenBodyStillSeesStaticColliders) {
    // The dragged copy's touch area: a trigger on a held body, moved over the ground.
    BoxCollider2D* ground = AddGround(scene);
    Node* root = scene.CreateNode("Block");
    root->SetPosition({0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    Node* finger = scene.CreateNode("Finger", root);
    auto* touch = finger->AddComponent<BoxCollider2D>();
    touch->SetIsTrigger(true);
    ContactLog* log = AddLog(finger, "finger");
    StepWorld(scene, 60);  // the body falls asleep where it is held
    // The position is in world space: 0.2 is a height just above the ground's top, not an offset
    // from the body at 5. The body itself stays put.
    finger->SetPosition({0, 0.2f, 0});  // dragged down onto the ground
    StepWorld(scene, 2);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->otherTags.at(0), ground->GetNode()->Tag());
    EXPECT_EQ(rb->Position(), (Vec2{0, 5}));
}

// ---- body types and simulation ---------------------------------------------------------------

TEST_F(BodyTest, KinematicBodiesMoveByVelocityAndPushWithoutBeingPushed) {
    Rigidbody2D* paddle = AddBox(scene, "Paddle", {-3, 0.5f}, {1, 1});
    paddle->SetBodyType(RigidbodyType2D::Kinematic);
    paddle->SetVelocity({2, 0});
    Rigidbody2D* box = AddBox(scene, "Box", {0, 0.5f}, {1, 1});
    box->SetGravityScale(0);
    StepWorld(scene, 100);
    // Two seconds at 2 units per second lead from -3 to 1.
    EXPECT_NEAR(paddle->Position().x, 1, 1e-3f);
    EXPECT_NEAR(paddle->Position().y, 0.5f, 1e-6f) << "no gravity on a kinematic body";
    // The faces meet after one second. From then on the box is kept a full width ahead of the
    // paddle, near x = 2 at the end.
    EXPECT_GT(box->Position().x, 1.5f) << "pushed along";
}

TEST_F(BodyTest, StaticBodiesStayPut) {
    Rigidbody2D* rb = AddBox(scene, "Pillar", {2, 2}, {1, 1});
    rb->SetBodyType(RigidbodyType2D::Static);
    rb->SetVelocity({3, 3});
    StepWorld(scene, 50);
    EXPECT_EQ(rb->Position(), (Vec2{2, 2}));
}

TEST_F(BodyTest, ASimulationSwitchedOffNeitherMovesNorTouches) {
    Rigidbody2D* off = AddBox(scene, "Off", {0, 0}, {2, 0.5f});
    off->SetSimulated(false);
    Rigidbody2D* falling = AddBox(scene, "Falling", {0, 2}, {1, 1});
    StepWorld(scene, 50);
    EXPECT_EQ(off->Position(), (Vec2{0, 0}));
    EXPECT_LT(falling->Position().y, -1) << "it fell through";
    // Switching the simulation off hides the colliders from queries too. The falling box is well
    // below the origin by now and cannot be the one found.
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    off->SetSimulated(true);
    StepWorld(scene, 10);
    EXPECT_LT(off->Position().y, 0) << "back in, it falls";
    EXPECT_TRUE(off->Simulated());
}

TEST_F(BodyTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
    AddGround(scene);
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0.5f}, {1, 1});
    ASSERT_TRUE(h.StepUntil([&] { return rb->IsSleeping(); }, 120));
    // The ground has no rigidbody and is not counted as awake.
    EXPECT_EQ(world.AwakeBodyCount(), 0);
    Rigidbody2D* hit = AddBox(scene, "Hit", {0, 2}, {1, 1});
    // The result is not used, because the next line checks the state itself and gives the reason
    // on failure.
    h.StepUntil([&] { return !rb->IsSleeping(); }, 60);
    EXPECT_FALSE(rb->IsSleeping()) << "woken by the block landing on it";
    ASSERT_TRUE(h.StepUntil([&] { return rb->IsSleeping() && hit->IsSleeping(); }, 240));
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(BodyTest, RemovingASupportWakesWhatRestedOnIt) {
    AddGround(scene);
    Rigidbody2D* lower = AddBox(scene, "Lower", {0, 0.5f}, {1, 1});
    // Starts 0.02 above the lower box, whose top is at y = 1, so it settles onto it instead of
    // starting overlapped.
    Rigidbody2D* upper = AddBox(scene, "Upper", {0, 1.52f}, {1, 1});
    ASSERT_TRUE(h.StepUntil([&] { return upper->IsSleeping(); }, 240));
    const float resting = upper->Position().y;
    scene.Destroy(lower->GetNode());
    h.StepFrames(60);
    // The support was one unit high, so the upper box should sink by about 1; 0.9 allows for
    // contact slack.
    EXPECT_LT(upper->Position().y, resting - 0.9f) << "left hanging asleep in the air";
}

struct TipCase {
    const char* name;
    float overhang;  ///< how far the block's centre lies past the ledge's edge
    friend void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }
};

class TippingTest : public ::testing::TestWithParam<TipCase> {};

// A block barely past the edge starts to tip very slowly: it must not be put to sleep there.
TEST_P(TippingTest, ABlockPastTheEdgeTipsOverInsteadOfSleeping) {
    TestHarness h;
    Scene& scene = h.GetScene();
    Node* ledge = scene.CreateNode("Ledge");
    ledge->SetPosition({-1, -0.5f, 0});
    // The block's left half rests on this top at y = 0. With an overhang of 0.002 its centre is
    // only just unsupported, so the turning force is tiny.
    ledge->AddComponent<BoxCollider2D>()->SetSize({2, 1});  // top edge from x = -2 to 0
    AddGround(scene, -5);
    Rigidbody2D* rb = AddBox(scene, "Block", {GetParam().overhang, 0.5f}, {1, 1});
    // Ten times 60 frames, because the smallest overhang takes long to gain visible speed. A block
    // that has tipped off ends near the lower ground at -5, well under the limit of -3.
    h.StepFrames(10 * 60);
    EXPECT_LT(rb->Position().y, -3) << "it stayed on the ledge";
}

INSTANTIATE_TEST_SUITE_P(Overhangs, TippingTest,
                         ::testing::Values(TipCase{"FiveCentimetres", 0.05f}, TipCase{"OneCentimetre", 0.01f},
                                           TipCase{"TwoMillimetres", 0.002f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, DisablingTheComponentRemovesTheBodyAndKeepsItsVelocity) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    auto* box = rb->GetNode()->GetComponent<BoxCollider2D>();
    // Creates the body without letting time pass, so the box is still at x = 0 when the component
    // is disabled.
    world.SyncTransforms();
    ASSERT_EQ(box->AttachedRigidbody(), rb);
    rb->SetEnabled(false);
    world.SyncTransforms();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr) << "its collider stays, as a static one";
    // The one body left is the static one that now carries the collider.
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(rb->Velocity(), (Vec2{1, 0}));
    rb->SetEnabled(true);
    StepWorld(scene, 50);
    // One second at speed 1 from x = 0: the velocity survived, and the time spent disabled added
    // no movement.
    EXPECT_NEAR(rb->Position().x, 1, 1e-3f);
}

}  // namespace
}  // namespace qv::test
