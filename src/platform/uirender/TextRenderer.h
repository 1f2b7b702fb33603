#pragma once
// TextRenderer: lays out and draws interface texts (UiTextDraw) with the FontLibrary's faces
// and the glyph cache, and measures texts for layout. One geometry call per glyph atlas page a
// text uses; code points no font has draw as hollow boxes.
//
// Process-wide, main thread only.

#include <string_view>

#include "platform/scene/Math.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/uirender/GlyphCache.h"
#include "platform/uirender/TextLayout.h"

namespace qv {

class Renderer;

class TextRenderer {
public:
    static TextRenderer& Instance();

    void Draw(Renderer& renderer, const UiTextDraw& text);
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
    uint64_t m_fontGeneration = 0;
};

}  // namespace qv
