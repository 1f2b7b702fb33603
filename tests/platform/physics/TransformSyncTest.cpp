// Scene and world in step: teleports from moved or re-parented nodes, world-space write-back,
// compound bodies, shapes following the node's scale, activation.
#include <gtest/gtest.h>

#include <ostream>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

// Checks that scene nodes and physics bodies agree in both directions: a moved, re-parented,
// scaled or deactivated node must change the world, and a simulated body must carry its node
// along. Most tests build a small scene, disturb a node or body, then compare poses, point queries
// or the body count. Some checks follow the change directly, without a step, because setters and
// queries must already show it. The parameterised tests build their own harness instead of sharing
// this fixture's members.
class SyncTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and the scene comes from the harness and the
    // world from the scene, so these three lines must keep their order.
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);

    /// A weightless box at rest (it moves only when moved).
    Rigidbody2D* Floating(const std::string& name, Vec2 at, Node* parent = nullptr) {
        Rigidbody2D* rb = AddBox(scene, name, at, {1, 1}, parent);
        // Without gravity an expected position still holds after any number of steps, so a
        // difference comes from the sync and not from falling.
        rb->SetGravityScale(0);
        return rb;
    }
};

void ExpectNear(Vec2 a, Vec2 b, float tolerance = 1e-4f) {
    // The tolerance applies to each axis on its own, and a miss on x still lets y be reported.
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// ---- teleports -------------------------------------------------------------------------------

struct MoveCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need arrives
    // as the three nodes.
    void (*move)(Node& body, Node& parent, Node& other);
    Vec2 expected;  ///< the body's world position after the move
    float rotation; ///< its world rotation after the move
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class TeleportTest : public ::testing::TestWithParam<MoveCase> {};

// Whatever moves the node, the body is there before the next step (and stays, weightless).
TEST_P(TeleportTest, MovingTheNodeOrAboveItTeleportsTheBody) {
    TestHarness h;
    Scene& scene = h.GetScene();
    Node* parent = scene.CreateNode("Parent");
    parent->SetPosition({1, 1, 0});
    Node* other = scene.CreateNode("Other");
    other->SetPosition({-10, 0, 0});
    other->SetRotation(90);
    // The position is in world space: under a parent at (1, 1) the body's local position is (1,
    // 0), from which the expected poses in the table follow.
    Rigidbody2D* rb = AddBox(scene, "Body", {2, 1}, {1, 1}, parent);
    rb->SetGravityScale(0);
    StepWorld(scene, 30);  // asleep by now or soon: teleports must wake it
    GetParam().move(*rb->GetNode(), *parent, *other);
    // A single step must take in the new node pose before it writes poses back, or the old body
    // pose would overwrite the move.
    StepWorld(scene, 1);
    ExpectNear(rb->Position(), GetParam().expected);
    EXPECT_NEAR(rb->Rotation(), GetParam().rotation, 1e-3f);
    ExpectNear(rb->GetNode()->Position().xy(), GetParam().expected);
}

// The local offset (1, 0) explains the numbers. Turning the parent by 90 degrees makes it (0, 1),
// so the body lands at (1, 1) + (0, 1) = (1, 2). Under the other node, at (-10, 0) and also turned
// by 90, it gives (-10, 1). As a root it is itself the world position.
INSTANTIATE_TEST_SUITE_P(
    Moves, TeleportTest,
    ::testing::Values(
        MoveCase{"NodeMoved", [](Node& b, Node&, Node&) { b.SetPosition({5, 6, 0}); }, {5, 6}, 0},
        MoveCase{"NodeTurned", [](Node& b, Node&, Node&) { b.SetRotation(45); }, {2, 1}, 45},
        MoveCase{"LocalPositionChanged", [](Node& b, Node&, Node&) { b.SetLocalPosition({0, 3, 0}); }, {1, 4}, 0},
        MoveCase{"ParentMoved", [](Node&, Node& p, Node&) { p.SetPosition({4, 1, 0}); }, {5, 1}, 0},
        MoveCase{"ParentTurned", [](Node&, Node& p, Node&) { p.SetRotation(90); }, {1, 2}, 90},
        MoveCase{"ReparentedKeepingLocalPose", [](Node& b, Node&, Node& o) { b.SetParent(&o, false); }, {-10, 1}, 90},
        MoveCase{"ReparentedKeepingWorldPose", [](Node& b, Node&, Node& o) { b.SetParent(&o, true); }, {2, 1}, 0},
        MoveCase{"MadeARoot", [](Node& b, Node&, Node&) { b.SetParent(nullptr, false); }, {1, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, ATeleportKeepsTheVelocity) {
    Rigidbody2D* rb = Floating("Box", {0, 0});
    rb->SetVelocity({1, 0});
    StepWorld(scene, 5);
    // The teleport replaces the 0.1 units travelled so far. The next 50 steps last one second, so
    // at speed 1 the box ends at 10 + 1 = 11.
    rb->GetNode()->SetPosition({10, 10, 0});
    StepWorld(scene, 50);
    ExpectNear(rb->Position(), {11, 10}, 1e-3f);
}

TEST_F(SyncTest, SetPositionAndRotationTeleportAtOnce) {
    Rigidbody2D* rb = Floating("Box", {0, 0});
    rb->SetPosition({3, 4});
    rb->SetRotation(30);
    // No step has run since the setters, so body, node and point query must all show the new pose
    // at once.
    ExpectNear(rb->Position(), {3, 4});
    ExpectNear(rb->GetNode()->Position().xy(), {3, 4});
    EXPECT_NEAR(rb->GetNode()->Rotation(), 30, 1e-4f);
    EXPECT_EQ(world.OverlapPoint({3, 4}), rb->GetNode()->GetComponent<Collider2D>());
}

TEST_F(SyncTest, NodeZIsLeftAlone) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 5}, {1, 1});
    // The box falls during the steps, so its pose really is written back; the flat solver has no
    // z, and the write must keep the node's own.
    rb->GetNode()->SetLocalPosition({0, 5, 2});
    StepWorld(scene, 10);
    EXPECT_EQ(rb->GetNode()->LocalPosition().z, 2);
}

// ---- write-back ------------------------------------------------------------------------------

TEST_F(SyncTest, TheBodysPoseIsWrittenBackInWorldSpaceUnderATransformedParent) {
    Node* parent = scene.CreateNode("Panel");
    parent->SetPosition({3, 4, 0});
    parent->SetRotation(90);
    parent->SetLocalScale({2, 2, 1});
    // Write-back has to undo the parent's move, turn and scale. World (3, 6) is (0, 2) from the
    // parent, (2, 0) after turning back by 90 degrees, and (1, 0) after halving.
    Rigidbody2D* rb = AddBox(scene, "Block", {3, 6}, {1, 1}, parent);
    StepWorld(scene, 50);
    ExpectNear(rb->GetNode()->Position().xy(), rb->Position(), 1e-4f);
    EXPECT_NEAR(rb->GetNode()->Rotation(), rb->Rotation(), 1e-3f);
    // Down in the parent's own axes is sideways in the world, so a fall worked out in local space
    // would show up in x.
    EXPECT_NEAR(rb->Position().x, 3, 1e-3f) << "it fell straight down in world space";
    EXPECT_LT(rb->Position().y, 2);
}

TEST_F(SyncTest, ScrollingTheParentCarriesRestingBodiesAlong) {
    // The field's panel scrolls with the tower on it: ground and blocks move together.
    Node* panel = scene.CreateNode("Panel");
    // The ground has a collider but no rigidbody, so it is static and moves just because its
    // parent does.
    Node* groundNode = scene.CreateNode("Ground", panel);
    groundNode->SetPosition({0, -0.5f, 0});
    groundNode->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    Rigidbody2D* block = AddBox(scene, "Block", {0, 0.5f}, {1, 1}, panel);
    h.StepFrames(120);
    const Vec2 rest = block->Position();
    for (int i = 1; i <= 60; ++i) {  // one second of tween
        // The position is computed from i rather than added up, so no rounding gathers: frame 30
        // puts the panel at -1 and frame 60 at -2.
        panel->SetLocalPosition({0, -2.0f * static_cast<float>(i) / 60, 0});
        h.StepFrames(1);
    }
    h.StepFrames(60);
    EXPECT_NEAR(block->Position().y, rest.y - 2, 0.02f);
    // The panel was at the origin when rest was taken, so rest.y is also the block's local height,
    // which scrolling must not change.
    EXPECT_NEAR(block->GetNode()->LocalPosition().y, rest.y, 0.02f) << "still resting on the ground";
}

// ---- compound bodies -------------------------------------------------------------------------

TEST_F(SyncTest, CollidersOnChildNodesFormOneCompoundBody) {
    AddGround(scene);
    Node* root = scene.CreateNode("L");
    root->SetPosition({0, 3, 0});
    // The root has a body but no collider; its shapes come from the child nodes created below.
    auto* rb = root->AddComponent<Rigidbody2D>();
    Node* foot = scene.CreateNode("Foot", root);
    foot->SetLocalPosition({0.5f, 0, 0});
    // The foot reaches from 0.25 below the root to 0.25 above it and from x = -0.5 to 1.5. The leg
    // starts on its top, and the area centre of both, at x of about 0.33, lies over the foot, so
    // the L does not tip.
    foot->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
    Node* leg = scene.CreateNode("Leg", root);
    leg->SetLocalPosition({0, 0.75f, 0});
    auto* legBox = leg->AddComponent<BoxCollider2D>();
    legBox->SetSize({0.5f, 1});
    StepWorld(scene, 150);
    EXPECT_EQ(world.BodyCount(), 2) << "the ground and one body";
    EXPECT_EQ(legBox->AttachedRigidbody(), rb);
    EXPECT_NEAR(rb->Position().y, 0.25f, 0.03f) << "it stands on its foot";
    EXPECT_NEAR(rb->Rotation(), 0, 0.5f);
    // The root rests at 0.25 and the leg sits 0.75 above it, which gives 1.0.
    EXPECT_NEAR(leg->Position().y, 1.0f, 0.03f) << "the child nodes ride along";
}

TEST_F(SyncTest, ACollidersWithoutABodyAboveIsStaticAndJoinsOneAddedLater) {
    Node* root = scene.CreateNode("Root");
    root->SetPosition({0, 5, 0});
    Node* part = scene.CreateNode("Part", root);
    auto* box = part->AddComponent<BoxCollider2D>();
    StepWorld(scene, 20);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(part->Position().y, 5) << "static";
    // The body is added above an existing static collider, which must leave its own static body
    // and join this one; a leftover would make the count 2.
    auto* rb = root->AddComponent<Rigidbody2D>();
    StepWorld(scene, 20);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_LT(part->Position().y, 5) << "part of a falling body now";
    EXPECT_EQ(world.BodyCount(), 1) << "its static body is gone";
}

TEST_F(SyncTest, MovingAChildColliderAgainstItsBodyMovesItsShape) {
    Rigidbody2D* rb = Floating("Block", {0, 0});
    // With the body's own box off, the finger is the one shape that can answer at the origin.
    rb->GetNode()->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Node* finger = scene.CreateNode("Finger", rb->GetNode());
    auto* touch = finger->AddComponent<BoxCollider2D>();
    touch->SetIsTrigger(true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), touch);
    finger->SetLocalPosition({4, 0, 0});  // the copy dragged away from its body
    // No step lies between the move and the query, so the query itself must take in the new child
    // position.
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({4, 0}), touch);
    ExpectNear(rb->Position(), {0, 0});  // the body stays
}

