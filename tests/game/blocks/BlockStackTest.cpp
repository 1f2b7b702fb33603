// How the common blocks stack under the game's physics (fixed step 0.02 s, the platform's
// sub-steps), at the block scale of a 1080 x 1920 screen: a careful tower of 40 mixed blocks
// stands still, the same tower built leaning falls, blocks hold on gentle slopes and hardly bounce.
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
