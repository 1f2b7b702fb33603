// World queries: overlap point, overlap box and ray casts, with layer masks and triggers.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

// Places colliders at known coordinates and asks the world what lies at a point, in a box or along
// a ray, comparing the answers with the pointers returned when the colliders were made. Apart from
// one test that runs two frames before moving a body, nothing is stepped, so the queries
// themselves have to take in new and changed nodes. Boxes from the helper have no rigidbody and
// are therefore static. Expected results follow from the edges, which lie half a size from the
// centre.
class QueryTest : public ::testing::Test {
protected:
    // The harness must stay first: members are initialised in order of declaration, and the two
    // references below are obtained through it.
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);

    /// A static box on a layer.
    BoxCollider2D* Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0, bool trigger = false) {
        Node* n = scene.CreateNode(name);
        n->SetPosition({at.x, at.y, 0});
        n->SetLayer(layer);
        auto* box = n->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(QueryTest, OverlapPointFindsTheOldestColliderContainingThePoint) {
    // Covers x = -1 to 1, while the trigger below covers -0.5 to 1.5. The origin is in both, and x
    // = 1.4 only in the trigger.
    BoxCollider2D* body = Box("Body", {0, 0}, {2, 2}, 9);
    BoxCollider2D* touch = Box("Touch", {0.5f, 0}, {2, 2}, 10, true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), body);
    EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<Collider2D*>{body, touch}));
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(10)), touch) << "layers 0 to 9 masked out";
    // 1023 has its ten lowest bits set, so the complement drops layers 0 to 9 and keeps 10 and
    // above.
    EXPECT_EQ(world.OverlapPoint({0, 0}, ~1023u), touch);
    EXPECT_EQ(world.OverlapPoint({1.4f, 0}), touch);
    EXPECT_EQ(world.OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(world.OverlapPoint({0, 0}, 0), nullptr);
    // Changes the world for all later queries, so it comes last. The checks above rely on triggers
    // being included by default.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<Collider2D*>{body}));
}

TEST_F(QueryTest, OverlapBoxFindsEveryColliderItTouches) {
    BoxCollider2D* left = Box("Left", {-2, 0}, {1, 1});
    BoxCollider2D* right = Box("Right", {2, 0}, {1, 1}, 3);
    Box("Far", {10, 0}, {1, 1});
    // The box spans x = -2 to 2 and the two colliders begin at 1.5 on either side, so it reaches
    // half a unit into each. The far one starts at 9.5.
    EXPECT_EQ(world.OverlapBox({0, 0}, {4, 0.5f}, 0), (std::vector<Collider2D*>{left, right}));
    EXPECT_EQ(world.OverlapBox({0, 0}, {4, 0.5f}, 0, LayerBit(3)), (std::vector<Collider2D*>{right}));
    EXPECT_TRUE(world.OverlapBox({0, 0}, {4, 0.5f}, 90).empty()) << "turned upright it misses both";
    EXPECT_TRUE(world.OverlapBox({0, 0}, {0, 1}, 0).empty()) << "an empty box touches nothing";
}

TEST_F(QueryTest, RaycastHitsTheNearestColliderWithItsSurface) {
    BoxCollider2D* near = Box("Near", {3, 0}, {1, 1});
    BoxCollider2D* far = Box("Far", {6, 0}, {1, 1}, 4);
    RaycastHit2D hit = world.Raycast({0, 0}, {2, 0}, 10);  // the direction's length does not matter
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    // The fraction is the distance over the maximum length: 2.5 / 10. Had the direction's length
    // of 2 scaled the ray, it would be 0.125.
    EXPECT_NEAR(hit.fraction, 0.25f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10, LayerBit(4)).collider, far);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 2)) << "too short";
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 1}, 10)) << "nothing above";
    // The mask matters here: without it the ray would go on to hit the far box on layer 4.
    EXPECT_FALSE(world.Raycast({3, 0}, {1, 0}, 10, LayerBit(0))) << "an origin inside is no hit";
    // A direction without length and a negative distance both count as no hit.
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 10));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, -1));
    const auto all = world.RaycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    EXPECT_LT(all[0].distance, all[1].distance);
}

