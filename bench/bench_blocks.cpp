// One physics step of a pile of 300 common blocks from their templates (at the block scale of
// a 1080 x 1920 screen) in a bin as wide as the field: the pile left to rest, and the same
// pile with sleeping off, every body and contact in the solver each step (the worst case).
// A pile this deep seldom sleeps as a whole (one creeping block keeps its island awake), so
// the first case is mostly awake too. Counters: awake bodies, contacts, and the sub-steps the
// last step ran (a pile this size is beyond the solver budget: one).
//
// Then the scene layer's cost: towers of 60, 120 and 240 blocks from the templates (touch areas
// included, each with a handler of trigger enters and exits as the field gives them), awake
// (sleeping off) and asleep, one fixed step of PhysicsWorld (sync, sub-steps, trigger pass,
// write-back, dispatch with its stays) against a plain Box2D copy with the same bodies, the
// touch areas as sensors and the same sub-steps (ReferenceWorld), stepped alternately in one
// run. Counters: ours_us, plain_us, ratio = ours / plain (target at most 1.15), sub-steps of
// each, trigger overlaps of each.
#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PlatformComponents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ReferenceWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace qv {
namespace {

constexpr float kStep = 0.02f;
constexpr float kGameScale = 0.96f;  // m_Scale on a 1080 x 1920 screen

/// The catalogue's blocks: name and height of the outline (template units).
std::vector<std::pair<std::string, float>> Catalogue() {
    std::string text;
    std::vector<std::pair<std::string, float>> blocks;
    if (!ReadTextFile(QUORVEL_BLOCK_CATALOGUE, text)) return blocks;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("blocks")) return blocks;
    for (const auto& b : doc["blocks"]) {
        float low = 0, high = 0;
        for (const auto& p : b.value("outline", nlohmann::json::array())) {
            low = std::min(low, p[1].get<float>());
            high = std::max(high, p[1].get<float>());
        }
        blocks.emplace_back(b.value("name", ""), high - low);
    }
    return blocks;
}

std::vector<std::string> BlockNames() {
    std::vector<std::string> names;
    for (const auto& [name, height] : Catalogue()) names.push_back(name);
    return names;
}

std::unique_ptr<Node> LoadBlockTemplate(const std::string& name) {
    return LoadTemplateFile(std::string(QUORVEL_GEN_DIR) + "/packages/blocks/" + name + ".json");
}

struct Pile {
    Scene scene;
    std::vector<std::unique_ptr<Node>> templates;
    std::vector<Rigidbody2D*> bodies;
};

void AddStatic(Scene& scene, Vec2 centre, Vec2 size) {
    Node* n = scene.CreateNode("Static");
    n->SetPosition({centre.x, centre.y, 0});
    n->AddComponent<BoxCollider2D>()->SetSize(size);
}

/// 300 blocks dropped at random into a bin 10.8 units wide (the field between its walls),
/// left to come to rest.
std::unique_ptr<Pile> SettledPile() {
    RegisterPlatformComponents();
    auto pile = std::make_unique<Pile>();
    Scene& scene = pile->scene;
    scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    AddStatic(scene, {0, -0.5f}, {40, 1});
    AddStatic(scene, {-5.9f, 40}, {1, 80});
    AddStatic(scene, {5.9f, 40}, {1, 80});
    for (const auto& name : BlockNames())
        if (auto t = LoadBlockTemplate(name))
            pile->templates.push_back(std::move(t));
    if (pile->templates.empty()) return pile;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-4.0f, 4.0f), turn(0, 360);
    for (int i = 0; i < 300; ++i) {
        const Node& original = *pile->templates[static_cast<size_t>(i) % pile->templates.size()];
        Node* block = scene.Instantiate(original, {x(rng), 1.5f + 0.5f * static_cast<float>(i), 0}, turn(rng));
        block->SetLocalScale({kGameScale, kGameScale, 1});
        pile->bodies.push_back(block->GetComponent<Rigidbody2D>());
        if (i % 10 == 9)  // a few at a time, so they do not all land at once
            for (int s = 0; s < 10; ++s) {
                world.StepPhysics(kStep);
                world.DispatchPhysicsEvents();
            }
    }
    for (int i = 0; i < 1500 && (i < 10 || world.AwakeBodyCount() > 0); ++i) {
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
    }
    return pile;
}

Pile& SharedPile() {
    static std::unique_ptr<Pile> pile = SettledPile();
    return *pile;
}

void StepPile(benchmark::State& state, bool sleeping) {
    Pile& pile = SharedPile();
    pile.scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(pile.scene);
    world.SetAllowSleeping(sleeping);
    if (!sleeping)
        for (auto* b : pile.bodies) b->WakeUp();
    for (int i = 0; i < 5; ++i) {
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
    }
    for (auto _ : state) {
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
    }
    state.counters["blocks"] = static_cast<double>(pile.bodies.size());
    state.counters["awake"] = world.AwakeBodyCount();
    state.counters["contacts"] = world.ContactCount();
    state.counters["substeps"] = world.LastSubSteps();
    world.SetAllowSleeping(true);
}

void BM_BlockPileAtRest(benchmark::State& state) { StepPile(state, true); }
BENCHMARK(BM_BlockPileAtRest)->Unit(benchmark::kMicrosecond);

