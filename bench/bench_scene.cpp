// Scene core costs: copying a template, and one frame of a busy scene.
#include <benchmark/benchmark.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace qv {
namespace {

// Two timed runs share three small component types. One builds a detached node tree once and
// instantiates it into a scene again and again, destroying the copies with the timer paused. The
// other fills a scene with Movers and endless routines and steps it a sixtieth of a second per
// iteration. Both register the types and make their scene current before creating any node.
struct Mover : Component {
    float m_Speed = 1;
    Vec3 m_Offset{0, 1, 0};
    float accumulated = 0;
    void Update() override { accumulated += m_Speed * Time::deltaTime(); }
};
struct Tinted : Component {
    Color m_Color{1, 0.5f, 0.25f, 1};
    std::string m_Sprite = "square2";
};
struct Linked : Component {
    Ref<Node> m_Target;
    int m_Index = 0;
};

// Runs at the start of each benchmark function, which the library may call several times while
// settling the iteration count, so Register has to accept the same names again.
void RegisterTypes() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<Mover>("BenchMover", "Component",
                        {Field("m_Speed", &Mover::m_Speed), Field("m_Offset", &Mover::m_Offset)});
    reg.Register<Tinted>("BenchTinted", "Component",
                         {Field("m_Color", &Tinted::m_Color), Field("m_Sprite", &Tinted::m_Sprite)});
    reg.Register<Linked>("BenchLinked", "Component",
                         {Field("m_Target", &Linked::m_Target), Field("m_Index", &Linked::m_Index)});
}

/// 30 nodes (a root, 5 rows of 5, 4 extra leaves) with 3 components each.
std::unique_ptr<Node> MakeTemplate() {
    auto root = std::make_unique<Node>("Root");
    std::vector<Node*> all{root.get()};
    for (int r = 0; r < 5; ++r) {
        Node* row = root->AddChild(std::make_unique<Node>("Row" + std::to_string(r)));
        all.push_back(row);
        for (int c = 0; c < 4; ++c) all.push_back(row->AddChild(std::make_unique<Node>("Cell" + std::to_string(c))));
    }
    // The root and 5 rows of 5 make 26 nodes; looping on the total adds the last 4.
    for (int i = 0; all.size() < 30; ++i) all.push_back(root->AddChild(std::make_unique<Node>("Leaf" + std::to_string(i))));
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->AddComponent<Mover>();
        all[i]->AddComponent<Tinted>();
        // Links wrap round inside the tree and never point at their own node: node 25 targets (25
        // + 7) % 30 = 2.
        all[i]->AddComponent<Linked>()->m_Target = all[(i + 7) % all.size()];
    }
    return root;
}

void BM_Instantiate30NodeTemplate(benchmark::State& state) {
    RegisterTypes();
    Scene scene;
    scene.MakeCurrent();
    auto tpl = MakeTemplate();
    // Copies are cleared in batches so that pausing the timer does not dominate the figure.
    std::vector<Node*> copies;
    copies.reserve(64);
    for (auto _ : state) {
        copies.push_back(scene.Instantiate(*tpl));
        if (copies.size() == 64) {
            state.PauseTiming();
            for (Node* n : copies) scene.DestroyImmediate(n);
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate30NodeTemplate)->Unit(benchmark::kMicrosecond);

// Never finishes: each resume adds one and suspends again, so counter must stay valid while the
// scene runs frames.
Routine Ticker(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

void BM_FrameWith1000ComponentsAnd100Routines(benchmark::State& state) {
    RegisterTypes();
    Scene scene;
    scene.MakeCurrent();
    scene.GetClock().timeScale = 2;
    int ticks = 0;
    for (int n = 0; n < 100; ++n) {
        Node* node = scene.CreateNode("n" + std::to_string(n));
        for (int c = 0; c < 10; ++c) node->AddComponent<Mover>();
        node->GetComponent<Mover>()->StartRoutine(Ticker(&ticks));
    }
    // One untimed frame keeps first-frame work out of the figure.
    RunFrame(scene, 1.0f / 60);
    for (auto _ : state) RunFrame(scene, 1.0f / 60);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWith1000ComponentsAnd100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
