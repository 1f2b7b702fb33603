#pragma once
// TextRenderer: lays out and draws interface texts (UiTextDraw) with the FontLibrary's faces
// and the glyph cache, and measures texts for layout. One geometry call per glyph atlas page a
// text uses; code points no font has draw as hollow boxes.
//
// Process-wide, main thread only.

#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

#include "platform/scene/Math.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/uirender/GlyphCache.h"
#include "platform/uirender/TextLayout.h"

namespace qv {

class Renderer;
class TextureSource;

/// The triangles of a text for one texture (a glyph page; null: boxes and the caret).
struct TextMesh {
    const TextureSource* texture = nullptr;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

class TextRenderer {
public:
    static TextRenderer& Instance();

    void Draw(Renderer& renderer, const UiTextDraw& text);
    /// The meshes Draw would hand the renderer, one per texture, into `out` (cleared first).
    void BuildMeshes(const UiTextDraw& text, std::vector<TextMesh>& out);
    /// The laid-out text (positions in screen pixels), as Draw would place it.
    TextLayout Layout(const UiTextDraw& text);
    /// Size in pixels of `text` drawn at `pixelSize`; lines wrap at `maxWidth` when above 0.
    Vec2 Measure(std::string_view text, std::string_view font, float pixelSize, float maxWidth = 0,
                 float lineSpacing = 1);

    /// Drops every cached glyph (tests; fonts changed).
    void Clear();
    const GlyphCache& Glyphs() const { return m_glyphs; }

private:
    void SyncWithFonts();

    GlyphCache m_glyphs;
    std::vector<TextMesh> m_meshes;  // reused from text to text
    uint64_t m_fontGeneration = 0;
};

}  // namespace qv