TEST_F(SyncTest, ReparentingAColliderUnderAnotherBodyMovesItThere) {
    Rigidbody2D* a = Floating("A", {0, 0});
    Rigidbody2D* b = Floating("B", {5, 0});
    Node* part = scene.CreateNode("Part", a->GetNode());
    auto* box = part->AddComponent<BoxCollider2D>();
    world.SyncTransforms();
    ASSERT_EQ(box->AttachedRigidbody(), a);
    // The part keeps its world pose and stays where A is, so the attachment has to follow the
    // hierarchy and not the nearest body.
    part->SetParent(b->GetNode(), true);
    world.SyncTransforms();
    EXPECT_EQ(box->AttachedRigidbody(), b);
}

// ---- shapes follow the scale -----------------------------------------------------------------

struct ScaleCase {
    const char* name;
    Vec3 scale;
    // World points to query once the scale is set, chosen close to the scaled edges.
    Vec2 inside, outside;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, TheShapeIsRebuiltAtTheNodesWorldScale) {
    const ScaleCase& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    auto& world = PhysicsWorld::Of(scene);
    Node* parent = scene.CreateNode("Parent");
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1}, parent);
    rb->SetGravityScale(0);
    auto* box = rb->GetNode()->GetComponent<Collider2D>();
    StepWorld(scene, 2);
    // Makes sure the shape exists at scale 1 first, so that the later answers prove a rebuild and
    // not a first build.
    ASSERT_EQ(world.OverlapPoint({0.4f, 0.4f}), box);
    // The scale is set on the parent, so the shape must follow the combined world scale and not
    // just its own node's.
    parent->SetLocalScale(c.scale);
    EXPECT_EQ(world.OverlapPoint(c.inside), box);
    EXPECT_EQ(world.OverlapPoint(c.outside), nullptr);
    StepWorld(scene, 2);
    EXPECT_EQ(world.OverlapPoint(c.inside), box);
}

