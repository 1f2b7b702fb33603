// The physics components in JSON templates: registered names, settings, copies that simulate.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "harness/LogCapture.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/ReferenceWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

// A block as the field uses them: body on the root, solid shape and touch area below it.
const char* kBlock = R"({
  "name": "square2", "tag": "Move",
  "components": [{"type": "Rigidbody2D", "m_GravityScale": 0, "m_Mass": 2, "m_Constraints": 4,
                  "m_AngularDrag": 0.5, "m_IsBullet": true}],
  "children": [
    {"name": "Block", "tag": "Block", "layer": 9, "position": [0, 0, 1],
     "components": [{"type": "BoxCollider2D", "m_Size": [1.5, 0.5], "m_Friction": 0.6, "m_Bounciness": 0.1}]},
    {"name": "Move", "children": [
      {"name": "Finger", "tag": "Move", "layer": 10,
       "components": [{"type": "PolygonCollider2D", "m_IsTrigger": true,
                       "m_Points": [[-0.8, -0.3], [0.8, -0.3], [0.8, 0.3], [-0.8, 0.3]]}]}
    ]}
  ]
})";

// Eight cells in one row, x index -4 to 3 at 0.5 units each, give a slab from x = -2 to 2. The
// offset of -0.5 is one cell height, so the top edge lies at y = 0, and resting heights can be
// read as the block's own half height.
const char* kGround = R"({
  "name": "Ground", "tag": "Ground",
  "components": [{"type": "TilemapCollider2D", "m_CellSize": [0.5, 0.5], "m_Offset": [0, -0.5],
                  "m_Cells": [[-4, 0], [-3, 0], [-2, 0], [-1, 0], [0, 0], [1, 0], [2, 0], [3, 0]],
                  "m_Density": 1}]
})";

class PhysicsTemplateTest : public ::testing::Test {
protected:
    // Runs before each test, so RegisterPhysicsComponents has to accept repeated calls when
    // several tests share a process. Without it LoadTemplate could not turn the "type" strings
    // into components.
    void SetUp() override { RegisterPhysicsComponents(); }
};

TEST_F(PhysicsTemplateTest, TypesAreRegisteredUnderTheirNames) {
    const auto& registry = ComponentRegistry::Instance();
    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "PolygonCollider2D", "TilemapCollider2D"})
        EXPECT_TRUE(registry.Create(name)) << name;
    // The abstract base cannot be created, yet the registry still knows it as an ancestor, as the
    // next check needs.
    EXPECT_FALSE(registry.Create("Collider2D")) << "abstract";
    EXPECT_TRUE(registry.IsSubclassOf("TilemapCollider2D", "Collider2D"));
    EXPECT_TRUE(registry.IsSubclassOf("BoxCollider2D", "Component"));
}

TEST_F(PhysicsTemplateTest, SettingsAreReadAndWrittenBack) {
    // Must exist before the first load, or messages logged while reading the template would go
    // uncounted.
    LogCapture logs;
    auto block = LoadTemplate(kBlock, "square2.json");
    ASSERT_TRUE(block);
    EXPECT_EQ(logs.CountOfType(LogType::Error), 0);
    auto* rb = block->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb);
    // Values with an exact binary form (0, 2, 1.5, 0.5) are compared exactly. The friction of 0.6
    // has none, so it gets the float comparison.
    EXPECT_EQ(rb->GravityScale(), 0);
    EXPECT_EQ(rb->Mass(), 2);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints2D::FreezeRotation);
    EXPECT_TRUE(rb->IsBullet());
    auto* box = block->Find("Block")->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->Size(), (Vec2{1.5f, 0.5f}));
    EXPECT_FLOAT_EQ(box->Friction(), 0.6f);
    // Find takes a path relative to the node it is called on, so the root's own name "square2" is
    // left out.
    auto* touch = block->Find("Move/Finger")->GetComponent<PolygonCollider2D>();
    EXPECT_TRUE(touch->IsTrigger());
    EXPECT_EQ(touch->Points().size(), 4u);
    // Writes the loaded block, reads that text back and writes it again. Comparing the two outputs
    // shows that writing and reading agree. A setting ignored by the first load would be absent
    // from both sides, which is why the checks by name above are needed as well.
    auto again = LoadTemplate(TemplateToJson(*block).dump(), "again.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(TemplateToJson(*again), TemplateToJson(*block));

    auto ground = LoadTemplate(kGround, "ground.json");
    auto* tiles = ground->GetComponent<TilemapCollider2D>();
    EXPECT_EQ(tiles->Cells().size(), 8u);
    // The eight cells touch side by side, so they merge into a single rectangle of 4 by 0.5 rather
    // than eight boxes with seams between them.
    EXPECT_EQ(tiles->Rectangles().size(), 1u);
}

