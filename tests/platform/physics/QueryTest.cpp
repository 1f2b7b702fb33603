// World queries: overlap point, overlap box and ray casts, with layer masks and triggers.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

class QueryTest : public ::testing::Test {
protected:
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
    BoxCollider2D* body = Box("Body", {0, 0}, {2, 2}, 9);
    BoxCollider2D* touch = Box("Touch", {0.5f, 0}, {2, 2}, 10, true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), body);
    EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<Collider2D*>{body, touch}));
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(10)), touch) << "layers 0 to 9 masked out";
    EXPECT_EQ(world.OverlapPoint({0, 0}, ~1023u), touch);
    EXPECT_EQ(world.OverlapPoint({1.4f, 0}), touch);
    EXPECT_EQ(world.OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(world.OverlapPoint({0, 0}, 0), nullptr);
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<Collider2D*>{body}));
}

TEST_F(QueryTest, OverlapBoxFindsEveryColliderItTouches) {
    BoxCollider2D* left = Box("Left", {-2, 0}, {1, 1});
    BoxCollider2D* right = Box("Right", {2, 0}, {1, 1}, 3);
    Box("Far", {10, 0}, {1, 1});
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
    EXPECT_NEAR(hit.fraction, 0.25f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10, LayerBit(4)).collider, far);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 2)) << "too short";
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 1}, 10)) << "nothing above";
    EXPECT_FALSE(world.Raycast({3, 0}, {1, 0}, 10, LayerBit(0))) << "an origin inside is no hit";
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 10));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, -1));
    const auto all = world.RaycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(QueryTest, QueriesSeeMovesMadeThisFrame) {
    Rigidbody2D* rb = AddBox(scene, "Box", {0, 0}, {1, 1});
    rb->SetGravityScale(0);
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
    poly->SetPoints({{-0.6f, 0}, {0.6f, 0}, {0.6f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, 0.6f}, {-0.6f, 0.6f}});
    EXPECT_EQ(world.OverlapPoint({0, 0.1f}), poly);
    EXPECT_EQ(world.OverlapPoint({-0.5f, 0.5f}), poly);
    EXPECT_EQ(world.OverlapPoint({0, 0.5f}), nullptr) << "the gap between the legs";
    EXPECT_EQ(world.OverlapPointAll({0.5f, 0.2f}).size(), 1u) << "one collider, however many pieces";
    EXPECT_EQ(world.RaycastAll({0, 2}, {0, -1}, 5).size(), 1u);
}

}  // namespace
}  // namespace qv::test