// The box's half size is 0.5 times the scale without its sign. Wide gives 1.5 by 0.5, so (1.4,
// 0.4) is inside and (0, 0.6) outside. Mirrored has a negative x and must still give a solid box,
// 1 by 0.5.
INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest,
                         ::testing::Values(ScaleCase{"Uniform", {2, 2, 1}, {0.9f, 0.9f}, {1.1f, 0}},
                                           ScaleCase{"Smaller", {0.5f, 0.5f, 1}, {0.2f, 0.2f}, {0.3f, 0}},
                                           ScaleCase{"Wide", {3, 1, 1}, {1.4f, 0.4f}, {0, 0.6f}},
                                           ScaleCase{"Tall", {1, 4, 1}, {0.4f, 1.9f}, {0.6f, 0}},
                                           ScaleCase{"Mirrored", {-2, 1, 1}, {-0.9f, 0.4f}, {0, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, ScaledPolygonsAndTileMapsFollowTooAndMassStays) {
    Node* n = scene.CreateNode("Poly");
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* poly = n->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
    n->SetLocalScale({2, 3, 1});
    // The scaled corners are (0, 0), (2, 0) and (0, 3). For this point x/2 + y/3 is about 0.97,
    // below 1 and so just inside; the unscaled triangle would miss it.
    EXPECT_EQ(world.OverlapPoint({1.9f, 0.05f}), poly);
    EXPECT_EQ(world.OverlapPoint({0.05f, 2.9f}), poly);
    // Scaling took the area from 0.5 to 3. An impulse of 1 still gives speed 1, so the mass does
    // not come from the area.
    rb->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-4f) << "mass 1 whatever the size";

    Node* map = scene.CreateNode("Map");
    map->SetPosition({10, 0, 0});
    auto* tiles = map->AddComponent<TilemapCollider2D>();
    // Two unit cells in a row cover 2 by 1; halved and placed at x = 10 they reach from 10 to 11
    // and up to 0.5. Unscaled, they would also cover x = 11.1.
    tiles->SetSolidCells({1, 1}, {{0, 0}, {1, 0}});
    map->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(world.OverlapPoint({10.9f, 0.4f}), tiles);
    EXPECT_EQ(world.OverlapPoint({11.1f, 0.4f}), nullptr);
}

// ---- activation ------------------------------------------------------------------------------

TEST_F(SyncTest, DeactivatingANodeTakesItsBodyAndCollidersOutAndBack) {
    Rigidbody2D* rb = Floating("Box", {0, 0});
    Node* child = scene.CreateNode("Child", rb->GetNode());
    child->SetLocalPosition({3, 0, 0});
    auto* childBox = child->AddComponent<BoxCollider2D>();
    StepWorld(scene, 1);
    ASSERT_EQ(world.BodyCount(), 1);
    rb->GetNode()->SetActive(false);
    // The child's collider must go with the parent's body; if it turned into a static body of its
    // own, the count would be 1.
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.OverlapPoint({3, 0}), nullptr);
    rb->GetNode()->SetActive(true);
    EXPECT_EQ(world.OverlapPoint({3, 0}), childBox);
    EXPECT_EQ(world.BodyCount(), 1);
    // Switching off the child alone takes out its shape, while the body and its own box stay.
    child->SetActive(false);
    EXPECT_EQ(world.OverlapPoint({3, 0}), nullptr);
    EXPECT_NE(world.OverlapPoint({0, 0}), nullptr);
}

TEST_F(SyncTest, NestedBodiesMoveOnTheirOwn) {
    Rigidbody2D* outer = Floating("Outer", {0, 0});
    // Unlike the outer box this one keeps its gravity, so the two motions are easy to tell apart.
    Rigidbody2D* inner = AddBox(scene, "Inner", {3, 0}, {1, 1}, outer->GetNode());
    outer->SetVelocity({1, 0});
    StepWorld(scene, 50);
    ExpectNear(outer->Position(), {1, 0}, 1e-3f);
    // The outer node moves one unit and would drag its child node along. The inner body must not
    // take that for a teleport, or it would end near x = 4.
    EXPECT_NEAR(inner->Position().x, 3, 1e-3f) << "its own body, not carried";
    EXPECT_LT(inner->Position().y, -4) << "it falls";
    // The inner node must be placed against its parent's new pose: with the outer at x = 1, its
    // local x has to become 2.
    ExpectNear(inner->GetNode()->Position().xy(), inner->Position(), 1e-3f);
}

}  // namespace
}  // namespace qv::test
