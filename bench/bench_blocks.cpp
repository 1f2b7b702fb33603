// One physics step of a pile of 300 common blocks from their templates (at the block scale of
// a 1080 x 1920 screen) in a bin as wide as the field: the pile left to rest, and the same
// pile with sleeping off, every body and contact in the solver each step (the worst case).
// A pile this deep seldom sleeps as a whole (one creeping block keeps its island awake), so
// the first case is mostly awake too. Counters: awake bodies, contacts, and the sub-steps the
// last step ran (a pile this size is beyond the solver budget: one).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PlatformComponents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace qv {
namespace {

constexpr float kStep = 0.02f;
constexpr float kGameScale = 0.96f;  // m_Scale on a 1080 x 1920 screen

std::vector<std::string> BlockNames() {
    std::string text;
    std::vector<std::string> names;
    if (!ReadTextFile(QUORVEL_BLOCK_CATALOGUE, text)) return names;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("blocks"))
        for (const auto& b : doc["blocks"]) names.push_back(b.value("name", ""));
    return names;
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
        if (auto t = LoadTemplateFile(std::string(QUORVEL_GEN_DIR) + "/packages/blocks/" + name + ".json"))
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

}  // namespace
}  // namespace qv
