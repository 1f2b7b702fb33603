/*
 * Turns code points and their advances into pen positions in three steps: break into lines, decide
 * how many lines the height keeps, then place each line by the alignment. Lines are index ranges
 * that together cover the text without gaps, which is why the result has exactly one entry per
 * code point. Heights run upwards, so later lines have smaller y. Clipped lines are still placed
 * but marked invisible.
 */
#include "platform/uirender/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Utf8.h"

namespace qv {

namespace {

struct LineRange {
    size_t begin = 0, end = 0;  // [begin, end) of the code points
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

/// Splits into lines: hard breaks at '\n', soft ones where the width would be exceeded.
std::vector<LineRange> BreakLines(std::u32string_view text, const std::vector<float>& advance,
                                  bool wrap, float maxWidth) {
    std::vector<LineRange> lines;
    size_t start = 0;
    size_t opportunity = 0;  // a line may start here (0: none yet on this line)
    float width = 0;         // advances of [start, i)
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({start, i + 1});
            start = i + 1;
            opportunity = 0;
            width = 0;
            continue;
        }
        // Spaces never cause a break, so they may hang past the edge, and i > start leaves at
        // least one code point on each wrapped line. The small tolerance absorbs rounding in the
        // summed advances.
        if (wrap && maxWidth > 0 && !IsSpace(c) && i > start && width + advance[i] > maxWidth + 0.01f) {
            if (BreaksWithoutSpace(c)) opportunity = i;
            // Without an opportunity on this line the word is cut at i. With advances of 10 and a
            // width of 40, "ab cd" overflows at 'd'; the opportunity is 3, so the lines are "ab "
            // and "cd".
            const size_t next = opportunity > start ? opportunity : i;
            lines.push_back({start, next});
            start = next;
            opportunity = 0;
            width = 0;
            // Code points between the break and i move to the new line, so their advances are
            // counted again.
            for (size_t k = start; k < i; ++k) width += advance[k];
        }
        if (IsSpace(c)) opportunity = i + 1;
        else if (BreaksWithoutSpace(c)) {
            if (i > start) opportunity = i;  // before it ...
            width += advance[i];
            // When a space follows, the opportunity is left to that space, which puts it after
            // itself; otherwise the new line would begin with the space.
            if (i + 1 < text.size() && !IsSpace(text[i + 1])) opportunity = i + 1;  // ... and after
            continue;
        }
        width += advance[i];
    }
    // Runs for empty text too, so there is at least one line, and a final '\n' yields an empty
    // last line.
    lines.push_back({start, text.size()});
    return lines;
}

/// Width of a line without its trailing spaces and line break.
float LineWidth(std::u32string_view text, const std::vector<float>& advance, LineRange line) {
    // Trailing spaces are left out so that they do not shift centred or right-aligned text;
    // leading ones count.
    size_t end = line.end;
    while (end > line.begin && (IsSpace(text[end - 1]) || text[end - 1] == U'\n')) --end;
    float w = 0;
    for (size_t k = line.begin; k < end; ++k) w += advance[k];
    return w;
}

}  // namespace

bool BreaksWithoutSpace(char32_t c) {
    // The first range includes the ideographic space U+3000, which IsSpace does not accept, so it
    // counts towards a line's width even at its end.
    return (c >= 0x2E80 && c <= 0x9FFF) ||    // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||    // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);    // ideograph extensions
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    const std::string repaired = utf8::IsValid(text) ? std::string() : utf8::Sanitize(text);
    // May view into `repaired`, which has to stay alive until decoding is done. Valid text is read
    // in place without a copy.
    const std::string_view valid = repaired.empty() ? text : std::string_view(repaired);
    out.reserve(valid.size());
    utf8::ForEachCodePoint(valid, [&](char32_t c, std::string_view) { out.push_back(c); });
    return out;
}

Vec2 TextLayout::CaretPosition(int index) const {
    if (index < 0) index = 0;
    // For empty text even index 0 falls through to the end caret.
    if (static_cast<size_t>(index) < glyphs.size()) return glyphs[static_cast<size_t>(index)].pen;
    return endCaret;
}

TextLayout LayOutText(const TextLayoutRequest& request, const TextMetrics& metrics) {
    const std::u32string_view text = request.text;
    std::vector<float> advance(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        advance[i] = text[i] == U'\n' ? 0.0f : metrics.advance(text[i]);

    const Rect& box = request.box;
    auto lines = BreakLines(text, advance, request.wrap, box.width);
    // Line spacing scales the distance between line tops, not the first line's height; negative
    // values count as 0.
    const float step = metrics.lineHeight * std::max(0.0f, request.lineSpacing);
    size_t kept = lines.size();
    if (request.clipVertically && lines.size() > 1) {
        // Whole lines only; the first one always shows, so a tight box still says something.
        kept = 1;
        while (kept < lines.size() && metrics.lineHeight + static_cast<float>(kept) * step <= box.height + 0.5f) ++kept;
    }

    TextLayout out;
    out.lineHeight = metrics.lineHeight;
    out.lineCount = static_cast<int>(kept);
    // kept is at least 1, so the unsigned subtraction cannot wrap. Line height 20, spacing 1 and a
    // box 50 high keep two lines: 40 fits, 60 does not.
    const float totalHeight = metrics.lineHeight + static_cast<float>(kept - 1) * step;
    // The fraction shares out the spare height: a box top at 100, height 50, text height 40 and
    // fraction 0.5 give 95. Text taller than the box makes the spare height negative, so the same
    // fraction raises it above the box.
    const float top = std::round(box.YMax() - (box.height - totalHeight) * VerticalFractionFromTop(request.alignment));
    const float across = HorizontalFraction(request.alignment);
    out.glyphs.resize(text.size());
    float widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineRange line = lines[l];
        const float width = LineWidth(text, advance, line);
        if (l < kept) widest = std::max(widest, width);
        const float lineTop = top - static_cast<float>(l) * step;
        // Only the line's start is rounded; fractional advances then add up unrounded.
        float x = std::round(box.x + (box.width - width) * across);
        for (size_t k = line.begin; k < line.end; ++k) {
            LaidOutGlyph& g = out.glyphs[k];
            g.codePoint = text[k];
            g.pen = {x, std::round(lineTop)};
            g.advance = advance[k];
            g.line = static_cast<int>(l);
            g.visible = l < kept && text[k] != U'\n' && !IsSpace(text[k]);
            x += advance[k];
        }
        // Taken from the last line even when it is clipped, and after its trailing spaces.
        if (l + 1 == lines.size()) out.endCaret = {x, std::round(lineTop)};
    }
    out.size = {widest, kept > 0 ? totalHeight : 0};
    return out;
}

}  // namespace qv
