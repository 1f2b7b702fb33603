/*
 * Redirects a canvas's drawing into a texture by wrapping the normal drawing context in one that
 * remaps coordinates. The canvas still emits screen positions; the wrapper shifts them by the
 * area's corner and scales them to the target's pixels before passing them on. Failures are found
 * and logged before anything is drawn.
 */
#include "platform/uirender/OffscreenCanvas.h"

#include <vector>

#include "platform/app/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDraw.h"
#include "platform/uirender/UiRenderContext.h"

namespace qv {

namespace {

/// Hands the drawing on with every screen position moved into the texture's pixels.
class MappedContext : public UiDrawContext {
public:
    MappedContext(UiDrawContext& inner, Vec2 origin, Vec2 scale) : m_inner(inner), m_origin(origin), m_scale(scale) {}

    void DrawTriangles(const void* sprite, std::span<const UiVertex> vertices, std::span<const int> indices) override {
        // The incoming span is read-only, so positions change in a copy; the member vector keeps
        // its room between calls.
        m_vertices.assign(vertices.begin(), vertices.end());
        for (UiVertex& v : m_vertices) v.position = Map(v.position);
        m_inner.DrawTriangles(sprite, m_vertices, indices);
    }
    void DrawText(const UiTextDraw& text) override {
        UiTextDraw mapped = text;
        for (Vec2& corner : mapped.corners) corner = Map(corner);
        // Both text sizes follow the vertical scale alone, even when the area and the texture
        // differ in shape. Scaling them together keeps their ratio.
        mapped.pixelSize = text.pixelSize * m_scale.y;
        mapped.glyphSize = text.glyphSize * m_scale.y;
        m_inner.DrawText(mapped);
    }
    void PushClipRect(const Rect& screenRect) override {
        m_inner.PushClipRect(Rect::MinMax(Map(screenRect.Min()), Map(screenRect.Max())));
    }
    void PopClipRect() override { m_inner.PopClipRect(); }

private:
    // With origin (100, 50) and scale (2, 2), screen point (110, 60) lands on (20, 20).
    Vec2 Map(Vec2 p) const { return {(p.x - m_origin.x) * m_scale.x, (p.y - m_origin.y) * m_scale.y}; }

    UiDrawContext& m_inner;
    Vec2 m_origin;
    Vec2 m_scale;
    std::vector<UiVertex> m_vertices;
};

}  // namespace

bool DrawCanvasInto(Canvas& canvas, const Rect& screenArea, RenderTexture& target, Color background) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Warning("OffscreenCanvas.DrawCanvasInto: nothing draws here (no renderer)");
        return false;
    }
    // The empty test also protects the divisions by the area's width and height below.
    if (screenArea.IsEmpty() || !target.Create()) {
        Log::Warning("OffscreenCanvas.DrawCanvasInto: no picture of an empty area or without a target");
        return false;
    }
    // Layout is brought up to date before the target is switched; a canvas outside any scene is
    // drawn as it stands.
    if (Scene* scene = canvas.GetNode()->GetScene()) Canvas::ForceUpdateCanvases(*scene);
    // Must come before Clear, so that the background fills the texture and not the current target.
    // The drawing contexts are declared later and therefore destroyed before this scope ends.
    Renderer::TargetScope scope(*renderer, &target);
    renderer->Clear(background);
    UiRenderContext drawing(*renderer);
    MappedContext mapped(drawing, screenArea.Min(),
                         {static_cast<float>(target.Width()) / screenArea.width,
                          static_cast<float>(target.Height()) / screenArea.height});
    DrawCanvas(canvas, mapped);
    return true;
}

}  // namespace qv
