#pragma once
// UiRenderContext: the interface's draw context over the Renderer. Sprite handles are Sprite
// pointers (from the SpriteLibrary look-up installed by AttachUiRendering); a vertex's uv
// across the sprite becomes a uv inside the sprite's texture. Texts go to the TextRenderer.
// Each graphic is its own geometry call: merging neighbours of one texture was measured to
// slow SDL's software renderer down (about 60 to 105 ms a benchmark frame) and gave nothing
// measurable on the OpenGL path.

#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/ui/UiDrawContext.h"

namespace qv {

class Renderer;

class UiRenderContext : public UiDrawContext {
public:
    explicit UiRenderContext(Renderer& renderer) : m_renderer(renderer) {}
    /// Pops clips left pushed, so the next drawer starts unclipped.
    ~UiRenderContext() override;

    void DrawTriangles(const void* sprite, std::span<const UiVertex> vertices,
                       std::span<const int> indices) override;
    void DrawText(const UiTextDraw& text) override;
    void PushClipRect(const Rect& screenRect) override;
    void PopClipRect() override;

private:
    Renderer& m_renderer;
    std::vector<Vertex> m_scratch;
    int m_clipDepth = 0;
};

}  // namespace qv
