// Rectangular buttons: the three mode buttons, start and cancel, and the age label plate.
#include "Glyphs.h"
#include "Sprites.h"

namespace qv::art {

namespace {

// The challenge button is a calmer pink, a little toward grey.
constexpr Rgb kMutedPink = Mix(pal::kPink, Hex(0xB89AA6), 0.3);

SpriteDef PlainPlate(const char* name, int w, int h, Rgb c, double radius, double edge) {
    return {name, w, h, Home::Package,
            [=](cairo_t* cr, int iw, int ih) { Plate(cr, PlateBox(iw, ih), radius, c, edge); }};
}

using GlyphFn = void (*)(cairo_t*, double, double, double, Rgb);

SpriteDef GlyphPlate(const char* name, Rgb c, GlyphFn glyph, double size) {
    return {name, 420, 160, Home::Package, [=](cairo_t* cr, int w, int h) {
                const Box b = PlateBox(w, h);
                Plate(cr, b, 36, c, 10);
                PlateIcon(cr, [&](cairo_t* p, Rgb col) { glyph(p, b.Cx(), b.y + (b.h - 10) / 2, size, col); },
                          Darker(c, 0.3));
            }};
}

}  // namespace

void AddButtons(SpriteList& list) {
    list.push_back(PlainPlate("btn_mode_level", 640, 240, pal::kOrange, 40, 10));
    list.push_back(PlainPlate("btn_mode_free", 640, 240, pal::kTeal, 40, 10));
    list.push_back(PlainPlate("btn_mode_challenge", 640, 240, kMutedPink, 40, 10));
    list.push_back(GlyphPlate("btn_start", pal::kTeal, PlayGlyph, 96));
    list.push_back(GlyphPlate("btn_cancel", pal::kPink, CrossGlyph, 88));
    list.push_back(PlainPlate("btn_age", 360, 140, pal::kYellow, 36, 9));
}

}  // namespace qv::art
