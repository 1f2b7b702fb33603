// Bad input: refused with one clear log line (not one a frame), and the world keeps stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "PhysicsTestKit.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

// Feeds unusable values to bodies, colliders, nodes and the world, and checks that the log stays
// short and the simulation goes on. A table of small lambdas drives one parameterized test, which
// runs 90 frames per case beside an untouched body; the BadInputWorld tests call the world or its
// queries directly to look at time steps, layers, restored poses and repaired shapes. In each test
// the LogCapture is created before the harness, so it is in place while the scene is built and is
// destroyed after it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything: a case works
    // on the scene and body it is given or creates its own node.
    void (*apply)(Scene& scene, Rigidbody2D& body);  ///< does something bad, maybe every frame
    const char* logged;                              ///< part of the one line expected
    bool everyFrame;                                 ///< repeat the bad call each frame
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, IsRefusedOnceWhileTheWorldGoesOn) {
    const BadCase& c = GetParam();
    LogCapture logs;
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    AddGround(scene);
    // Control and subject are unit boxes 10 units apart, so they do not touch: what happens to the
    // subject can disturb the control only through the world itself.
    Rigidbody2D* control = AddBox(scene, "Control", {-5, 3}, {1, 1});
    Rigidbody2D* subject = AddBox(scene, "Subject", {5, 3}, {1, 1});
    subject->SetGravityScale(0);
    for (int frame = 0; frame < 90; ++frame) {
        // A repeated case makes 90 bad calls and still may log one line. A one-shot case leaves 89
        // further frames in which stepping must not report the same problem again.
        if (frame == 0 || c.everyFrame) c.apply(scene, *subject);
        h.StepFrames(1);
    }
    EXPECT_EQ(logs.Count(c.logged), 1) << "expected one line containing: " << c.logged;
    // The control falls from y = 3 until its half height of 0.5 rests on the ground; a world that
    // had stopped stepping would leave it higher.
    EXPECT_NEAR(control->Position().y, 0.5f, 0.05f) << "the world stopped";
    const Vec2 p = subject->Position();
    // Body and node are checked separately because the bad value enters through either one,
    // depending on the case.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(subject->GetNode()->Position().x));
}

// There is no null check, so the body needs a collider on its own node. The table's static_casts
// to BoxCollider2D are unchecked too and hold because the subject is a box.
Collider2D& Shape(Rigidbody2D& b) { return *b.GetNode()->GetComponent<Collider2D>(); }

// Cases that create a node or component run once, since repeating them would add another object in
// every frame. The last argument supplies test names, which googletest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadCase{"BoxWithoutArea", [](Scene&, Rigidbody2D& b) { static_cast<BoxCollider2D&>(Shape(b)).SetSize({0, 1}); },
                "has no area", false},
        BadCase{"BoxSizeNotANumber", [](Scene&, Rigidbody2D& b) { static_cast<BoxCollider2D&>(Shape(b)).SetSize({kNaN, 1}); },
                "not a finite number", false},
        BadCase{"NodeScaledToZero", [](Scene&, Rigidbody2D& b) { b.GetNode()->SetLocalScale({1, 0, 1}); },
                "no area at the node's scale", false},
        BadCase{"HugeShape", [](Scene&, Rigidbody2D& b) { static_cast<BoxCollider2D&>(Shape(b)).SetSize({1e7f, 1}); },
                "reaches beyond", false},
        BadCase{"CollinearOutline",
                [](Scene& s, Rigidbody2D&) {
                    s.CreateNode("Poly")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {2, 2}});
                },
                "collinear", false},
        BadCase{"TooFewPoints",
                [](Scene& s, Rigidbody2D&) { s.CreateNode("Poly")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}}); },
                "at least 3 points", false},
        BadCase{"TooManyPoints",
                [](Scene& s, Rigidbody2D&) {
                    std::vector<Vec2> ring;
                    // The last angle is 299 * 0.0209 = 6.249, just short of a full turn (6.283),
                    // so the ring does not overlap itself and only its 300 points are at fault.
                    for (int i = 0; i < 300; ++i) ring.push_back({std::cos(i * 0.0209f), std::sin(i * 0.0209f)});
                    s.CreateNode("Poly")->AddComponent<PolygonCollider2D>()->SetPoints(ring);
                },
                "more than the 256", false},
        BadCase{"CrossingOutline",
                [](Scene& s, Rigidbody2D&) {
                    // The edge from (0, 0) to (2, 2) meets the edge from (2, 0) to (0, 1) at x = y
                    // = 2/3.
                    s.CreateNode("Poly")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 1}});
                },
                "crosses itself", false},
        BadCase{"TileCellSizeZero",
                [](Scene& s, Rigidbody2D&) { s.CreateNode("Map")->AddComponent<TilemapCollider2D>()->SetSolidCells({0, 1}, {{0, 0}}); },
                "cell size", false},
        BadCase{"NodeMovedToNotANumber", [](Scene&, Rigidbody2D& b) { b.GetNode()->SetPosition({kNaN, 0, 0}); },
                "not a usable pose", true},
        BadCase{"NodeMovedFarAway", [](Scene&, Rigidbody2D& b) { b.GetNode()->SetPosition({1e9f, 0, 0}); },
                "not a usable pose", true},
        BadCase{"NodeTurnedToNotANumber", [](Scene&, Rigidbody2D& b) { b.GetNode()->SetRotation(kNaN); },
                "not a usable pose", true},
        BadCase{"VelocityNotANumber", [](Scene&, Rigidbody2D& b) { b.SetVelocity({0, kNaN}); }, "not a usable velocity",
                true},
        BadCase{"HugeVelocity", [](Scene&, Rigidbody2D& b) { b.SetVelocity({1e12f, 0}); }, "not a usable velocity", true},
        BadCase{"AngularVelocityInfinite",
                [](Scene&, Rigidbody2D& b) { b.SetAngularVelocity(std::numeric_limits<float>::infinity()); },
                "not a usable angular velocity", true},
        BadCase{"ZeroMass", [](Scene&, Rigidbody2D& b) { b.SetMass(0); }, "is not usable", true},
        BadCase{"GravityScaleNotANumber", [](Scene&, Rigidbody2D& b) { b.SetGravityScale(kNaN); },
                "not a usable gravity scale", true},
        BadCase{"SetPositionNotANumber", [](Scene&, Rigidbody2D& b) { b.SetPosition({kNaN, kNaN}); },
                "not a usable position", true},
        BadCase{"ForceNotANumber", [](Scene&, Rigidbody2D& b) { b.AddForce({kNaN, 0}); }, "not a usable force", true},
        BadCase{"UnknownBodyType", [](Scene&, Rigidbody2D& b) { b.SetBodyType(static_cast<RigidbodyType2D>(7)); },
                "unknown body type", true},
        BadCase{"SecondRigidbodyOnANode", [](Scene&, Rigidbody2D& b) { b.GetNode()->AddComponent<Rigidbody2D>(); },
                "already has a rigid body", false},
        BadCase{"PartialConstraints",
                [](Scene&, Rigidbody2D& b) { b.SetConstraints(static_cast<RigidbodyConstraints2D>(3)); },
                "are not supported", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputWorld, AStepThatIsNotUsableIsSkippedWithOneLine) {
    LogCapture logs;
    TestHarness h;
    Scene& scene = h.GetScene();
    auto& world = PhysicsWorld::Of(scene);
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    // The four values are bad in different ways, yet they share a single report: the count below
    // is 1, not 4.
    for (float dt : {kNaN, -0.02f, 0.0f, 5.0f}) world.StepPhysics(dt);
    EXPECT_EQ(logs.Count("PhysicsWorld.StepPhysics"), 1);
    EXPECT_EQ(rb->Position(), (Vec2{0, 0}));
    // A usable step straight afterwards must move the box, so a refusal has no lasting effect on
    // the world.
    world.StepPhysics(0.02f);
    EXPECT_LT(rb->Position().y, 0);
}