TEST_F(PhysicsTemplateTest, InstancesSimulateWithTheirSettings) {
    TestHarness h;
    Scene& scene = h.GetScene();
    auto& world = PhysicsWorld::Of(scene);
    auto blockTemplate = LoadTemplate(kBlock, "square2.json");
    auto groundTemplate = LoadTemplate(kGround, "ground.json");
    scene.Instantiate(*groundTemplate);
    // Both blocks come from the same template but must end up with bodies of their own: they start
    // three units apart and are released separately below.
    Node* block = scene.Instantiate(*blockTemplate, Vec3{0, 3, 0}, 0);
    Node* second = scene.Instantiate(*blockTemplate, Vec3{0, 6, 0}, 0);
    h.StepFrames(30);
    auto* rb = block->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->Position(), (Vec2{0, 3})) << "gravity scale 0 from the template";
    // The collider sits on a child node without a body, so it has to find the one on the
    // instance's root.
    EXPECT_EQ(block->Find("Block")->GetComponent<Collider2D>()->AttachedRigidbody(), rb);
    // Relative to the body at (0, 3) this point is (0.7, 0.2), inside the solid box with its half
    // size of 0.75 by 0.25.
    EXPECT_EQ(world.OverlapPoint({0.7f, 3.2f}, LayerBit(9)), block->Find("Block")->GetComponent<Collider2D>());
    // Here the offset is (0.79, 0.29): outside the solid box but inside the touch polygon, which
    // reaches 0.8 by 0.3. A hit proves the polygon's own points were copied.
    EXPECT_EQ(world.OverlapPoint({0.79f, 3.29f}, LayerBit(10)), block->Find("Move/Finger")->GetComponent<Collider2D>());
    rb->SetGravityScale(1);  // dropped
    second->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    h.StepFrames(180);
    EXPECT_NEAR(rb->Position().y, 0.25f, 0.05f) << "resting on the tile-map ground";
    // Stacked flat, the second block's centre would be at 0.25 + 0.5 = 0.75. The limit of 0.6
    // leaves room for contact slack and still rules out both blocks sharing one place on the
    // ground.
    EXPECT_GT(second->GetComponent<Rigidbody2D>()->Position().y, 0.6f) << "on top of the first";
    EXPECT_EQ(rb->Rotation(), 0) << "rotation frozen";
}

TEST_F(PhysicsTemplateTest, UnusableSettingsInATemplateAreReplacedWithOneLineEach) {
    LogCapture logs;
    TestHarness h;
    Scene& scene = h.GetScene();
    auto tpl = LoadTemplate(R"({"name": "Odd", "components": [
        {"type": "Rigidbody2D", "m_Mass": -1, "m_BodyType": 9, "m_Constraints": 1, "m_LinearDrag": -3},
        {"type": "BoxCollider2D", "m_Friction": -2, "m_Bounciness": 3}]})",
                            "odd.json");
    ASSERT_TRUE(tpl);
    Node* odd = scene.Instantiate(*tpl);
    // Stepping before counting the messages matters: a complaint repeated on every frame would
    // push the counts below past one.
    h.StepFrames(30);
    auto* rb = odd->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->Mass(), 1);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints2D::None);
    EXPECT_EQ(rb->LinearDrag(), 0);
    // Friction falls back to 0.4, not to 0 as the drag does, and a bounciness of 3 becomes 0
    // instead of being clamped to a nearer limit.
    EXPECT_FLOAT_EQ(odd->GetComponent<BoxCollider2D>()->Friction(), 0.4f);
    EXPECT_EQ(odd->GetComponent<BoxCollider2D>()->Bounciness(), 0);
    // Each text must appear exactly once over loading, instantiating and 30 frames, so the copy
    // may not report again what was already reported for the template.
    for (const char* what : {"mass -1", "unknown body type 9", "constraints 1", "linear drag -3", "friction -2",
                             "bounciness 3"})
        EXPECT_EQ(logs.Count(what), 1) << what;
    EXPECT_LT(rb->Position().y, -1) << "and it simulates";
}

