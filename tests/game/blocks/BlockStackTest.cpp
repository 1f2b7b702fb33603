// How the common blocks stack under the game's physics (fixed step 0.02 s, the platform's
// sub-steps), at the block scale of a 1080 x 1920 screen: a careful tower of 40 mixed blocks
// stands still, the same tower built leaning falls, blocks hold on gentle slopes, a block past
// an edge tips off, released blocks land on top of what is below and hardly bounce.
#include <algorithm>
#include <cmath>
#include <map>

#include "BlockTestKit.h"
#include "harness/TestHarness.h"
#include "platform/physics/PhysicsTestKit.h"

namespace qv::test {
namespace {

/// Two centimetres of tower at game scale (one metre is one template unit, kGameScale world units).
constexpr float kStill = 0.02f * kGameScale;
constexpr int kStepsPerSecond = 50;

class BlockWorld {
public:
    BlockWorld() : m_scene(m_harness.GetScene()) {
        PhysicsWorld::Of(m_scene);
        AddGround(m_scene);
    }
    Scene& GetScene() { return m_scene; }

    /// A block from its template, centred at `center` (world units), at game scale.
    Rigidbody2D* Place(const std::string& name, Vec2 center, float degrees = 0) {
        auto& original = m_templates[name];
        if (!original) original = LoadBlockTemplate(name);
        EXPECT_TRUE(original) << name;
        if (!original) return nullptr;
        Node* block = m_scene.Instantiate(*original, {center.x, center.y, 0}, degrees);
        block->SetLocalScale({kGameScale, kGameScale, 1});
        return block->GetComponent<Rigidbody2D>();
    }
    void Run(float seconds) { StepWorld(m_scene, static_cast<int>(seconds * kStepsPerSecond)); }

private:
    TestHarness m_harness;
    Scene& m_scene;
    std::map<std::string, std::unique_ptr<Node>> m_templates;
};

/// One storey: blocks side by side, each at an x offset (template units) from the tower's axis.
struct Storey {
    std::vector<std::pair<const char*, float>> blocks;
};

/// A building a child might make: a foundation, four floors of pillars, planks, bricks, an arch
/// and a cube, and a little tower with a roof on top. 40 blocks.
std::vector<Storey> CarefulTower() {
    std::vector<Storey> storeys{{{{"square2", 0}}}, {{{"beam", 0}}}};
    for (int floor = 0; floor < 4; ++floor) {
        storeys.push_back({{{"pillar_short", -0.75f}, {"pillar_short", 0.75f}}});
        storeys.push_back({{{"plank_long", 0}}});
        storeys.push_back({{{"brick", -0.505f}, {"brick", 0.505f}}});
        storeys.push_back({{{"arch", 0}}});
        storeys.push_back({{{"square15", 0}}});
        storeys.push_back({{{"plank_short", 0}}});
    }
    for (const char* top : {"trapezoid", "square1", "brick", "column", "square1", "roof"}) storeys.push_back({{{top, 0}}});
    return storeys;
}

/// Builds the storeys bottom up, each a hair above the one below, the n-th storey shifted
/// sideways by n * `lean` template units.
std::vector<Rigidbody2D*> Build(BlockWorld& world, const std::vector<Storey>& storeys, float lean) {
    std::vector<Rigidbody2D*> bodies;
    float floor = 0;
    for (size_t n = 0; n < storeys.size(); ++n) {
        float tallest = 0;
        for (auto [name, x] : storeys[n].blocks) {
            const CatalogueBlock* b = FindBlock(name);
            EXPECT_TRUE(b) << name;
            if (!b) continue;
            const float h = b->size.y * kGameScale;
            tallest = std::max(tallest, h);
            bodies.push_back(world.Place(name, {(x + lean * static_cast<float>(n)) * kGameScale, floor + 0.005f + h / 2}));
        }
        floor += tallest + 0.005f;
    }
    return bodies;
}

std::vector<Vec2> Positions(const std::vector<Rigidbody2D*>& bodies) {
    std::vector<Vec2> out;
    for (auto* b : bodies) out.push_back(b->Position());
    return out;
}

float WorstMove(const std::vector<Rigidbody2D*>& bodies, const std::vector<Vec2>& before) {
    float worst = 0;
    for (size_t i = 0; i < bodies.size(); ++i) worst = std::max(worst, Distance(bodies[i]->Position(), before[i]));
    return worst;
}

TEST(BlockStackTest, CarefulTowerOfFortyStandsStillForTenSeconds) {
    BlockWorld world;
    const auto bodies = Build(world, CarefulTower(), 0);
    ASSERT_EQ(bodies.size(), 40u);
    world.Run(1);  // contacts settle into the solver's resting overlap
    const auto settled = Positions(bodies);
    world.Run(10);
    EXPECT_LT(WorstMove(bodies, settled), kStill) << "a block of the tower moved";
    float worstTurn = 0;
    for (auto* b : bodies) worstTurn = std::max(worstTurn, std::fabs(std::remainder(b->Rotation(), 360.0f)));
    EXPECT_LT(worstTurn, 1.0f) << "a block of the tower tilted (degrees)";
}

struct BuildCase {
    const char* name;
    float offset;  ///< template units each block lies off its place, in a fixed irregular pattern
    float drop;    ///< > 0: each storey released this far (template units) above the last and left to land
    friend void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }
};

class TowerBuildTest : public ::testing::TestWithParam<BuildCase> {};

// The careful tower as a child builds it: blocks a little off their places, or each storey let
// go above the last as the game releases blocks. It stands just as still.
TEST_P(TowerBuildTest, StandsStillForTenSeconds) {
    const BuildCase& c = GetParam();
    BlockWorld world;
    auto storeys = CarefulTower();
    int n = 0;
    for (auto& storey : storeys)
        for (auto& block : storey.blocks) block.second += c.offset * std::sin(2.3f * static_cast<float>(++n));
    std::vector<Rigidbody2D*> bodies;
    if (c.drop > 0) {
        float floor = 0;
        for (const auto& storey : storeys) {
            float tallest = 0;
            for (auto [name, x] : storey.blocks) {
                const float h = FindBlock(name)->size.y * kGameScale;
                tallest = std::max(tallest, h);
                bodies.push_back(world.Place(name, {x * kGameScale, floor + c.drop * kGameScale + h / 2}));
            }
            world.Run(1);
            floor += tallest;
        }
    } else {
        bodies = Build(world, storeys, 0);
    }
    ASSERT_EQ(bodies.size(), 40u);
    world.Run(1);
    const auto settled = Positions(bodies);
    world.Run(10);
    EXPECT_LT(WorstMove(bodies, settled), kStill) << "a block of the tower moved";
}

INSTANTIATE_TEST_SUITE_P(Builds, TowerBuildTest,
                         ::testing::Values(BuildCase{"FiveCentimetresOff", 0.05f, 0}, BuildCase{"DroppedStoreyByStorey", 0, 0.1f},
                                           BuildCase{"OffAndDropped", 0.03f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockStackTest, LeaningTowerFalls) {
    BlockWorld world;
    const auto bodies = Build(world, CarefulTower(), 0.12f);
    const auto start = Positions(bodies);
    world.Run(10);
    int fallen = 0;
    for (size_t i = 0; i < bodies.size(); ++i) fallen += start[i].y - bodies[i]->Position().y > 1.0f;
    EXPECT_GE(fallen, 10) << "blocks that came down by more than a unit";
}

struct SlopeCase {
    const char* name;
    float degrees;
    bool holds;
    friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
};

class BlockSlopeTest : public ::testing::TestWithParam<SlopeCase> {};

// A cube resting on a plank that lies on a slope: it stays on gentle slopes and slides off steep ones.
TEST_P(BlockSlopeTest, CubeOnATiltedPlank) {
    BlockWorld world;
    const float a = GetParam().degrees * static_cast<float>(M_PI) / 180.0f;
    auto* plank = world.Place("beam", {0, 3}, GetParam().degrees);
    plank->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    // The cube's centre half a side (plus a hair) above the plank's top face, along its normal.
    const float off = (0.25f + 0.5f + 0.005f) * kGameScale;
    auto* cube = world.Place("square1", {-std::sin(a) * off, 3 + std::cos(a) * off}, GetParam().degrees);
    world.Run(0.5f);
    const Vec2 start = cube->Position();
    world.Run(5);
    const float moved = Distance(cube->Position(), start);
    if (GetParam().holds)
        EXPECT_LT(moved, kStill);
    else
        EXPECT_GT(moved, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, BlockSlopeTest,
                         ::testing::Values(SlopeCase{"Flat", 0, true}, SlopeCase{"TenDegrees", 10, true},
                                           SlopeCase{"TwentyFiveDegrees", 25, true},
                                           SlopeCase{"FiftyDegrees", 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OverhangCase {
    const char* name;
    float overhang;  ///< template units the cube's centre lies past the column's edge (< 0: inside)
    bool falls;
    friend void PrintTo(const OverhangCase& c, std::ostream* os) { *os << c.name; }
};

class BlockOverhangTest : public ::testing::TestWithParam<OverhangCase> {};

// A cube set down on top of a column near its edge: past the edge it tips off (however slowly
// it starts), well inside it stays.
TEST_P(BlockOverhangTest, CubeNearAColumnsEdge) {
    BlockWorld world;
    const CatalogueBlock* column = FindBlock("column");
    const CatalogueBlock* cube = FindBlock("square1");
    ASSERT_TRUE(column && cube);
    const float top = column->size.y * kGameScale + 0.005f;
    world.Place("column", {0, top / 2});
    const float x = (column->size.x / 2 + GetParam().overhang) * kGameScale;
    auto* placed = world.Place("square1", {x, top + 0.005f + cube->size.y * kGameScale / 2});
    world.Run(0.5f);
    const Vec2 start = placed->Position();
    world.Run(10);
    if (GetParam().falls)
        EXPECT_LT(placed->Position().y, start.y - 0.5f * kGameScale) << "it stayed on the column";
    else
        EXPECT_LT(Distance(placed->Position(), start), kStill) << "it moved";
}

INSTANTIATE_TEST_SUITE_P(Overhangs, BlockOverhangTest,
                         ::testing::Values(OverhangCase{"QuarterPast", 0.25f, true}, OverhangCase{"ACentimetrePast", 0.01f, true},
                                           OverhangCase{"ThreeCentimetresInside", -0.03f, false},
                                           OverhangCase{"QuarterInside", -0.25f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    const char* name;
    const char* block;
    float height;   ///< template units above what it lands on
    bool ontoTower;  ///< onto the lower storeys of the careful tower, else the ground
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class BlockDropTest : public ::testing::TestWithParam<DropCase> {};

// A block released high above lands on what is below it and stays on top: it never passes
// through a block or the ground.
TEST_P(BlockDropTest, ReleasedBlockLandsOnTop) {
    const DropCase& c = GetParam();
    BlockWorld world;
    float top = 0;
    if (c.ontoTower) {
        auto storeys = CarefulTower();
        storeys.resize(8);  // up to the first short plank: a flat top
        const auto tower = Build(world, storeys, 0);
        world.Run(1);
        for (auto* b : tower) top = std::max(top, b->Position().y);
        top += FindBlock("plank_short")->size.y * kGameScale / 2;
    }
    const CatalogueBlock* b = FindBlock(c.block);
    ASSERT_TRUE(b);
    const float half = b->size.y * kGameScale / 2;
    auto* dropped = world.Place(c.block, {0, top + c.height * kGameScale + half});
    world.Run(5);
    EXPECT_GT(dropped->Position().y, top) << "it went through";
    EXPECT_LT(dropped->Position().y, top + 2 * half + 0.02f) << "it is not lying on top";
}

INSTANTIATE_TEST_SUITE_P(Drops, BlockDropTest,
                         ::testing::Values(DropCase{"PlankFromTheScreenTopOntoTheGround", "plank_short", 19, false},
                                           DropCase{"SmallCubeFromTheScreenTopOntoTheGround", "square_small", 19, false},
                                           DropCase{"PlankOntoTheTower", "plank_short", 12, true},
                                           DropCase{"SmallCubeOntoTheTower", "square_small", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockStackTest, DroppedCubeHardlyBounces) {
    BlockWorld world;
    auto* cube = world.Place("square1", {0, 1 * kGameScale + 0.5f * kGameScale});
    float lowest = 1e9f, highestAfter = -1e9f;
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) {
        StepWorld(world.GetScene(), 1);
        const float y = cube->Position().y;
        if (y < lowest) lowest = y, highestAfter = y;
        highestAfter = std::max(highestAfter, y);
    }
    EXPECT_LT(highestAfter - lowest, 0.02f * kGameScale) << "rebound after a one-metre drop";
}

}  // namespace
}  // namespace qv::test
