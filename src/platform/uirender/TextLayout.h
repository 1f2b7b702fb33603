#pragma once
// TextLayout: where each code point of a text goes inside its rectangle. Pure arithmetic over
// the glyph advances a font gives, so it is tested without SDL and shared by drawing and
// measuring.
//
// Lines break at '\n', and (when wrapping) at spaces or between Chinese, Japanese and Korean
// characters, which need no spaces; a word wider than the whole line is broken between
// characters. Every code point keeps one entry, break spaces and '\n' included, so a caret
// index maps straight to a position.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace qv {

/// The font facts layout needs, in pixels.
struct TextMetrics {
    std::function<float(char32_t)> advance;  ///< horizontal pen advance of a code point
    float lineHeight = 0;                    ///< the font's height of one line
};

struct TextLayoutRequest {
    std::u32string_view text;
    Rect box;                       ///< pixels, bottom-left origin
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool clipVertically = true;     ///< lines that do not fit in the box's height are dropped
    float lineSpacing = 1;
};

struct LaidOutGlyph {
    char32_t codePoint = 0;
    Vec2 pen;           ///< left end of the glyph's line top: x of its pen, y of its line's top
    float advance = 0;
    int line = 0;
    bool visible = true;  ///< false for '\n', break spaces and lines cut by the clip
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;  ///< one per code point
    int lineCount = 0;                 ///< lines kept (after the vertical clip)
    float lineHeight = 0;
    Vec2 size;                         ///< width of the widest kept line, height of kept lines
    /// Pen position (x, line top) of a caret before code point `index` (clamped).
    Vec2 CaretPosition(int index) const;
    Vec2 endCaret;                     ///< the caret after the last code point
};

/// True for the characters lines may break between without a space (CJK ideographs, kana,
/// hangul, full-width forms and CJK punctuation).
bool BreaksWithoutSpace(char32_t c);

/// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);

TextLayout LayOutText(const TextLayoutRequest& request, const TextMetrics& metrics);

}  // namespace qv
