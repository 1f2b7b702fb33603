// Round icon buttons (180 x 180): settings, map, back, close and OK.
#include "Glyphs.h"
#include "Sprites.h"

namespace qv::art {

namespace {

using GlyphFn = void (*)(cairo_t*, double, double, double, Rgb);

// Yellow is too light for a white figure, so the back arrow is navy on it.
SpriteDef RoundIconButton(const char* name, Rgb plate, GlyphFn glyph, double size, Rgb figure = pal::kWhite) {
    return {name, 180, 180, Home::Package, [=](cairo_t* cr, int, int) {
                constexpr double kCx = 90, kCy = 85, kR = 80, kEdge = 9;
                RoundPlate(cr, kCx, kCy, kR, plate, kEdge);
                const double faceCy = kCy - kEdge / 2;
                PlateIcon(cr, [&](cairo_t* c, Rgb col) { glyph(c, kCx, faceCy, size, col); },
                          Darker(plate, 0.3), figure);
            }};
}

}  // namespace

void AddIcons(SpriteList& list) {
    list.push_back(RoundIconButton("btn_setting", pal::kBlue, GearGlyph, 104));
    list.push_back(RoundIconButton("btn_map", pal::kOrange, MapGlyph, 104));
    list.push_back(RoundIconButton("btn_back", pal::kYellow, BackArrowGlyph, 100, pal::kNavy));
    list.push_back(RoundIconButton("btn_close", pal::kPink, CrossGlyph, 96));
    list.push_back(RoundIconButton("btn_ok", pal::kTeal, TickGlyph, 100));
}

}  // namespace qv::art