TEST(BadInputWorld, LayersOutsideTheRangeAreRefused) {
    LogCapture logs;
    TestHarness h;
    auto& world = PhysicsWorld::Of(h.GetScene());
    world.SetLayerCollision(32, 0, false);
    world.SetLayerCollision(-1, 3, false);
    EXPECT_EQ(logs.Count("layers are 0 to 31"), 2);
    // Layer 32 wrapped to 5 bits would be layer 0, so a write without a range check could show up
    // here as the pair 0 and 0 switched off.
    EXPECT_TRUE(world.GetLayerCollision(0, 0));
    EXPECT_FALSE(world.GetLayerCollision(40, 0));
    // One bad component refuses the whole vector: the usable y of 0 is not taken over either, and
    // the default gravity stays.
    world.SetGravity({kNaN, 0});
    EXPECT_EQ(world.Gravity(), (Vec2{0, -9.81f}));
}

TEST(BadInputWorld, ABadPoseIsPutBackWhereTheBodyIs) {
    LogCapture logs;
    TestHarness h;
    Scene& scene = h.GetScene();
    Rigidbody2D* rb = AddBox(scene, "Box", {2, 3}, {1, 1});
    rb->SetGravityScale(0);
    // Only x is bad, but the whole pose goes back: y returns to 3 instead of keeping the 0 given
    // here.
    rb->GetNode()->SetPosition({kNaN, 0, 0});
    h.StepFrames(2);
    EXPECT_EQ(rb->GetNode()->Position().xy(), (Vec2{2, 3}));
    rb->GetNode()->SetPosition({4, 3, 0});  // a good move afterwards works as usual
    h.StepFrames(2);
    EXPECT_EQ(rb->Position(), (Vec2{4, 3}));
}

TEST(BadInputWorld, AShapeFixedLaterComesBack) {
    LogCapture logs;
    TestHarness h;
    Scene& scene = h.GetScene();
    auto& world = PhysicsWorld::Of(scene);
    auto* box = scene.CreateNode("Box")->AddComponent<BoxCollider2D>();
    box->SetSize({-1, 1});
    // No step has run since the size was set, so the query itself has to reflect the current
    // shape. The same holds for the query after the repair.
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(box->IsInWorld());
    box->SetSize({1, 1});
    EXPECT_EQ(world.OverlapPoint({0, 0}), box);
    box->SetSize({0, 0});
    // No query follows this last change, so the world is synced explicitly before the log lines
    // are counted.
    world.SyncTransforms();
    EXPECT_EQ(logs.Count("has no area"), 2) << "a new problem after a good shape is reported again";
}

}  // namespace
}  // namespace qv::test
