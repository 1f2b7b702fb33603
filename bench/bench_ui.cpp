// Interface costs without a renderer: the layout pass with drawing into a context that keeps
// nothing, hit testing one point, and a whole frame with the event system, for a screen of 100
// widgets (images and texts) in panels, rows and a scrolling grid.
#include <benchmark/benchmark.h>

#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiRaycast.h"

namespace qv {
namespace {

// Each benchmark makes its own scene current and builds the same screen once, so the timed loops
// hold only the repeated work. Drawing ends in a context that drops the geometry and just adds up
// sizes. One loop draws the canvases, one casts a single point into the screen, and one steps the
// scene and then draws it.
class NullContext : public UiDrawContext {
public:
    size_t vertices = 0;
    void DrawTriangles(const void*, std::span<const UiVertex> v, std::span<const int>) override { vertices += v.size(); }
    // Adds the text's length, not glyph corners, so the total is only a sink for the work and no
    // true vertex count.
    void DrawText(const UiTextDraw& t) override { vertices += t.text.size(); }
    void PushClipRect(const Rect&) override {}
    void PopClipRect() override {}
};

// After this declaration, plain Rect in this namespace means this function and hides the type used
// above.
RectTransform* Rect(Scene& scene, Node* parent, const char* name, Vec2 at, Vec2 size) {
    auto* rt = scene.CreateNode(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

/// A canvas with a top bar of 10 buttons (image + label) and a scrolling grid of 40 cards
/// (image + label): 100 widgets.
void BuildScreen(Scene& scene) {
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    auto* bar = Rect(scene, canvas, "Top", {0, 860}, {1080, 200});
    for (int i = 0; i < 10; ++i) {
        // Centres run from -486 to -486 + 108 * 9 = 486, even about the middle, with gaps of 8
        // between buttons 100 wide.
        auto* b = Rect(scene, bar->GetNode(), "btn", {-486 + 108.0f * i, 0}, {100, 100});
        b->GetNode()->AddComponent<UiImage>();
        b->GetNode()->AddComponent<Button>();
        Rect(scene, b->GetNode(), "Text", {}, {100, 40})->GetNode()->AddComponent<Text>()->SetText("Btn");
    }
    auto* view = Rect(scene, canvas, "Scroll View", {0, -100}, {1000, 1500});
    view->GetNode()->AddComponent<UiImage>();
    view->GetNode()->AddComponent<RectMask2D>();
    auto* content = Rect(scene, view->GetNode(), "Content", {}, {1000, 4000});
    auto* grid = content->GetNode()->AddComponent<GridLayoutGroup>();
    // Two cells and a gap take 480 + 20 + 480 = 980 of the 1000 width. In two columns the 40 cards
    // need 20 * 180 + 19 * 20 = 3980, which fits the 4000 content height and overflows the 1500
    // view.
    grid->m_CellSize = {480, 180};
    grid->m_Spacing = {20, 20};
    for (int i = 0; i < 40; ++i) {
        auto* card = Rect(scene, content->GetNode(), "Card", {}, {480, 180});
        card->GetNode()->AddComponent<UiImage>();
        Rect(scene, card->GetNode(), "Name", {}, {400, 60})->GetNode()->AddComponent<Text>()->SetText("长城 Great Wall");
    }
    auto* scroll = view->GetNode()->AddComponent<ScrollRect>();
    scroll->m_Content = content;
}

void BM_UiLayoutAndDraw(benchmark::State& state) {
    Scene scene;
    scene.MakeCurrent();
    BuildScreen(scene);
    NullContext context;
    for (auto _ : state) {
        DrawCanvases(scene, context);
        // The total grows across iterations; using it keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(context.vertices);
    }
}
BENCHMARK(BM_UiLayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Scene scene;
    scene.MakeCurrent();
    BuildScreen(scene);
    for (auto _ : state) benchmark::DoNotOptimize(RaycastUi(scene, {300, 900}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiFrame(benchmark::State& state) {
    Scene scene;
    scene.MakeCurrent();
    BuildScreen(scene);
    NullContext context;
    for (auto _ : state) {
        RunFrame(scene, 1.0f / 60.0f);
        // No renderer is attached to this scene, so the canvases are drawn explicitly after the
        // step.
        DrawCanvases(scene, context);
    }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
