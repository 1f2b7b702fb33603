// One headless frame at 540 x 960 with 300 rotated, tinted 60 x 36 sprites and 100 interface
// widgets (50 images, 50 short texts in English and Chinese, glyphs cached), through our layers
// (scene, camera, canvas layout, UiImage and Text, the interface draw context, text layout, the
// glyph cache) and through a plain loop of the same draw calls made from data computed once
// (the sprites straight to SDL, the widgets' triangles through Renderer::DrawGeometry, a thin
// wrapper over SDL_RenderGeometry, one call per image and per glyph page of a text, as the
// interface's context makes them). OpenGL off-screen path and software fallback. Each frame
// ends by reading one pixel back, so the GPU's work is inside the measured time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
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
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"
#include "platform/uirender/GeneratedSprites.h"
#include "platform/uirender/TextRenderer.h"
#include "platform/uirender/UiRendering.h"

namespace qv {
namespace {

using namespace bench;
constexpr int kImages = 50, kTexts = 50;

struct Stage {
    explicit Stage(bool software) {
        app = MakeBenchApplication("ui-render");
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        RegisterUiComponents();
        ready = AttachPlatformRendering(*scene, *app, nullptr, {software}) != nullptr;
        texture = MakeBlockTexture(FilterMode::Bilinear);
        panel = MakeRoundedSprite("bench_panel", 160, 100, 24, 8);
    }
    ~Stage() {
        scene.reset();
        app.reset();
        TextRenderer::Instance().Clear();
        Log::SetStderrEnabled(true);
    }
    Renderer& GetRenderer() { return *Renderer::Current(); }

    std::unique_ptr<Application> app;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> panel;
    bool ready = false;
};

/// Widget i's rectangle in reference units: a 10 x 10 grid of 100 x 160 cells.
Vec2 WidgetAt(int i) { return {60.0f + 100.0f * (i % 10) + 50, 100.0f + 160.0f * (i / 10) + 80}; }

std::string WidgetText(int i) { return i % 2 ? "积木 " + std::to_string(i) : "Lv " + std::to_string(i); }

void SetUpScene(Stage& stage) {
    AddSpriteField(*stage.scene, stage.texture);
    Node* canvasNode = stage.scene->CreateNode("Canvas");
    canvasNode->AddComponent<CanvasScaler>();
    canvasNode->AddComponent<Canvas>();
    for (int i = 0; i < kImages + kTexts; ++i) {
        Node* n = stage.scene->CreateNode("Widget", canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({100, 160});
        rt->SetAnchoredPosition(WidgetAt(i));
        if (i < kImages) {
            auto* image = n->AddComponent<UiImage>();
            image->SetSprite("bench_panel", {stage.panel.get(), {160, 100}});
            image->SetColor(Color::FromBytes(255, (i * 40) & 255, 28));
        } else {
            auto* text = n->AddComponent<Text>();
            text->SetText(WidgetText(i));
            text->SetFontSize(36);
            text->SetAlignment(TextAnchor::MiddleCenter);
        }
    }
}

void OurLayers(benchmark::State& state, bool software) {
    Stage stage(software);
    if (!stage.ready) {
        state.SkipWithError("no renderer");
        return;
    }
    SetUpScene(stage);
    RunFrame(*stage.scene, 1.0f / 60);  // the glyphs go into the cache
    for (auto _ : state) {
        RunFrame(*stage.scene, 1.0f / 60);
        benchmark::DoNotOptimize(stage.GetRenderer().ReadPixels({0, 0, 1, 1}));
    }
    state.counters["draw_calls"] = stage.GetRenderer().DrawCalls();
    state.SetLabel(stage.GetRenderer().BackendName());
}

/// The widgets' triangles, computed once as our layers would make them.
struct PlainWidget {
    const TextureSource* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

void PlainLoop(benchmark::State& state, bool software) {
    Stage stage(software);
    if (!stage.ready) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::vector<detail::PlainQuad> quads = PlainSpriteQuads();
    const float scale = kWidth / 1080.0f;
    std::vector<PlainWidget> widgets;
    std::vector<TextMesh> meshes;
    auto add = [&widgets](const TextureSource* texture, const std::vector<Vertex>& v, const std::vector<int>& idx) {
        widgets.push_back({texture, v, idx});
    };
    for (int i = 0; i < kImages + kTexts; ++i) {
        const Vec2 c = WidgetAt(i) * scale;
        const float hw = 50 * scale, hh = 80 * scale;
        if (i < kImages) {
            const Color32 col = Color32::From(Color::FromBytes(255, (i * 40) & 255, 28));
            add(stage.panel->GetTexture().get(),
                {{{c.x - hw, c.y - hh}, col, {0, 0}}, {{c.x - hw, c.y + hh}, col, {0, 1}},
                 {{c.x + hw, c.y + hh}, col, {1, 1}}, {{c.x + hw, c.y - hh}, col, {1, 0}}},
                {0, 1, 2, 0, 2, 3});
            continue;
        }
        const std::string text = WidgetText(i);
        UiTextDraw d;
        d.text = text;
        d.pixelSize = 36 * scale;
        d.color = Text::kDefaultColor;
        d.alignment = TextAnchor::MiddleCenter;
        d.corners[0] = {c.x - hw, c.y - hh};
        d.corners[1] = {c.x - hw, c.y + hh};
        d.corners[2] = {c.x + hw, c.y + hh};
        d.corners[3] = {c.x + hw, c.y - hh};
        TextRenderer::Instance().BuildMeshes(d, meshes);
        for (const TextMesh& m : meshes)
            if (!m.vertices.empty()) add(m.texture, m.vertices, m.indices);
    }
    for (auto _ : state) {
        Renderer& r = stage.GetRenderer();
        r.BeginFrame();
        detail::DrawPlainQuads(r, *stage.texture, quads, {0.49f, 0.78f, 0.97f, 1});
        for (const PlainWidget& w : widgets) r.DrawGeometry(w.texture, w.vertices, w.indices);
        benchmark::DoNotOptimize(r.ReadPixels({0, 0, 1, 1}));
    }
    state.counters["draw_calls"] = static_cast<double>(kSprites + widgets.size());
    state.SetLabel(stage.GetRenderer().BackendName());
}

BENCHMARK_CAPTURE(OurLayers, OpenGl, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainLoop, OpenGl, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurLayers, Software, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainLoop, Software, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
