// Contact events: begin, stay and end of collisions and triggers, normals, tags, layers,
// tile-map triggers, who receives them and in which order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "PhysicsTestKit.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

// Runs small scenes through fixed steps and compares the collision and trigger callbacks that
// reach recording components with exact lists or counts. A test adds colliders and logs, steps the
// world, reads the logs, and often changes the scene in between to force an end or a new begin.
// Tests on this fixture share its harness, scene and world members, built afresh for each test;
// the parameterized tests and the sub-step test build their own. StepWorld advances the physics
// alone, while the harness's StepFrames is used where the end of a frame matters, as when nodes
// are destroyed.
class ContactTest : public ::testing::Test {
protected:
    std::vector<std::string> all;  ///< outlives the scene: its teardown still reports ends
    TestHarness h;
    // Members are initialised in declaration order, so the harness must stand above the scene
    // reference and the scene above the world.
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
};

/// A dynamic box with a log on its node, dropped from `height` above the ground's top (0).
struct Dropped {
    // Neither pointer owns anything: both components live on the scene's node, and a test that
    // destroys one must not read its pointer afterwards.
    Rigidbody2D* body;
    ContactLog* log;
};

// The log is attached before any step runs, so it hears the first contact. The position is the
// box's centre: a unit box comes to rest on the ground at y = 0.5.
Dropped Drop(Scene& scene, const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
    Rigidbody2D* rb = AddBox(scene, name, at, size);
    return {rb, AddLog(rb->GetNode(), name)};
}

// ---- collisions ------------------------------------------------------------------------------

TEST_F(ContactTest, LandingBeginsOnceOnBothSidesWithNormalsPointingAtEachSide) {
    BoxCollider2D* ground = AddGround(scene);
    ContactLog* groundLog = AddLog(ground->GetNode(), "ground");
    Dropped box = Drop(scene, "Box", {0.3f, 2});
    // The box has 1.5 units to fall, which takes about 0.55 s or 28 steps of 0.02 s. The steps
    // left over would reveal a second enter or an early exit, because the whole event list is
    // compared.
    StepWorld(scene, 100);
    EXPECT_EQ(box.log->events, (std::vector<std::string>{"Box.CollisionEnter(Ground)"}));
    EXPECT_EQ(groundLog->events, (std::vector<std::string>{"ground.CollisionEnter(Box)"}));
    const Collision2D& mine = box.log->enters.at(0);
    EXPECT_NEAR(mine.normal.x, 0, 1e-4f);
    EXPECT_NEAR(mine.normal.y, 1, 1e-4f) << "from the ground up to the box";
    EXPECT_NEAR(groundLog->enters.at(0).normal.y, -1, 1e-4f) << "from the box down to the ground";
    // The tolerance leaves room for a small gap or overlap between the surfaces in the step that
    // begins the contact.
    EXPECT_NEAR(mine.point.y, 0, 0.05f);
    EXPECT_GE(mine.contactCount, 1);
    EXPECT_EQ(mine.rigidbody, box.body);
    EXPECT_EQ(mine.otherRigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(mine.collider, box.body->GetNode()->GetComponent<BoxCollider2D>());
    EXPECT_EQ(mine.otherCollider, ground);
    // The velocity is the other side's minus one's own: 0 for the ground minus roughly -5.4 for
    // the box gives about +5.4.
    EXPECT_GT(mine.relativeVelocity.y, 1.0f) << "seen from the falling box, the ground comes up";
}

TEST_F(ContactTest, LiftingEndsTheCollisionWithTheRecordedContact) {
    BoxCollider2D* ground = AddGround(scene);
    ContactLog* groundLog = AddLog(ground->GetNode(), "ground");
    // The box's underside starts 0.1 above the ground, so it lands after about 7 steps and is at
    // rest well before the 30 are over.
    Dropped box = Drop(scene, "Box", {0, 0.6f});
    StepWorld(scene, 30);
    // The move goes through the node, not the body, and a single step has to carry it into the
    // world and report the end.
    box.body->GetNode()->SetPosition({0, 5, 0});
    StepWorld(scene, 1);
    EXPECT_EQ(box.log->events, (std::vector<std::string>{"Box.CollisionEnter(Ground)", "Box.CollisionExit(Ground)"}));
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
    // At y = 5 the two shapes no longer touch, so the normal cannot be worked out afresh; it has
    // to come from the contact kept while they did.
    EXPECT_NEAR(box.log->exits.at(0).normal.y, 1, 1e-4f);
}

// A block lying on another sees the normal pointing up; the one below sees it pointing down
// (what the blocks use to tell "something rests on me").
TEST_F(ContactTest, StackedBlocksSeeOppositeNormals) {
    AddGround(scene);
    Dropped lower = Drop(scene, "Lower", {0, 0.51f});
    // The lower block's top starts at 1.01 and the upper one's underside at 1.1, so they meet
    // after a short drop and the stack stays upright.
    Dropped upper = Drop(scene, "Upper", {0, 1.6f});
    StepWorld(scene, 60);
    // This has to be an assertion that ends the test, because the first recorded enter is read by
    // index below.
    ASSERT_EQ(upper.log->Count("CollisionEnter"), 1);
    // The lower block also has an enter for the ground, so the one for the upper block is searched
    // by name. The pointer into the vector stays valid because no step runs after this.
    const Collision2D* below = nullptr;
    for (auto& c : lower.log->enters)
        if (c.otherCollider->GetNode()->Name() == "Upper") below = &c;
    ASSERT_NE(below, nullptr);
    EXPECT_LT(below->normal.y, -0.99f);
    EXPECT_GT(upper.log->enters[0].normal.y, 0.99f);
    EXPECT_EQ(below->otherRigidbody, upper.body);
}

// ---- tags ------------------------------------------------------------------------------------

struct TagCase {
    const char* name;
    bool withBody;         ///< the other side is a rigid body with its collider on a child
    // Used only when withBody is set; the case without a body leaves it empty.
    const char* bodyTag;
    const char* colliderTag;
    const char* expected;  ///< "the other body's tag"
    friend void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }
};

class BodyTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(BodyTagTest, OtherBodyTagIsTheRigidBodysElseTheCollidersNode) {
    const TagCase& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    Node* other = nullptr;
    if (c.withBody) {
        Node* root = scene.CreateNode("Root");
        root->SetTag(c.bodyTag);
        root->SetPosition({0, 0, 0});
        auto* rb = root->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Static);
        // The collider sits on a child with a tag of its own, so the test can tell which of the
        // two nodes supplied the answer.
        other = scene.CreateNode("Part", root);
    } else {
        other = scene.CreateNode("Part");
    }
    other->SetTag(c.colliderTag);
    other->AddComponent<BoxCollider2D>()->SetSize({10, 1});
    Dropped box = Drop(scene, "Box", {0, 2});
    StepWorld(scene, 100);
    ASSERT_EQ(box.log->otherTags.size(), 1u);
    EXPECT_EQ(box.log->otherTags[0], c.expected);
    // The free function has to give the same answer as the tag the handler recorded during the
    // event.
    EXPECT_EQ(BodyTag(*other->GetComponent<Collider2D>()), c.expected);
}

// The third case shows that there is no fallback: a body tagged "Untagged" still wins over its
// collider's "Drop".
INSTANTIATE_TEST_SUITE_P(Tags, BodyTagTest,
                         ::testing::Values(TagCase{"StaticCollider", false, "", "Ground", "Ground"},
                                           TagCase{"ColliderUnderABody", true, "Block", "Drop", "Block"},
                                           TagCase{"UntaggedBody", true, "Untagged", "Drop", "Untagged"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- triggers --------------------------------------------------------------------------------

TEST_F(ContactTest, TriggerReportsEnterThenStayEveryStepThenExit) {
    Node* zone = scene.CreateNode("Zone");
    zone->SetPosition({0, 5, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    // The zone reaches from y = 4.5 to 5.5. With its half height of 0.1 the ball overlaps it while
    // its centre is between 5.6 and 4.4, about 10 steps of falling, so asking for more than 2
    // stays leaves a wide margin.
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    ContactLog* zoneLog = AddLog(zone, "zone");
    Dropped ball = Drop(scene, "Ball", {0, 7}, {0.2f, 0.2f});
    StepWorld(scene, 200);  // falls through the zone
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_GT(zoneLog->Count("TriggerStay"), 2);
    EXPECT_EQ(ball.log->Count("TriggerEnter"), 1) << "the solid side hears trigger events too";
    EXPECT_EQ(ball.log->Count("CollisionEnter"), 0) << "a trigger pushes nothing";
    EXPECT_EQ(zoneLog->events.front(), "zone.TriggerEnter(Ball)");
    EXPECT_EQ(zoneLog->events.back(), "zone.TriggerExit(Ball)");
    EXPECT_LT(ball.body->Position().y, 0) << "it fell straight through";
}

TEST_F(ContactTest, TriggerStaysWhileBothBodiesSleep) {
    AddGround(scene);
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    // The sensor is a child of the box and moves with it, reaching to x = 1.5. Other's left side
    // is at x = 1.0, so it lies inside the sensor but half a unit away from the solid box.
    Node* sensorNode = scene.CreateNode("Sensor", box.body->GetNode());
    auto* sensor = sensorNode->AddComponent<BoxCollider2D>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({3, 3});
    Dropped other = Drop(scene, "Other", {1.5f, 0.5f});
    StepWorld(scene, 150);
    // Without these two assertions the test could pass with awake bodies and say nothing about
    // sleeping ones.
    ASSERT_TRUE(box.body->IsSleeping());
    ASSERT_TRUE(other.body->IsSleeping());
    const int before = other.log->Count("TriggerStay");
    StepWorld(scene, 10);
    EXPECT_EQ(other.log->Count("TriggerStay"), before + 10);
}

// A sleeping pair's stays are not looked up again each step, yet they follow what changes: a
// handler added to a sleeping node hears from the next step, a destroyed one stops at once, a
// deactivated collider's side stops, and a woken body moved away ends the pair.
TEST_F(ContactTest, StaysOfASleepingPairFollowTheirHandlers) {
    AddGround(scene);
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    Node* sensorNode = scene.CreateNode("Sensor", box.body->GetNode());
    auto* sensor = sensorNode->AddComponent<BoxCollider2D>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({3, 3});
    Dropped other = Drop(scene, "Other", {1.5f, 0.5f});
    StepWorld(scene, 150);
    ASSERT_TRUE(box.body->IsSleeping() && other.body->IsSleeping());

    ContactLog* late = AddLog(sensorNode, "sensor");  // it overlaps the ground too: count Other only
    auto staysWithOther = [late] { return std::count(late->events.begin(), late->events.end(), "sensor.TriggerStay(Other)"); };
    StepWorld(scene, 3);
    EXPECT_EQ(staysWithOther(), 3) << "a handler added while both sleep";
    // The pair began long before this handler existed, and the missed enter is not replayed for
    // it.
    EXPECT_EQ(late->Count("TriggerEnter"), 0);

    const auto sensorStays = staysWithOther();
    // Only the log component is destroyed; Other's node, body and collider stay, so the pair
    // itself goes on.
    scene.Destroy(other.log);
    StepWorld(scene, 3);
    EXPECT_EQ(staysWithOther(), sensorStays + 3) << "the other side still hears";
    ContactLog* second = AddLog(other.body->GetNode(), "other2");
    StepWorld(scene, 2);
    EXPECT_EQ(second->Count("TriggerStay"), 2);

    sensorNode->SetActive(false);
    // Taken before the next step, so the comparison below also rules out a stay in the step that
    // reports the exit.
    const int beforeOff = second->Count("TriggerStay");
    StepWorld(scene, 2);
    EXPECT_EQ(second->Count("TriggerExit"), 1) << "the deactivated trigger ends the pair";
    EXPECT_EQ(second->Count("TriggerStay"), beforeOff);
    sensorNode->SetActive(true);
    // The first of these two steps gives the enter and the second the only stay, hence beforeOff +
    // 1.
    StepWorld(scene, 2);
    EXPECT_EQ(second->Count("TriggerEnter"), 1);
    EXPECT_EQ(second->Count("TriggerStay"), beforeOff + 1) << "a stay from the step after the enter";

    other.body->WakeUp();
    // At x = 8 Other's left side is at 7.5, far beyond the sensor's edge at 1.5. The exit that
    // follows is the second, after the one from the deactivation.
    other.body->SetPosition({8, 0.5f});
    StepWorld(scene, 2);
    EXPECT_EQ(second->Count("TriggerExit"), 2);
    const int stays = second->Count("TriggerStay");
    StepWorld(scene, 3);
    EXPECT_EQ(second->Count("TriggerStay"), stays) << "no stays once it has ended";
}

// Triggers are tested once per fixed step, not in Box2D's sub-steps: a box resting inside a
// sensor makes no Box2D contact with it, and hears the same events however many sub-steps run.
TEST(TriggerPassTest, TriggerEventsComeOncePerFixedStepWhateverTheSubSteps) {
    // Each run has its own harness, which is gone when the lambda returns. The events are
    // therefore returned by value, and the contact count goes out through the reference.
    auto run = [](int subSteps, int& contacts) {
        TestHarness h;
        Scene& scene = h.GetScene();
        PhysicsWorld& world = PhysicsWorld::Of(scene);
        world.SetSubSteps(subSteps);
        Node* zone = scene.CreateNode("Zone");
        zone->SetPosition({0, 3, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize({4, 2});
        box->SetIsTrigger(true);
        ContactLog* zoneLog = AddLog(zone, "zone");
        AddBox(scene, "Ball", {0, 6}, {0.2f, 0.2f});
        // In the zone from about the 31st step (y = 4.1) to the 46th (y = 1.9).
        StepWorld(scene, 40);
        // Read halfway through the passage, when the ball is inside the zone and a contact would
        // exist if Box2D made one.
        contacts = world.ContactCount();
        StepWorld(scene, 20);
        return zoneLog->events;
    };
    for (int subSteps : {1, 8}) {
        int contacts = -1;
        const auto events = run(subSteps, contacts);
        // The assertion also guards front() and back(), which must not be called on an empty
        // vector.
        ASSERT_GE(events.size(), 10u) << subSteps << " sub-steps";
        EXPECT_EQ(events.front(), "zone.TriggerEnter(Ball)");
        EXPECT_EQ(events.back(), "zone.TriggerExit(Ball)");
        // One enter and one exit frame the list, so stays plus 2 must equal its size. Stays sent
        // once per sub-step would still fit this sum, which is why it checks the kind of event and
        // not their number.
        EXPECT_EQ(std::count(events.begin(), events.end(), "zone.TriggerStay(Ball)") + 2,
                  static_cast<std::ptrdiff_t>(events.size()))
            << "nothing but one stay per fixed step in between, with " << subSteps << " sub-steps";
        EXPECT_EQ(contacts, 0) << "Box2D keeps no contact for a trigger";
    }
}

// The pass keeps a pair only while Box2D's broad-phase boxes overlap: a box moved out of a zone
// and back, near and far, is found again each time.
TEST_F(ContactTest, ABoxMovedOutOfATriggerAndBackIsFoundAgain) {
    Node* zone = scene.CreateNode("Zone");
    zone->SetPosition({0, 0, 0});
    auto* sensor = zone->AddComponent<BoxCollider2D>();
    sensor->SetSize({2, 2});
    sensor->SetIsTrigger(true);
    ContactLog* zoneLog = AddLog(zone, "zone");
    Dropped box = Drop(scene, "Box", {0, 0}, {0.5f, 0.5f});
    box.body->SetGravityScale(0);
    // Stays would fill the list with an entry per step and hide the plain order of enters and
    // exits compared below.
    zoneLog->recordStays = false;
    // Just outside, inside, far away, inside, just above, inside.
    const Vec2 places[] = {{1.4f, 0}, {0, 0}, {20, 0}, {0.5f, 0}, {0, 1.3f}, {0, 0.2f}};
    // The box overlaps the zone while its centre is within 1.25 of the middle on both axes. It is
    // moved to x = 1.4 before the first step, so its starting place gives no event, and the six
    // places give five.
    for (Vec2 p : places) {
        box.body->GetNode()->SetPosition({p.x, p.y, 0});
        StepWorld(scene, 2);
    }
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"zone.TriggerEnter(Box)", "zone.TriggerExit(Box)",
                                                         "zone.TriggerEnter(Box)", "zone.TriggerExit(Box)",
                                                         "zone.TriggerEnter(Box)"}));
}

// A trigger pair whose other side stays asleep still ends when its body leaves the world.
TEST_F(ContactTest, TurningABodysSimulationOffEndsItsTriggerPairs) {
    AddGround(scene);
    Node* zone = scene.CreateNode("Zone");
    zone->SetPosition({0, 1, 0});
    auto* sensor = zone->AddComponent<BoxCollider2D>();
    // The zone covers y = 0 to 2 and so contains the resting box. It has no body that could wake,
    // and the box is asleep when its simulation is turned off.
    sensor->SetSize({4, 2});
    sensor->SetIsTrigger(true);
    ContactLog* zoneLog = AddLog(zone, "zone");
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    StepWorld(scene, 150);
    ASSERT_TRUE(box.body->IsSleeping());
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
    box.body->SetSimulated(false);
    StepWorld(scene, 3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    const int stays = zoneLog->Count("TriggerStay");
    StepWorld(scene, 3);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), stays) << "no stays once it has ended";
    box.body->SetSimulated(true);
    StepWorld(scene, 3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2) << "back in the world, back in the zone";
}

// The wall of a tile map is one trigger: a block touching several of its cells (or several of
// its rectangles) hears one enter, with the tile map's tag.
TEST_F(ContactTest, TileMapTriggerReportsOncePerColliderWithItsTag) {
    Node* wall = scene.CreateNode("Wall");
    wall->SetTag("Wall");
    auto* tiles = wall->AddComponent<TilemapCollider2D>();
    tiles->SetIsTrigger(true);
    // Two columns side by side with a notch: several rectangles, one collider.
    tiles->SetSolidCells({0.5f, 0.5f}, {{4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 2}});
    ContactLog* wallLog = AddLog(wall, "wall");
    Dropped block = Drop(scene, "Block", {1, 0.5f}, {1, 1});
    block.body->SetGravityScale(0);
    // At 2 units a second the block travels 4 units in 100 steps of 0.02 s, enough to pass through
    // the wall. With gravity off it keeps its height.
    block.body->SetVelocity({2, 0});
    StepWorld(scene, 100);
    // If the cells merged into one rectangle, a single enter would prove nothing about reporting
    // per collider, so the test insists on several.
    ASSERT_GT(tiles->Rectangles().size(), 1u);
    EXPECT_EQ(block.log->Count("TriggerEnter"), 1);
    EXPECT_EQ(block.log->otherTags.at(0), "Wall");
    EXPECT_EQ(wallLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(block.log->Count("TriggerExit"), 1) << "it went on through";
}

TEST_F(ContactTest, TileMapCellsAddedWhileTouchingDoNotRepeatTheEnter) {
    Node* wall = scene.CreateNode("Wall");
    auto* tiles = wall->AddComponent<TilemapCollider2D>();
    tiles->SetIsTrigger(true);
    tiles->SetSolidCells({1, 1}, {{0, 0}});
    Dropped block = Drop(scene, "Block", {0.5f, 0.5f}, {0.5f, 0.5f});
    block.body->SetGravityScale(0);
    StepWorld(scene, 2);
    ASSERT_EQ(block.log->Count("TriggerEnter"), 1);
    for (int row = 1; row < 5; ++row) {  // the wall grows one row per step, as the field draws it
        // Adding to column 0 lengthens the part the block touches, while column 3 lies apart from
        // it. The pair must survive both kinds of change, since it belongs to the collider and not
        // to a rectangle.
        tiles->SetCell({0, row}, true);
        tiles->SetCell({3, row}, true);  // a second rectangle: rebuilt, not just resized
        StepWorld(scene, 1);
    }
    EXPECT_EQ(block.log->Count("TriggerEnter"), 1);
    EXPECT_EQ(block.log->Count("TriggerExit"), 0);
    // One stay comes from the second step before the loop and one from each of the four steps in
    // it: 1 + 4 = 5.
    EXPECT_EQ(block.log->Count("TriggerStay"), 5);
}

// ---- layers ----------------------------------------------------------------------------------

struct LayerCase {
    const char* name;
    int boxLayer, groundLayer;
    bool collide;
    friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
};

class LayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerTest, TheCollisionMatrixDecidesWhetherLayersTouch) {
    const LayerCase& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    // Both pairs are switched off in every case, and the case's layers decide whether one of them
    // applies. The pair 9 and 3 is written in one order and also read in the other.
    world.SetLayerCollision(9, 3, false);
    world.SetLayerCollision(10, 10, false);
    BoxCollider2D* ground = AddGround(scene);
    // The layer is set after the collider exists, so the world has to use the node's current layer
    // and not the one it was created with.
    ground->GetNode()->SetLayer(c.groundLayer);
    Dropped box = Drop(scene, "Box", {0, 2});
    box.body->GetNode()->SetLayer(c.boxLayer);
    StepWorld(scene, 100);
    EXPECT_EQ(box.log->Count("CollisionEnter"), c.collide ? 1 : 0);
    // The height confirms what the log says: a box that lands rests at 0.5, while one that passes
    // through falls almost 20 units in 2 seconds.
    EXPECT_EQ(box.body->Position().y > 0, c.collide);
    EXPECT_EQ(world.GetLayerCollision(c.boxLayer, c.groundLayer), c.collide);
    EXPECT_EQ(world.GetLayerCollision(c.groundLayer, c.boxLayer), c.collide);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerTest,
                         ::testing::Values(LayerCase{"DefaultLayers", 0, 0, true}, LayerCase{"BlockOnGround", 9, 0, true},
                                           LayerCase{"SwitchedOff", 9, 3, false},
                                           LayerCase{"SwitchedOffEitherOrder", 3, 9, false},
                                           LayerCase{"SameLayerOff", 10, 10, false},
                                           LayerCase{"HighestLayer", 31, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ChangingANodesLayerRefiltersItsContacts) {
    world.SetLayerCollision(4, 0, false);
    AddGround(scene);
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    StepWorld(scene, 100);  // resting, asleep
    ASSERT_EQ(box.log->Count("CollisionEnter"), 1);
    box.body->GetNode()->SetLayer(4);
    // The layer change has to wake the box as well as end the contact. One second of falling takes
    // it from 0.5 to about -4.4, well below the limit checked.
    StepWorld(scene, 50);
    EXPECT_EQ(box.log->Count("CollisionExit"), 1);
    EXPECT_LT(box.body->Position().y, -1) << "it fell through the ground";
}

// ---- who hears it ----------------------------------------------------------------------------

TEST_F(ContactTest, EveryHandlerOnTheCollidersNodeHearsItAndOnlyThere) {
    AddGround(scene);
    Node* root = scene.CreateNode("Root");
    root->SetPosition({0, 2, 0});
    root->AddComponent<Rigidbody2D>();
    ContactLog* onBody = AddLog(root, "body");
    // The body is on the root and the collider on this child, so the logs can tell hearing by the
    // collider's node from hearing by the body's node.
    Node* part = scene.CreateNode("Part", root);
    part->AddComponent<BoxCollider2D>();
    ContactLog* first = AddLog(part, "first");
    ContactLog* second = AddLog(part, "second");
    second->SetEnabled(false);  // a disabled handler still hears, so it can wake itself
    StepWorld(scene, 100);
    EXPECT_EQ(first->Count("CollisionEnter"), 1);
    EXPECT_EQ(second->Count("CollisionEnter"), 1);
    EXPECT_TRUE(onBody->events.empty()) << "the body's node carries no collider";
}

struct Thrower : Component, ICollisionHandler2D {
    // The text must match the test's expected log line, which puts the callback's name in front of
    // the exception's message.
    void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("broken handler"); }
};

TEST_F(ContactTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    LogCapture logs;
    BoxCollider2D* ground = AddGround(scene);
    // It shares its node with one log and faces the box's log across the pair, so the two checks
    // below cover handlers on both sides of the exception.
    ground->GetNode()->AddComponent<Thrower>();
    ContactLog* groundLog = AddLog(ground->GetNode(), "ground");
    Dropped box = Drop(scene, "Box", {0, 2});
    StepWorld(scene, 100);
    EXPECT_EQ(logs.Count("OnCollisionEnter2D: broken handler"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(box.log->Count("CollisionEnter"), 1);
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactsForTheOtherSide) {
    BoxCollider2D* ground = AddGround(scene);
    ContactLog* groundLog = AddLog(ground->GetNode(), "ground");
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    StepWorld(scene, 20);
    // Only the collider is switched off; the body and the log stay on the node, so the box's
    // silence comes from the collider's state and not from a missing handler.
    box.body->GetNode()->GetComponent<BoxCollider2D>()->SetEnabled(false);
    StepWorld(scene, 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
    EXPECT_EQ(box.log->Count("CollisionExit"), 0) << "a disabled collider hears nothing";
}

TEST_F(ContactTest, DestroyingANodeEndsItsContacts) {
    BoxCollider2D* ground = AddGround(scene);
    ContactLog* groundLog = AddLog(ground->GetNode(), "ground");
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    StepWorld(scene, 20);
    scene.Destroy(box.body->GetNode());
    EXPECT_EQ(groundLog->Count("CollisionExit"), 0) << "the box is still there until the end of the frame";
    // A whole frame is run instead of a physics step, because the destruction takes effect at the
    // end of the frame.
    h.StepFrames(1);
    EXPECT_EQ(groundLog->events.back(), "ground.CollisionExit(Box)") << "heard while the box still existed";
}

/// Keeps the names of the bodies lying on its block, as the field's blocks do: a contact whose
/// normal (from the other body to this one) points down, from a body tagged "Block".
struct LyingOn : Component, ICollisionHandler2D {
    // Names serve as keys, so two blocks with the same name could not be told apart when one of
    // them leaves.
    std::vector<std::string> names;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The threshold leaves out contacts from the side, whose normal has a y of about 0. The
        // body is used without a null check, which relies on the "Block" tag sitting on a node
        // with a rigid body, as TaggedBlock sets it up.
        if (c.OtherTag() == "Block" && c.normal.y < -0.01f) names.push_back(c.otherRigidbody->GetNode()->Name());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        if (c.OtherTag() != "Block") return;
        // The normal is not tested here: erasing a name that was not recorded does nothing, so
        // ends of side contacts are harmless. Without a body the placeholder is looked up instead
        // of reading a null pointer.
        std::erase(names, c.otherRigidbody ? c.otherRigidbody->GetNode()->Name() : std::string("?"));
    }
};

// Builds a body on the root and its collider on a child named "Block". Callers need that name to
// find the child, since contact handlers must sit on the collider's node.
Rigidbody2D* TaggedBlock(Scene& scene, const std::string& name, Vec2 at) {
    Node* root = scene.CreateNode(name);
    root->SetTag("Block");
    root->SetPosition({at.x, at.y, 0});
    auto* rb = root->AddComponent<Rigidbody2D>();
    Node* body = scene.CreateNode("Block", root);
    body->SetTag("Drop");  // the collider's own tag differs: the body's tag is what counts
    body->AddComponent<BoxCollider2D>();
    return rb;
}

TEST_F(ContactTest, ABlockKnowsWhatLiesOnItUntilItIsGone) {
    AddGround(scene);
    Rigidbody2D* lower = TaggedBlock(scene, "Lower", {0, 0.5f});
    // The tracker goes on the child with the collider; on the root it would hear nothing.
    auto* tracker = lower->GetNode()->Find("Block")->AddComponent<LyingOn>();
    Rigidbody2D* upper = TaggedBlock(scene, "Upper", {0, 1.6f});
    h.StepFrames(60);
    EXPECT_EQ(tracker->names, (std::vector<std::string>{"Upper"}));
    scene.Destroy(upper->GetNode());
    // The destroyed block's exit still has to carry its rigid body, because the tracker takes the
    // name from it to find the entry to remove.
    h.StepFrames(1);
    EXPECT_TRUE(tracker->names.empty()) << "the end names the body that lay on it";
}

// ---- order -----------------------------------------------------------------------------------

TEST_F(ContactTest, EventsOfOneStepComeInTheCollidersCreationOrder) {
    BoxCollider2D* ground = AddGround(scene);
    // The logs write into one shared vector, which keeps the order of events across nodes;
    // separate logs would lose it.
    AddLog(ground->GetNode(), "ground", &all);
    // Created in this order, released at the same height: they land in the same step.
    for (const char* name : {"A", "B", "C"}) {
        // The letters give x = 0, 2 and 4, leaving a gap of 1 between unit boxes, so they touch
        // the ground but not each other.
        Rigidbody2D* rb = AddBox(scene, name, {static_cast<float>(name[0] - 'A') * 2.0f, 1}, {1, 1});
        AddLog(rb->GetNode(), name, &all);
    }
    StepWorld(scene, 100);
    // The ground was created first, so it leads within each pair, and the pairs follow in the
    // order A, B, C.
    EXPECT_EQ(all, (std::vector<std::string>{"ground.CollisionEnter(A)", "A.CollisionEnter(Ground)",
                                             "ground.CollisionEnter(B)", "B.CollisionEnter(Ground)",
                                             "ground.CollisionEnter(C)", "C.CollisionEnter(Ground)"}));
}

TEST_F(ContactTest, RebuildingAShapeInContactReportsNoEndOrNewBegin) {
    AddGround(scene);
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    StepWorld(scene, 30);
    ASSERT_EQ(box.log->Count("CollisionEnter"), 1);
    auto* collider = box.body->GetNode()->GetComponent<BoxCollider2D>();
    collider->SetSize({1.2f, 1});             // in place
    StepWorld(scene, 5);
    box.body->GetNode()->SetLocalScale({2, 1, 1});  // scale rebuilds the shape too
    StepWorld(scene, 5);
    // No step runs between the two type changes, so the world sees the pair touching before and
    // after and has nothing to report.
    box.body->SetBodyType(RigidbodyType2D::Kinematic);  // re-typing drops Box2D's contacts
    box.body->SetBodyType(RigidbodyType2D::Dynamic);
    StepWorld(scene, 5);
    EXPECT_EQ(box.log->events, (std::vector<std::string>{"Box.CollisionEnter(Ground)"}));
}

TEST_F(ContactTest, TurningATriggerOnEndsTheCollisionAndBeginsATrigger) {
    AddGround(scene);
    Dropped box = Drop(scene, "Box", {0, 0.5f});
    // The box starts exactly on the ground. It first spends 5 steps without weight and then gets
    // gravity back, which presses it into a firm contact before the switch.
    box.body->SetGravityScale(0);
    StepWorld(scene, 5);
    box.body->SetGravityScale(1);
    StepWorld(scene, 30);
    box.body->GetNode()->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // A trigger is not held up by the ground, so gravity and velocity are cleared to keep the box
    // in place, still overlapping it, for the two steps that follow.
    box.body->SetGravityScale(0);
    box.body->SetVelocity({0, 0});
    StepWorld(scene, 2);
    EXPECT_EQ(box.log->Count("CollisionExit"), 1);
    EXPECT_EQ(box.log->Count("TriggerEnter"), 1);
}

}  // namespace
}  // namespace qv::test
