// Stacking stability, run on real headless frames: what the game needs of the solver. These
// tests chose the world's sub-steps and iterations (PhysicsWorld::kDefault...).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "PhysicsTestKit.h"

namespace qv::test {
namespace {

constexpr Vec2 kBrick{1.0f, 0.5f};

float TopOf(const std::vector<Rigidbody2D*>& blocks, float halfHeight) {
    float top = 0;
    for (auto* b : blocks) top = std::max(top, b->Position().y + halfHeight);
    return top;
}

struct ColumnCase {
    const char* name;
    float gap;  ///< how far above the column's top each brick is released
    friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }
};

class ColumnTest : public ::testing::TestWithParam<ColumnCase> {};

// A brick a second, released centred just above the top: 60 of them still stand in a column.
TEST_P(ColumnTest, SixtyBricksDroppedOneASecondStand) {
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    AddGround(scene);
    std::vector<Rigidbody2D*> bricks;
    for (int i = 0; i < 60; ++i) {
        const float top = TopOf(bricks, kBrick.y * 0.5f);
        bricks.push_back(AddBox(scene, "Brick" + std::to_string(i), {0, top + kBrick.y * 0.5f + GetParam().gap}, kBrick));
        h.StepFrames(60);
    }
    h.StepFrames(180);
    float worst = 0;
    for (auto* b : bricks) worst = std::max(worst, std::fabs(b->Position().x));
    EXPECT_LT(worst, 0.25f) << "a brick left the column";
    EXPECT_GT(TopOf(bricks, kBrick.y * 0.5f), 60 * kBrick.y) << "the column came down";
}

INSTANTIATE_TEST_SUITE_P(DropHeights, ColumnTest,
                         ::testing::Values(ColumnCase{"TwoCentimetres", 0.02f}, ColumnCase{"TenCentimetres", 0.1f},
                                           ColumnCase{"QuarterUnit", 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

/// One block of the mixed tower: a box, or a polygon outline standing on y = 0 of its node.
struct Piece {
    Vec2 size;                  ///< box size, or the outline's bounding size
    std::vector<Vec2> outline;  ///< empty: a box
};

std::vector<Piece> MixedPieces() {
    const std::vector<Vec2> trapezoid{{-0.6f, 0}, {0.6f, 0}, {0.4f, 0.5f}, {-0.4f, 0.5f}};
    const std::vector<Vec2> arch{{-0.6f, 0},  {0.6f, 0},    {0.6f, 0.6f}, {0.3f, 0.6f},
                                 {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, 0.6f}, {-0.6f, 0.6f}};
    return {{{1.0f, 0.5f}, {}}, {{1.5f, 0.5f}, {}}, {{0.8f, 0.8f}, {}}, {{1.2f, 0.5f}, trapezoid},
            {{0.7f, 0.9f}, {}}, {{1.2f, 0.6f}, arch}, {{1.2f, 0.3f}, {}}, {{0.9f, 0.45f}, {}}};
}

/// Adds one mixed piece at `position` (a box centred there, an outline standing on it).
Rigidbody2D* AddPiece(Scene& scene, const Piece& p, const std::string& name, Vec2 position) {
    Node* n = scene.CreateNode(name);
    n->SetPosition({position.x, position.y, 0});
    if (p.outline.empty())
        n->AddComponent<BoxCollider2D>()->SetSize(p.size);
    else
        n->AddComponent<PolygonCollider2D>()->SetPoints(p.outline);
    return n->AddComponent<Rigidbody2D>();
}

/// Stacks `count` blocks centred on the ground, each placed a hair above the one below.
std::vector<Rigidbody2D*> BuildTower(Scene& scene, int count, float& top) {
    const auto pieces = MixedPieces();
    std::vector<Rigidbody2D*> blocks;
    top = 0;
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i % pieces.size()];
        const float y = top + 0.02f + (p.outline.empty() ? p.size.y * 0.5f : 0);
        blocks.push_back(AddPiece(scene, p, "Block" + std::to_string(i), {0, y}));
        top += p.size.y + 0.02f;
    }
    return blocks;
}

bool AllAsleep(const std::vector<Rigidbody2D*>& blocks) {
    return std::all_of(blocks.begin(), blocks.end(), [](auto* b) { return b->IsSleeping(); });
}

TEST(TowerTest, FortyMixedBlocksComeToRestAndStandStillForThirtySeconds) {
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    AddGround(scene);
    float top = 0;
    auto blocks = BuildTower(scene, 40, top);
    ASSERT_TRUE(h.StepUntil([&] { return AllAsleep(blocks); }, 10 * 60)) << "the tower never came to rest";
    std::vector<Vec2> start;
    for (auto* b : blocks) start.push_back(b->Position());
    h.StepFrames(30 * 60);
    float creep = 0;
    for (size_t i = 0; i < blocks.size(); ++i) creep = std::max(creep, Distance(blocks[i]->Position(), start[i]));
    EXPECT_LT(creep, 0.01f) << "a block crept";
    EXPECT_GT(blocks.back()->Position().y, top - 1.0f) << "the tower is not standing";
}

TEST(TowerTest, APushedTowerFalls) {
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    AddGround(scene);
    float top = 0;
    auto blocks = BuildTower(scene, 20, top);
    ASSERT_TRUE(h.StepUntil([&] { return AllAsleep(blocks); }, 10 * 60));
    const float standing = blocks.back()->Position().y;
    // A shove that tips the whole tower over its base, as a hand would: each block sideways in
    // proportion to its height. Sleeping must not hold it up.
    for (auto* b : blocks) b->SetVelocity({2.0f * b->Position().y / top, 0});
    h.StepFrames(6 * 60);
    EXPECT_LT(blocks.back()->Position().y, standing * 0.5f) << "the tower did not come down";
}

// A heap far beyond any tower runs fewer sub-steps (the step's cost stays bounded), and
// still only settles: nothing is thrown out of its bin or through the ground.
TEST(HeapTest, ThreeHundredBlocksRunFewerSubStepsAndSettleInTheirBin) {
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    AddGround(scene);
    constexpr float kHalfWidth = 5.4f;
    for (float side : {-1.0f, 1.0f}) {
        Node* wall = scene.CreateNode("Wall");
        wall->SetPosition({side * (kHalfWidth + 0.5f), 40, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({1, 80});
    }
    const auto pieces = MixedPieces();
    std::vector<Rigidbody2D*> heap;
    int fewest = world.SubSteps();
    for (int row = 0; row < 30; ++row) {
        for (int i = 0; i < 10; ++i)
            heap.push_back(AddPiece(scene, pieces[(row + i) % pieces.size()], "Piece",
                                    {-4.5f + static_cast<float>(i), 30.0f + static_cast<float>(row % 2)}));
        for (int f = 0; f < 30; ++f) {
            h.StepFrames(1);
            fewest = std::min(fewest, world.LastSubSteps());
        }
    }
    h.StepFrames(15 * 60);
    EXPECT_LT(fewest, world.SubSteps()) << "the heap ran every sub-step";
    for (auto* b : heap) {
        // A box's centre or an outline's foot, which may touch a wall or the ground (skin).
        const Vec2 p = b->Position();
        ASSERT_TRUE(std::fabs(p.x) < kHalfWidth + 0.1f && p.y > -0.1f) << "a piece left the bin at " << p.x << ", " << p.y;
        EXPECT_LT(b->Velocity().Length(), 0.5f) << "a piece is still moving";
    }
}

struct DropCase {
    const char* name;
    Vec2 size;       ///< of the falling block
    float height;    ///< released this far above what it lands on
    float speed;     ///< extra downward speed at release
    bool bullet;
    bool ontoTower;  ///< lands on a column of bricks instead of the bare ground
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class TunnellingTest : public ::testing::TestWithParam<DropCase> {};

// Whatever lands stays on top of what it hit: thin ground, or a column's top brick.
TEST_P(TunnellingTest, FallingBlockStaysOnTop) {
    const DropCase& c = GetParam();
    TestHarness h;
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    Node* ground = scene.CreateNode("Ground");
    ground->SetPosition({0, -0.05f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 0.1f});  // 10 cm thick
    float top = 0;
    std::vector<Rigidbody2D*> column;
    if (c.ontoTower) {
        for (int i = 0; i < 10; ++i) column.push_back(AddBox(scene, "Brick" + std::to_string(i), {0, 0.26f + 0.52f * i}, kBrick));
        h.StepFrames(120);
        top = TopOf(column, kBrick.y * 0.5f);
    }
    Rigidbody2D* block = AddBox(scene, "Falling", {0, top + c.height}, c.size);
    block->SetBullet(c.bullet);
    if (c.bullet) block->SetMass(0.01f);  // a chip, not a cannon ball
    block->SetVelocity({0, -c.speed});
    h.StepFrames(4 * 60);
    EXPECT_GT(block->Position().y, top) << "it went through";
    EXPECT_LT(block->Position().y, top + c.size.y) << "it is not resting on top";
}

INSTANTIATE_TEST_SUITE_P(
    DropSpeeds, TunnellingTest,
    ::testing::Values(DropCase{"BrickFromHighOntoGround", kBrick, 30, 0, false, false},
                      DropCase{"PlankFromHighOntoGround", {1.0f, 0.1f}, 30, 0, false, false},
                      DropCase{"BrickThrownAtGround", kBrick, 5, 60, false, false},
                      DropCase{"BrickFromHighOntoTower", kBrick, 30, 0, false, true},
                      DropCase{"PlankFromHighOntoTower", {1.0f, 0.1f}, 30, 0, false, true},
                      DropCase{"BulletChipOntoTower", {0.1f, 0.1f}, 5.37f, 300, true, true},
                      // Half a unit a sub-step: only continuous collision catches it.
                      DropCase{"PlankThrownHardAtGround", {1.0f, 0.1f}, 5.37f, 200, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