// The physics benchmarks measure PhysicsWorld against a plain Box2D copy (ReferenceWorld): the
// copy must hold the same bodies, the touch areas as sensors meeting the same layers, and step the
// same sub-steps, or the ratio compares different work. The solver budget is low here, so the
// sub-steps follow the number of touching contacts: sensor contacts counted as touching would
// show as fewer sub-steps in the copy.
TEST_F(PhysicsTemplateTest, TheReferenceCopyHoldsTheSameBodiesSensorsAndSubSteps) {
    TestHarness h;
    Scene& scene = h.GetScene();
    auto& world = PhysicsWorld::Of(scene);
    world.SetSolverBudget(40);
    world.SetLayerCollision(8, 10, false);  // as the field: the height probe ignores touch areas
    // The touch area is 1.2 wide around a solid cube of 1, so it sticks out by 0.1 on each side.
    // With columns 1.1 apart the solids stay 0.1 clear of each other while neighbouring touch
    // areas overlap.
    auto cube = LoadTemplate(R"({"name": "cube", "components": [{"type": "Rigidbody2D"}],
      "children": [
        {"name": "Block", "layer": 9, "components": [{"type": "BoxCollider2D", "m_Size": [1, 1]}]},
        {"name": "Move", "children": [{"name": "Finger", "layer": 10,
          "components": [{"type": "BoxCollider2D", "m_IsTrigger": true, "m_Size": [1.2, 1.2]}]}]}]})",
                             "cube.json");
    ASSERT_TRUE(cube);
    AddGround(scene);
    for (int column = 0; column < 3; ++column)
        for (int level = 0; level < 4; ++level)
            scene.Instantiate(*cube, Vec3{1.1f * static_cast<float>(column), 0.5f + 1.01f * static_cast<float>(level), 0}, 0);
    Node* probe = scene.CreateNode("Probe");
    probe->SetLayer(8);
    probe->SetPosition({1.1f, 2, 0});
    probe->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* probeBox = probe->AddComponent<BoxCollider2D>();
    probeBox->SetIsTrigger(true);
    // Centred at y = 2 and 6 high, the probe spans y = -1 to 5 and so runs through the whole
    // middle column and into the ground. Without gravity it stays there.
    probeBox->SetSize({0.2f, 6});
    StepWorld(scene, 100);
    world.SetAllowSleeping(false);  // every body in the solver: the sub-steps follow the contacts
    StepWorld(scene, 2);

    // The copy is taken from the settled stack at this moment. From here on both worlds must get
    // the same steps, or the comparisons in the loop lose their meaning.
    ReferenceWorld plain(world);
    plain.SetAllowSleeping(false);
    const ReferenceWorld::Census census = ReferenceWorld::CensusOf(world);
    EXPECT_EQ(plain.GetCensus(), census);
    EXPECT_EQ(census.bodies, 14) << "12 cubes, the probe, the ground";
    // Twelve touch areas and the probe.
    EXPECT_EQ(census.sensorFixtures, 13);
    EXPECT_EQ(plain.SensorOverlapCount(), world.TriggerPairCount());
    EXPECT_GT(world.TriggerPairCount(), 12) << "touch areas overlap their neighbours";
    for (int step = 0; step < 10; ++step) {
        world.StepPhysics(0.02f);
        world.DispatchPhysicsEvents();
        plain.Step(0.02f);
        // An assertion, not an expectation: once the sub-steps differ the two simulations drift
        // apart, and later steps would only add noise.
        ASSERT_EQ(plain.LastSubSteps(), world.LastSubSteps()) << "step " << step;
        // Guards the comparison above. If the budget were not limiting, both worlds could run the
        // full number of sub-steps and agree whatever their contact counts.
        EXPECT_LT(world.LastSubSteps(), world.SubSteps()) << "the budget is what decides";
        EXPECT_EQ(plain.SensorOverlapCount(), world.TriggerPairCount()) << "step " << step;
        EXPECT_EQ(plain.AwakeBodyCount(), world.AwakeBodyCount());
    }
}

}  // namespace
}  // namespace qv::test
