// One headless frame of 300 rotated, tinted 60 x 36 sprites at 540 x 960: through our layer
// (scene, camera, sorting, SpriteRenderer, Renderer) and through a plain loop of the same SDL
// calls, on the off-screen OpenGL path and on the software fallback. Each frame ends by reading
// one pixel back, so the GPU's work is inside the measured time. Our layer's frame also runs
// the scene's other steps over the 300 components. The letterboxed runs draw the same canvas
// inside a 1707 x 960 landscape window: their difference is the cost of the bars and of
// showing the canvas in the window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PlainSdlDraw.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "SpriteBenchStage.h"

namespace qv {
namespace {

using namespace bench;

/// The bench application in a landscape window whose letterboxed canvas is kWidth x kHeight.
std::unique_ptr<Application> MakeLetterboxedApplication() {
    Log::SetStderrEnabled(false);
    LaunchOptions options = HeadlessOptions("render");
    options.letterbox = true;
    options.windowWidth = kHeight * 16 / 9;
    auto app = std::make_unique<Application>(options, EnvironmentFromTable({{"LANG", "en_US.UTF-8"}}));
    app->MakeCurrent();
    return app;
}

/// An application, a scene and the headless renderer, torn down in the right order.
struct Stage {
    Stage(bool software, FilterMode filter, bool letterboxed = false) {
        app = letterboxed ? MakeLetterboxedApplication() : MakeBenchApplication("render");
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        ready = AttachRendering(*scene, *app, nullptr, {software}) != nullptr;
        texture = MakeBlockTexture(filter);
    }
    ~Stage() {
        scene.reset();
        app.reset();
        Log::SetStderrEnabled(true);
    }
    Renderer& GetRenderer() { return *Renderer::Current(); }

    std::unique_ptr<Application> app;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Texture> texture;
    bool ready = false;
};

void SetUpScene(Stage& stage) { AddSpriteField(*stage.scene, stage.texture); }

void OurLayer(benchmark::State& state, bool software, FilterMode filter, bool letterboxed = false) {
    Stage stage(software, filter, letterboxed);
    if (!stage.ready) {
        state.SkipWithError("no renderer");
        return;
    }
    SetUpScene(stage);
    for (auto _ : state) {
        RunFrame(*stage.scene, 1.0f / 60);
        benchmark::DoNotOptimize(stage.GetRenderer().ReadPixels({0, 0, 1, 1}));
    }
    state.counters["draw_calls"] = stage.GetRenderer().DrawCalls();
    state.SetLabel(stage.GetRenderer().BackendName());
}

void PlainSdl(benchmark::State& state, bool software) {
    Stage stage(software, FilterMode::Bilinear);
    if (!stage.ready) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::vector<detail::PlainQuad> quads = PlainSpriteQuads();
    for (auto _ : state) {
        detail::DrawPlainQuads(stage.GetRenderer(), *stage.texture, quads, {0.49f, 0.78f, 0.97f, 1});
        benchmark::DoNotOptimize(stage.GetRenderer().ReadPixels({0, 0, 1, 1}));
    }
    state.SetLabel(stage.GetRenderer().BackendName());
}

// The game's textures filter bilinearly; nearest-pixel sampling is shown for comparison.
BENCHMARK_CAPTURE(OurLayer, OpenGl, false, FilterMode::Bilinear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainSdl, OpenGl, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayer, OpenGlNearestPixel, false, FilterMode::Point)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayer, Software, true, FilterMode::Bilinear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayer, SoftwareNearestPixel, true, FilterMode::Point)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainSdl, Software, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayer, OpenGlLetterboxed, false, FilterMode::Bilinear, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayer, SoftwareLetterboxed, true, FilterMode::Bilinear, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
