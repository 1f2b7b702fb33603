// The log console's cost on a headless 540 x 960 frame of 300 sprites (OpenGL off-screen), in
// one loop so the ratios come from one run: a frame without the console, a frame with it hidden
// (it only records lines), and a frame with it shown holding 1,000 lines. Each frame ends by
// reading one pixel back, so the GPU's work is inside the measured time.
//
// Counters: hidden_ratio = hidden / without (expected within noise of 1); shown_extra_ms =
// shown - without, per frame (target: under 2 ms); the _cpu_ ones count the main thread's own
// time only, without the software GPU's threads (steadier on a busy machine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "SpriteBenchStage.h"
#include "net/log/QuorvelLogManager.h"
#include "platform/app/Application.h"
#include "platform/console/ConsoleWindow.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/uirender/UiRendering.h"

namespace qv {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameTime {
    double wall = 0;  ///< the frame as the player waits for it, the software GPU's drawing included
    double cpu = 0;   ///< the main thread's own work (the GPU's threads left out)
    FrameTime& operator+=(const FrameTime& o) {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

FrameTime TimedFrame(Scene& scene) {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuSeconds();
    RunFrame(scene, 1.0f / 60);
    benchmark::DoNotOptimize(Renderer::Current()->ReadPixels({0, 0, 1, 1}));
    return {std::chrono::duration<double>(Clock::now() - t0).count(), ThreadCpuSeconds() - c0};
}

void ConsoleFrames(benchmark::State& state) {
    auto app = MakeBenchApplication("console");
    auto scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    Input::Ensure(*scene);
    if (!AttachPlatformRendering(*scene, *app, nullptr, {false})) {
        state.SkipWithError("no renderer");
        return;
    }
    AddSpriteField(*scene, MakeBlockTexture(FilterMode::Bilinear));
    auto* console = scene->CreateNode("LogConsole")->AddComponent<QuorvelLogManager>();
    console->restrictLogCount = false;
    console->m_SetsResolution = false;
    for (int64_t i = 0; i < state.range(0); ++i) console->UploadData("bus:level,action:drop,type:block,value:" + std::to_string(i));
    RunFrame(*scene, 1.0f / 60);  // the console's font is made on its first shown frame

    FrameTime without, hidden, shown;
    int64_t frames = 0;
    for (auto _ : state) {
        console->SetEnabled(false);
        without += TimedFrame(*scene);
        console->SetEnabled(true);
        console->visible = false;
        hidden += TimedFrame(*scene);
        console->visible = true;
        const FrameTime s = TimedFrame(*scene);
        shown += s;
        ++frames;
        state.SetIterationTime(s.wall);
    }
    const double n = static_cast<double>(frames);
    state.counters["without_ms"] = without.wall / n * 1e3;
    state.counters["hidden_ratio"] = hidden.wall / without.wall;
    state.counters["hidden_cpu_ratio"] = hidden.cpu / without.cpu;
    state.counters["shown_extra_ms"] = (shown.wall - without.wall) / n * 1e3;
    state.counters["shown_extra_cpu_ms"] = (shown.cpu - without.cpu) / n * 1e3;
    state.counters["lines"] = static_cast<double>(console->Logs().size());
    state.counters["vertices"] = console->Window() ? console->Window()->LastVertexCount() : 0;
    scene.reset();
    Log::SetStderrEnabled(true);
}

BENCHMARK(ConsoleFrames)->Arg(1000)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace qv
