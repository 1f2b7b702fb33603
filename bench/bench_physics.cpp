// Physics costs: one fixed step of PhysicsWorld (sync, sub-steps, write-back, event dispatch)
// on settled towers and a pile of mixed blocks, against a plain Box2D world holding the same
// bodies and stepped the same way, in the same run. Counters: wrapper_us and plain_us per step,
// ratio = wrapper / plain (target at most 1.15), awake bodies.
#include <benchmark/benchmark.h>

#include "SideBySide.h"

#include <map>
#include <random>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/ReferenceWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace qv {
namespace {

constexpr float kStep = 0.02f;

/// Adds a block of one of six kinds with its node at `at` (a box's centre, a polygon's base).
Rigidbody2D* AddBlock(Scene& scene, Node* parent, Vec2 at, int kind, float angle) {
    static const Vec2 boxes[] = {{1.0f, 0.5f}, {1.5f, 0.5f}, {0.8f, 0.8f}, {1.2f, 0.3f}};
    Node* n = scene.CreateNode("Block", parent);
    n->SetLayer(9);
    n->SetPosition({at.x, at.y, 0});
    n->SetRotation(angle);
    if (kind < 4) {
        n->AddComponent<BoxCollider2D>()->SetSize(boxes[kind]);
    } else if (kind == 4) {
        n->AddComponent<PolygonCollider2D>()->SetPoints({{-0.6f, 0}, {0.6f, 0}, {0.4f, 0.5f}, {-0.4f, 0.5f}});
    } else {
        n->AddComponent<PolygonCollider2D>()->SetPoints(
            {{-0.6f, 0}, {0.6f, 0}, {0.6f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, 0.6f}, {-0.6f, 0.6f}});
    }
    return n->AddComponent<Rigidbody2D>();
}

/// Height of a block kind standing upright; a box's node sits at its centre.
float HeightOf(int kind) {
    static const float heights[] = {0.5f, 0.5f, 0.8f, 0.3f, 0.5f, 0.6f};
    return heights[kind];
}

struct Placed {
    int kind;
    Vec2 at;
    float angle;
};

struct Layout {
    std::vector<std::pair<Vec2, Vec2>> statics;  ///< centre, size
    std::vector<Placed> blocks;
};

/// Columns of 20 mixed blocks side by side, as a field's pool holds them.
Layout Towers(int count) {
    Layout l;
    l.statics.push_back({{0, -0.5f}, {200, 1}});
    const int columns = (count + 19) / 20;
    for (int c = 0; c < columns; ++c) {
        float y = 0.02f;
        for (int i = 0; i < 20 && c * 20 + i < count; ++i) {
            const int kind = (c + i) % 6;
            const float x = (static_cast<float>(c) - columns * 0.5f) * 2.5f;
            l.blocks.push_back({kind, {x, kind < 4 ? y + HeightOf(kind) * 0.5f : y}, 0});
            y += HeightOf(kind) + 0.02f;
        }
    }
    return l;
}

/// Blocks dropped at random into a bin 16 units wide.
Layout Pile(int count) {
    Layout l;
    l.statics = {{{0, -0.5f}, {40, 1}}, {{-8.5f, 20}, {1, 40}}, {{8.5f, 20}, {1, 40}}};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-6.5f, 6.5f), turn(0, 360);
    for (int i = 0; i < count; ++i) l.blocks.push_back({i % 6, {x(rng), 1.0f + 0.4f * i}, turn(rng)});
    return l;
}

std::vector<Rigidbody2D*> Build(Scene& scene, const Layout& l) {
    Node* pool = scene.CreateNode("Pools");
    for (auto& [centre, size] : l.statics) {
        Node* n = scene.CreateNode("Static", pool);
        n->SetPosition({centre.x, centre.y, 0});
        n->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    std::vector<Rigidbody2D*> bodies;
    for (const Placed& b : l.blocks) bodies.push_back(AddBlock(scene, pool, b.at, b.kind, b.angle));
    return bodies;
}

/// Lets the layout fall and settle (until every body sleeps, or `seconds`), and returns it
/// where it came to rest.
Layout Settled(const Layout& start, float seconds) {
    Scene scene;
    scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    auto bodies = Build(scene, start);
    for (int i = 0; i < static_cast<int>(seconds / kStep) && (i < 10 || world.AwakeBodyCount() > 0); ++i) {
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
    }
    Layout rest = start;
    for (size_t i = 0; i < bodies.size(); ++i) {
        rest.blocks[i].at = bodies[i]->GetNode()->Position().xy();
        rest.blocks[i].angle = bodies[i]->Rotation();
    }
    return rest;
}

/// Steps a world built fresh at the settled poses and a plain copy of it, alternately. Both
/// are new, so Box2D's lists lie in memory the same way in each (a long settle scatters them,
/// which alone costs more than the scene layer does).
void MeasureAgainstPlain(benchmark::State& state, const Layout& layout, bool sleeping) {
    Scene scene;
    scene.MakeCurrent();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    auto bodies = Build(scene, layout);
    world.SyncTransforms();
    world.SetAllowSleeping(sleeping);
    if (sleeping)
        for (auto* b : bodies) b->Sleep();
    ReferenceWorld plain(world);
    for (int i = 0; i < 5; ++i) {  // both build their contacts and caches
        world.StepPhysics(kStep);
        world.DispatchPhysicsEvents();
        plain.Step(kStep);
    }
    const bench::SideBySideTimes times = bench::TimeSideBySide(
        state,
        [&] {
            world.StepPhysics(kStep);
            world.DispatchPhysicsEvents();
        },
        [&] { plain.Step(kStep); });
    state.counters["wrapper_us"] = times.OursMicros();
    state.counters["plain_us"] = times.ReferenceMicros();
    state.counters["ratio"] = times.Ratio();
    state.counters["awake"] = world.AwakeBodyCount();
    state.counters["plain_awake"] = plain.AwakeBodyCount();
    state.counters["contacts"] = world.ContactCount();
    state.counters["plain_contacts"] = plain.ContactCount();
}

void BM_SettledTowerStep(benchmark::State& state) {
    static std::map<int64_t, Layout> cache;  // settling is slow; once per size
    const int64_t n = state.range(0);
    if (!cache.count(n)) cache[n] = Settled(Towers(static_cast<int>(n)), 20);
    MeasureAgainstPlain(state, cache[n], true);
}
BENCHMARK(BM_SettledTowerStep)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

const Layout& SettledPile() {
    static const Layout pile = Settled(Pile(300), 20);
    return pile;
}

void BM_PileStep(benchmark::State& state) { MeasureAgainstPlain(state, SettledPile(), true); }
BENCHMARK(BM_PileStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same pile with sleeping off: every body in the solver each step (the worst case, as while
// a tower is being built on and never gets to rest).
void BM_PileStepAwake(benchmark::State& state) { MeasureAgainstPlain(state, SettledPile(), false); }
BENCHMARK(BM_PileStepAwake)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
