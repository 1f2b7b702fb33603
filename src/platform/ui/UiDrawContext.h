#pragma once
// UiDrawContext: what the interface asks of the renderer. The render layer implements it (with
// SDL_RenderGeometry, its sprites and its fonts); widgets and tests never see SDL.
//
// Everything is in screen pixels with the origin at the BOTTOM-LEFT corner and y growing
// upwards (flip it for SDL). Colours are straight (not premultiplied) RGBA in 0..1 and already
// include the widget's tint and the alpha of its canvas groups. Calls come back to front.

#include <span>
#include <string_view>

#include "platform/scene/Math.h"
#include "platform/ui/UiTypes.h"

namespace qv {

struct UiVertex {
    Vec2 position;          ///< canvas units in a graphic's own space while a mesh is built;
                            ///< screen pixels when handed to the context
    Color color;
    Vec2 uv;                ///< 0..1 across the sprite, (0, 0) its lower-left corner
};

/// One text to lay out and draw inside a rectangle.
struct UiTextDraw {
    std::string_view text;  ///< valid UTF-8; '\n' breaks lines
    std::string_view font;  ///< font name; empty: the default font
    float pixelSize = 0;    ///< font size in screen pixels
    /// The size whose glyphs are drawn, scaled to pixelSize; 0: pixelSize itself. A text in the
    /// middle of a size change draws from the size it last held still (Text::Draw).
    float glyphSize = 0;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                ///< break lines at the rectangle's width
    bool clipVertically = true;      ///< lines past the rectangle's height are not drawn
    float lineSpacing = 1;           ///< multiple of the font's line height
    Vec2 corners[4];        ///< the rectangle: lower-left, upper-left, upper-right, lower-right
    int caret = -1;         ///< code-point index to draw a text caret before; -1: none
};

class UiDrawContext {
public:
    virtual ~UiDrawContext() = default;
    /// Triangles (index triples into `vertices`). `sprite` is a handle from the sprite look-up
    /// (UiSprites.h), or null for plain colour.
    virtual void DrawTriangles(const void* sprite, std::span<const UiVertex> vertices,
                               std::span<const int> indices) = 0;
    virtual void DrawText(const UiTextDraw& text) = 0;
    /// Draws only inside `screenRect` until the matching PopClipRect. Nested clips come already
    /// intersected with the ones around them.
    virtual void PushClipRect(const Rect& screenRect) = 0;
    virtual void PopClipRect() = 0;
};

}  // namespace qv
