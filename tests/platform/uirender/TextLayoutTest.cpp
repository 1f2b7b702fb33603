// Text layout: line breaks at spaces, between Chinese characters and at '\n', the nine
// alignments, the vertical clip and caret positions, over a font of fixed 10-pixel advances.
#include <gtest/gtest.h>

#include "platform/uirender/TextLayout.h"

namespace qv {
namespace {

TextMetrics FixedMetrics() { return {[](char32_t) { return 10.0f; }, 20}; }

TextLayout Lay(std::string_view utf8, Rect box, TextAnchor a = TextAnchor::UpperLeft, bool wrap = true,
               bool clip = true) {
    const std::u32string text = DecodeUtf8(utf8);
    TextLayoutRequest r;
    r.text = text;
    r.box = box;
    r.alignment = a;
    r.wrap = wrap;
    r.clipVertically = clip;
    return LayOutText(r, FixedMetrics());
}

/// The code points of each line, as UTF-32 strings (visible ones only).
std::vector<std::u32string> Lines(const TextLayout& l) {
    std::vector<std::u32string> lines(static_cast<size_t>(l.lineCount));
    for (const auto& g : l.glyphs)
        if (g.visible) lines[static_cast<size_t>(g.line)].push_back(g.codePoint);
    return lines;
}

TEST(TextLayoutTest, BreaksLines) {
    const struct {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"big red block", 140, {U"bigredblock"}},            // fits: one line (spaces not visible)
        {"big red block", 75, {U"bigred", U"block"}},        // at the last space that fits
        {"big red block", 55, {U"big", U"red", U"block"}},   // trailing spaces hang past the edge
        {"towers", 30, {U"tow", U"ers"}},                    // a word wider than the line
        {"a\nb\n\nc", 100, {U"a", U"b", U"", U"c"}},         // explicit breaks, an empty line
        {"搭积木盖房子", 40, {U"搭积木盖", U"房子"}},          // between Chinese characters
        {"我的tower", 40, {U"我的", U"towe", U"r"}},          // after a Chinese character too
    };
    for (const auto& c : cases) {
        const auto layout = Lay(c.text, {0, 0, c.width, 1000});
        EXPECT_EQ(Lines(layout), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, NoWrapKeepsOneLinePerBreak) {
    EXPECT_EQ(Lines(Lay("big red block\nx", {0, 0, 30, 100}, TextAnchor::UpperLeft, false)),
              (std::vector<std::u32string>{U"bigredblock", U"x"}));
}

TEST(TextLayoutTest, AlignsInTheBox) {
    // "ab" is 20 wide, one line 20 high, in a 100 x 100 box at (0, 0).
    const struct {
        TextAnchor anchor;
        Vec2 pen;  // x of the first glyph, top of its line
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 100}},   {TextAnchor::UpperCenter, {40, 100}}, {TextAnchor::UpperRight, {80, 100}},
        {TextAnchor::MiddleLeft, {0, 60}},   {TextAnchor::MiddleCenter, {40, 60}}, {TextAnchor::MiddleRight, {80, 60}},
        {TextAnchor::LowerLeft, {0, 20}},    {TextAnchor::LowerCenter, {40, 20}},  {TextAnchor::LowerRight, {80, 20}},
    };
    for (const auto& c : cases) {
        const auto layout = Lay("ab", {0, 0, 100, 100}, c.anchor);
        EXPECT_EQ(layout.glyphs[0].pen.x, c.pen.x) << static_cast<int>(c.anchor);
        EXPECT_EQ(layout.glyphs[0].pen.y, c.pen.y) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayoutTest, TruncatesLinesPastTheBoxButKeepsTheFirst) {
    EXPECT_EQ(Lay("a\nb\nc\nd", {0, 0, 100, 45}).lineCount, 2);
    EXPECT_EQ(Lay("a\nb\nc\nd", {0, 0, 100, 45}, TextAnchor::UpperLeft, true, false).lineCount, 4);
    EXPECT_EQ(Lay("a\nb", {0, 0, 100, 5}).lineCount, 1) << "a box lower than a line still shows one";
    const auto size = Lay("abc\nd", {0, 0, 100, 100}).size;
    EXPECT_EQ(size.x, 30);
    EXPECT_EQ(size.y, 40);
}

TEST(TextLayoutTest, PlacesTheCaret) {
    const auto layout = Lay("ab\ncd", {0, 0, 100, 100});
    EXPECT_EQ(layout.CaretPosition(0).x, 0);
    EXPECT_EQ(layout.CaretPosition(1).x, 10);
    EXPECT_EQ(layout.CaretPosition(3).y, 80) << "the second line";
    EXPECT_EQ(layout.CaretPosition(99).x, 20) << "past the end: after the last character";
    const auto empty = Lay("", {0, 0, 100, 100}, TextAnchor::MiddleCenter);
    EXPECT_EQ(empty.CaretPosition(0).x, 50);
    EXPECT_EQ(empty.CaretPosition(0).y, 60);
}

TEST(TextLayoutTest, DecodesInvalidBytesAsReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("积"), U"积");
}

}  // namespace
}  // namespace qv
