// Every reference build, placed block by block in a headless field at the game's scale the way
// a patient child would (each block set down where the build has it, a second apart), stands
// still, reaches its level's target height and covers its outline: at least 95 % of the
// figure's cells and none of the ring around it.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "../blocks/BlockTestKit.h"
#include "LevelTestKit.h"
#include "game/GameComponents.h"
#include "game/SolidGround.h"
#include "game/levels/Area.h"
#include "harness/TestHarness.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

constexpr int kFramesPerSecond = 60;
/// The probe stops 5 cm of world above what it touches; the game takes that off.
constexpr float kProbeAllowance = 0.05f;

struct Placed {
    Node* root = nullptr;
    const CatalogueBlock* shape = nullptr;
};

class ReferenceBuildTest : public ::testing::TestWithParam<ReferenceBuild> {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        scene = &harness.GetScene();
        PhysicsWorld::Of(*scene);
        AddSolidGround(*scene);
        surface = scene->CreateNode("Level");
    }

    /// One metre of tower height in world units: m_MinUnit x m_Scale.
    float Metre() const { return 1.5f / GetParam().scale * kGameScale; }

    Node* Template(const std::string& name) {
        auto& slot = templates[name];
        if (!slot) slot = LoadTemplateFile(TemplatePath(name).string());
        return slot.get();
    }

    /// Sets the block down as a dropped block lies in the field: tagged "Block", the copy
    /// hidden, at the screen's scale.
    Placed Place(const ReferenceBlock& b) {
        Node* original = Template(b.block);
        if (!original) return {};
        const Vec3 at{b.at.x * kGameScale, b.at.y * kGameScale + 0.005f, 0};
        Node* root = scene->Instantiate(*original, at, b.rotation);
        root->SetLocalScale({kGameScale, kGameScale, kGameScale});
        root->SetTag("Block");
        if (Node* copy = root->Find("Move")) copy->SetActive(false);
        return {root, FindBlock(b.block)};
    }

    /// Highest point of the blocks' outlines where they lie now, in world units.
    static float Top(const std::vector<Placed>& blocks) {
        float top = 0;
        for (const Placed& p : blocks) {
            const float a = p.root->Rotation() * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
            for (Vec2 v : p.shape->outline) top = std::max(top, p.root->Position().y + (v.x * s + v.y * c) * kGameScale);
        }
        return top;
    }

    TestHarness harness;
    Scene* scene = nullptr;
    Node* surface = nullptr;
    std::map<std::string, std::unique_ptr<Node>> templates;
};

TEST_P(ReferenceBuildTest, StandsStillReachesItsHeightAndCoversItsOutline) {
    const ReferenceBuild& build = GetParam();
    auto outline = LoadTemplateFile((LevelGenDir() / "packages" / "Level" / build.id / ("line_" + build.id + ".json")).string());
    ASSERT_TRUE(outline) << "no outline for " << build.id;
    Node* line = scene->Instantiate(*outline, {0, 0, 2}, 0, surface);
    line->SetLocalScale({kGameScale, kGameScale, kGameScale});

    std::vector<Placed> blocks;
    for (const ReferenceBlock& b : build.blocks) {
        const Placed p = Place(b);
        ASSERT_TRUE(p.root && p.shape) << "no template " << b.block;
        blocks.push_back(p);
        harness.StepFrames(kFramesPerSecond);
    }
    harness.StepFrames(2 * kFramesPerSecond);

    std::vector<Vec2> rest;
    for (const Placed& p : blocks) rest.push_back({p.root->Position().x, p.root->Position().y});
    harness.StepFrames(10 * kFramesPerSecond);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Vec2 now{blocks[i].root->Position().x, blocks[i].root->Position().y};
        EXPECT_LT((now - rest[i]).Length(), 0.02f * Metre())
            << "block " << i + 1 << " (" << build.blocks[i].block << ") moved more than 2 cm in 10 s";
        const Vec2 planned{build.blocks[i].at.x * kGameScale, build.blocks[i].at.y * kGameScale};
        EXPECT_LT((now - planned).Length(), 0.25f * kGameScale) << "block " << i + 1 << " did not stay where the build has it";
    }

    // The height as the game shows it: truncated to centimetres, reached at 98 % of the target.
    const float shown = std::floor((Top(blocks) - kProbeAllowance) / Metre() * 100) / 100;
    EXPECT_GE(shown, build.height * 0.98f) << "the build stands " << shown << " m, the level asks " << build.height << " m";

    int valid = 0, right = 0;
    for (Area* cell : line->GetComponentsInChildren<Area>()) {
        valid += cell->valid;
        right += cell->valid && cell->block;
        if (!cell->valid && cell->block) ADD_FAILURE() << "covered outside the figure: " << cell->GetNode()->Name();
    }
    ASSERT_GT(valid, 0);
    EXPECT_GE(right, std::ceil(0.95 * valid)) << right << " of " << valid << " figure cells covered";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ReferenceBuildTest, ::testing::ValuesIn(ReferenceBuilds()),
                         [](const auto& info) { return info.param.id; });

}  // namespace
}  // namespace qv::test