// The solver keeps its polygons a little inside their outlines; queries still see the outline
// to the millimetre, on a static box and on a body's turned polygon alike.
TEST_F(QueryTest, QueriesSeeTheOutlineAsDrawn) {
    BoxCollider2D* box = Box("Box", {0, 0}, {2, 1});
    EXPECT_EQ(world.OverlapPoint({0.998f, 0}), box) << "2 mm inside the right edge";
    EXPECT_EQ(world.OverlapPoint({1.002f, 0}), nullptr) << "2 mm outside it";
    EXPECT_TRUE(box->OverlapPoint({0, 0.498f}));
    EXPECT_FALSE(box->OverlapPoint({0, 0.502f}));
    // Half of 0.104 is 0.052, which puts the left edge at 0.998. With 0.096 below, it is at 1.002.
    EXPECT_EQ(world.OverlapBox({1.05f, 0}, {0.104f, 0.1f}, 0).size(), 1u) << "reaching 2 mm into it";
    EXPECT_TRUE(world.OverlapBox({1.05f, 0}, {0.096f, 0.1f}, 0).empty()) << "stopping 2 mm short";
    const RaycastHit2D hit = world.Raycast({-3, 0.2f}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    EXPECT_TRUE(world.Raycast({-3, 0.498f}, {1, 0}, 10)) << "grazing 2 mm inside the top edge";

    Node* n = scene.CreateNode("Roof");
    n->SetPosition({0, 5, 0});
    n->SetRotation(90);
    n->AddComponent<PolygonCollider2D>()->SetPoints({{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}});
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // Turned a quarter to the left, the base lies along x = 0.5 from y = 4 to 6.
    EXPECT_EQ(world.OverlapPoint({0.498f, 5.9f}), n->GetComponent<Collider2D>());
    // At y = 5.9, close to the corner, the turned triangle is only 0.1 wide, from x = 0.4 to 0.5,
    // so this pair also checks that the sharp tip is not cut off.
    EXPECT_EQ(world.OverlapPoint({0.502f, 5.9f}), nullptr);
    const RaycastHit2D side = world.Raycast({3, 4.1f}, {-1, 0}, 10);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(side.normal.x, 1, 1e-4f);
}

TEST_F(QueryTest, QueriesSeeMovesMadeThisFrame) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
    // Lets the world take in the box at its old place first. Moving the node afterwards, with no
    // step in between, then tests that the query itself picks up the change.
    h.StepFrames(2);
    rb->GetNode()->SetPosition({8, 8, 0});
    EXPECT_EQ(world.OverlapPoint({8, 8}), rb->GetNode()->GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    auto* added = Box("Added", {-5, 0}, {1, 1});
    EXPECT_EQ(world.OverlapPoint({-5, 0}), added) << "new colliders are in at once";
    EXPECT_TRUE(added->OverlapPoint({-5.4f, 0.4f}));
    EXPECT_FALSE(added->OverlapPoint({-5.6f, 0}));
}

TEST_F(QueryTest, CompoundAndConcaveShapesAreQueriedPieceByPiece) {
    Node* arch = scene.CreateNode("Arch");
    auto* poly = arch->AddComponent<PolygonCollider2D>();
    // A bar from y = 0 to 0.3 with a leg at each end up to 0.6. The outline is concave, so filling
    // its hull would wrongly cover the gap.
    poly->SetPoints({{-0.6f, 0}, {0.6f, 0}, {0.6f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, 0.6f}, {-0.6f, 0.6f}});
    EXPECT_EQ(world.OverlapPoint({0, 0.1f}), poly);
    EXPECT_EQ(world.OverlapPoint({-0.5f, 0.5f}), poly);
    EXPECT_EQ(world.OverlapPoint({0, 0.5f}), nullptr) << "the gap between the legs";
    EXPECT_EQ(world.OverlapPointAll({0.5f, 0.2f}).size(), 1u) << "one collider, however many pieces";
    // The ray comes down through the gap and meets the bar, giving one entry for the collider.
    EXPECT_EQ(world.RaycastAll({0, 2}, {0, -1}, 5).size(), 1u);
}

}  // namespace
}  // namespace qv::test