void BM_BlockPileAwake(benchmark::State& state) { StepPile(state, false); }
BENCHMARK(BM_BlockPileAwake)->Unit(benchmark::kMillisecond);


// ---- the scene layer against plain Box2D ------------------------------------------------------

/// What the field puts on a touch area: a handler of trigger enters and exits (stays reach it too).
class TouchAreaHandler : public Component, public ITriggerHandler2D {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++changes; }
    void OnTriggerExit2D(Collider2D&) override { ++changes; }
    int changes = 0;
};

/// One tower of ten, bottom to top, as a child stacks them: wide and flat below, a roof on top.
const char* const kTowerRecipe[] = {"square2", "square15", "arch", "plank_short", "square1",
                                    "brick", "trapezoid", "square1", "pillar_short", "roof"};
constexpr int kTowerHeight = 10;

struct Towers {
    Scene scene;
    std::vector<std::unique_ptr<Node>> templates;
    std::vector<Rigidbody2D*> bodies;
};

/// `count` blocks in towers of ten, 3.5 units apart, left to come to rest (or 30 s).
std::unique_ptr<Towers> SettledTowers(int count) {
    RegisterPlatformComponents();
    auto towers = std::make_unique<Towers>();
    Scene& scene = towers->scene;
    scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    AddStatic(scene, {0, -0.5f}, {400, 1});
    std::map<std::string, std::pair<const Node*, float>> recipe;
    for (const auto& [name, height] : Catalogue())
        if (std::find(std::begin(kTowerRecipe), std::end(kTowerRecipe), name) != std::end(kTowerRecipe))
            if (auto t = LoadBlockTemplate(name)) {
                recipe[name] = {t.get(), height * kGameScale};
                towers->templates.push_back(std::move(t));
            }
    for (const char* name : kTowerRecipe)
        if (!recipe.count(name)) return towers;
    const int columns = (count + kTowerHeight - 1) / kTowerHeight;
    for (int c = 0; c < columns; ++c) {
        const float x = (static_cast<float>(c) - 0.5f * static_cast<float>(columns)) * 3.5f;
        float top = 0;
        for (int i = 0; i < kTowerHeight && c * kTowerHeight + i < count; ++i) {
            const auto& [original, height] = recipe[kTowerRecipe[i]];
            Node* block = scene.Instantiate(*original, {x, top + 0.5f * height + 0.01f, 0}, 0);
            block->SetLocalScale({kGameScale, kGameScale, 1});
            if (Node* finger = block->Find("Move/Finger")) finger->AddComponent<TouchAreaHandler>();
            towers->bodies.push_back(block->GetComponent<Rigidbody2D>());
            top += height + 0.01f;
        }
    }
    for (int i = 0; i < 1500 && (i < 10 || world.AwakeBodyCount() > 0); ++i) {
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
    }
    return towers;
}

Towers& SharedTowers(int count) {
    static auto* built = new std::map<int, std::unique_ptr<Towers>>;  // settling is slow: once per size; kept to the end
    auto& towers = (*built)[count];
    if (!towers) towers = SettledTowers(count);
    return *towers;
}

void TowersAgainstPlain(benchmark::State& state, bool awake) {
    Towers& towers = SharedTowers(static_cast<int>(state.range(0)));
    if (towers.bodies.empty()) {
        state.SkipWithError("no block templates (build qv_blocks_data)");
        return;
    }
    towers.scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(towers.scene);
    // Both worlds step awake first, so both have made their contacts, sensor overlaps included.
    world.SetAllowSleeping(false);
    for (auto* b : towers.bodies) b->WakeUp();
    ReferenceWorld plain(world);
    auto stepBoth = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.StepPhysics(kStep);
            world.DispatchPhysicsEvents();
            plain.Step(kStep);
        }
    };
    stepBoth(5);
    if (!awake) {
        world.SetAllowSleeping(true);
        plain.SetAllowSleeping(true);
        for (auto* b : towers.bodies) b->Sleep();
        plain.SleepAll();
        stepBoth(5);
    }
    const bench::SideBySideTimes times = bench::TimeSideBySide(
        state,
        [&] {
            world.StepPhysics(kStep);
            world.DispatchPhysicsEvents();
        },
        [&] { plain.Step(kStep); });
    state.counters["ours_us"] = times.OursMicros();
    state.counters["plain_us"] = times.ReferenceMicros();
    state.counters["ratio"] = times.Ratio();
    state.counters["awake"] = world.AwakeBodyCount();
    state.counters["plain_awake"] = plain.AwakeBodyCount();
    state.counters["substeps"] = world.LastSubSteps();
    state.counters["plain_substeps"] = plain.LastSubSteps();
    state.counters["triggers"] = world.TriggerPairCount();
    state.counters["plain_sensors"] = plain.SensorOverlapCount();
    world.SetAllowSleeping(true);
}

void BM_TowersAwakeAgainstPlain(benchmark::State& state) { TowersAgainstPlain(state, true); }
BENCHMARK(BM_TowersAwakeAgainstPlain)->Arg(60)->Arg(120)->Arg(240)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TowersAsleepAgainstPlain(benchmark::State& state) { TowersAgainstPlain(state, false); }
BENCHMARK(BM_TowersAsleepAgainstPlain)->Arg(60)->Arg(120)->Arg(240)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
