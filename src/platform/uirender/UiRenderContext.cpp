/*
 * Passes the interface's triangles, texts and clips on to the renderer. Triangles are converted
 * into a reused vertex buffer first, and clips are counted so that the destructor can pop exactly
 * those still open.
 */
#include "platform/uirender/UiRenderContext.h"

#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/uirender/TextRenderer.h"

namespace qv {

UiRenderContext::~UiRenderContext() {
    while (m_clipDepth > 0) PopClipRect();
}

void UiRenderContext::DrawTriangles(const void* sprite, std::span<const UiVertex> vertices,
                                    std::span<const int> indices) {
    const auto* s = static_cast<const Sprite*>(sprite);
    const Texture* texture = s ? s->GetTexture().get() : nullptr;
    // The sprite's rectangle inside its texture, as fractions of the texture.
    RectF area{0, 0, 1, 1};
    // Without a sprite, or with a texture of no size, the area stays the whole 0 to 1 range and
    // nothing is divided by zero.
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
        area = {s->Rect().x / tw, s->Rect().y / th, s->Rect().width / tw, s->Rect().height / th};
    }
    m_scratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const UiVertex& v = vertices[i];
        // For a sprite 64 pixels in and 32 wide on a 256 pixel texture, u 0.5 becomes 0.25 + 0.5 x
        // 0.125 = 0.3125.
        m_scratch[i] = {v.position, Color32::From(v.color),
                        {area.x + v.uv.x * area.width, area.y + v.uv.y * area.height}};
    }
    m_renderer.DrawGeometry(texture, m_scratch, indices);
}

void UiRenderContext::DrawText(const UiTextDraw& text) { TextRenderer::Instance().Draw(m_renderer, text); }

void UiRenderContext::PushClipRect(const Rect& r) {
    // Whole pixels: the edges a widget covers when its corners are rounded.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    // The far edge is rounded, not the width: x 10.4 with width 20.4 gives 10 to 31. Neighbours
    // that share an edge therefore still meet. A negative size becomes an empty clip.
    const int x1 = static_cast<int>(std::lround(r.XMax())), y1 = static_cast<int>(std::lround(r.YMax()));
    m_renderer.PushClipRect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    ++m_clipDepth;
}

void UiRenderContext::PopClipRect() {
    if (m_clipDepth == 0) return;  // unmatched: the renderer's own clips are not ours to pop
    m_renderer.PopClipRect();
    --m_clipDepth;
}

}  // namespace qv
