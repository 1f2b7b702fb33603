// The level list, the world map and the building popup: their round buttons (home, guide, page
// arrows), the list's header and row cards, the clouds between rows, the map's sea page and
// building cards, and a sparkle for the continent badge.
#include <cmath>
#include <numbers>

#include "Glyphs.h"
#include "Kit.h"
#include "Scenery.h"
#include "Sprites.h"
#include "Text.h"

namespace qv::art {

namespace {

constexpr double kPi = std::numbers::pi;

void House(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    FillPath(cr, [&](cairo_t* p) {
        RoundedPolygonPath(p, {{cx, cy - s * 0.46}, {cx + s * 0.5, cy - s * 0.02}, {cx - s * 0.5, cy - s * 0.02}},
                           s * 0.06);
    }, c);
    FillPath(cr, [&](cairo_t* p) { RoundRectPath(p, {cx - s * 0.33, cy - s * 0.1, s * 0.66, s * 0.52}, s * 0.07); }, c);
}

void Question(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    DrawText(cr, "?", {cx - s / 2, cy - s / 2, s, s}, {Script::Latin, s * 1.1, c});
}

void LeftArrow(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, -1, 1);
    PlayGlyph(cr, 0, 0, s, c);
    cairo_restore(cr);
}

using GlyphFn = void (*)(cairo_t*, double, double, double, Rgb);

SpriteDef RoundButton(const char* name, Rgb plate, GlyphFn glyph, double size, Rgb figure = pal::kWhite) {
    return {name, 180, 180, Home::Package, [=](cairo_t* cr, int, int) {
                constexpr double kCx = 90, kCy = 85, kR = 80, kEdge = 9;
                RoundPlate(cr, kCx, kCy, kR, plate, kEdge);
                PlateIcon(cr, [&](cairo_t* c, Rgb col) { glyph(c, kCx, kCy - kEdge / 2, size, col); },
                          Darker(plate, 0.3), figure);
            }};
}

/// The list's header: the top of the sky with a row of clouds along its foot, opaque so the
/// rows scroll under it.
void Header(cairo_t* cr, int w, int h) {
    const double foot = h - 110;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, foot);
    FillVertical(cr, {0, 0, double(w), foot}, pal::kSkyTop, Mix(pal::kSkyTop, pal::kSkyBottom, 0.35));
    cairo_fill(cr);
    // A bank of clouds along the foot hides the seam; the rows pass under it. Clouds are a
    // little see-through, so each goes on twice to hide the rows fully.
    const double widths[] = {330, 280, 360, 300, 340, 290};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 6; ++i) Cloud(cr, -20 + i * 215.0, foot + (i % 2 ? -6 : 14), widths[i]);
}

SpriteDef RowCard(const char* name, Rgb accent) {
    return {name, 960, 440, Home::Package, [=](cairo_t* cr, int w, int h) {
                const Box b = PlateBox(w, h);
                Plate(cr, b, 40, accent, 10);
                // A pale face inside the coloured rim, where the name and the stars sit.
                FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b.Inset(18), 30); }, Lighter(accent, 0.82));
            },
            0.5};
}

void Clouds(cairo_t* cr, int, int) {
    Cloud(cr, 220, 150, 300);
    Cloud(cr, 820, 300, 240);
}

/// A page of the map: the sea with soft waves and a few islands.
void SeaPage(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    const Rgb sea = Hex(0x8FD3F4);
    Plate(cr, b, 40, Hex(0x5FB8E6), 10);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b.Inset(16), 30); }, sea);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 8);
    SetColor(cr, pal::kWhite, 0.45);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double x = 90 + col * 250 + (row % 2) * 120, y = 90 + row * 145;
            if (x + 80 > b.x + b.w - 20) continue;
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 22, kPi * 1.1, kPi * 1.9);
            cairo_arc(cr, x + 40, y, 22, kPi * 1.1, kPi * 1.9);
            cairo_stroke(cr);
        }
    }
}

void BuildingCard(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    Plate(cr, b, 36, pal::kWhite, 10);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {b.x + 14, b.y + 14, b.w - 28, b.h - 118}, 26); },
             Hex(0xEAF6FD));
}

/// Three linked dots: pass it on.
void ShareGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const Pt a{cx + s * 0.26, cy - s * 0.3}, b{cx - s * 0.26, cy}, d{cx + s * 0.26, cy + s * 0.3};
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_set_line_width(cr, s * 0.1);
    SetColor(cr, c);
    cairo_stroke(cr);
    for (const Pt& p : {a, b, d}) FillPath(cr, [&](cairo_t* k) { CirclePath(k, p.x, p.y, s * 0.16); }, c);
}

SpriteDef WideButton(const char* name, Rgb plate, GlyphFn glyph, double size) {
    return {name, 420, 160, Home::Package, [=](cairo_t* cr, int w, int h) {
                const Box b = PlateBox(w, h);
                Plate(cr, b, 36, plate, 10);
                PlateIcon(cr, [&](cairo_t* c, Rgb col) { glyph(c, b.Cx(), b.y + (b.h - 10) / 2, size, col); },
                          Darker(plate, 0.3));
            }};
}

void Sparkle(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = w * 0.45;
    FillPath(cr, [&](cairo_t* c) {
        PolygonPath(c, {{cx, cy - r}, {cx + r * 0.22, cy - r * 0.22}, {cx + r, cy}, {cx + r * 0.22, cy + r * 0.22},
                        {cx, cy + r}, {cx - r * 0.22, cy + r * 0.22}, {cx - r, cy}, {cx - r * 0.22, cy - r * 0.22}});
    }, pal::kGold);
    FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r * 0.2); }, pal::kWhite, 0.9);
}

}  // namespace

void AddLevelScreens(SpriteList& list) {
    // The soft pictures that are stretched over their place (the list's header, row cards and
    // clouds, the map's sea) go at half size: a quarter of the pixels to decode when the list
    // first shows, which is most of what its first frame costs.
    list.push_back(RoundButton("list_btn_home", pal::kOrange, House, 100));
    list.push_back(RoundButton("list_btn_guide", pal::kTeal, Question, 120));
    list.push_back(RoundButton("map_btn_left", pal::kBlue, LeftArrow, 100));
    list.push_back(RoundButton("map_btn_right", pal::kBlue, PlayGlyph, 100));
    list.push_back({"list_header", 1080, 600, Home::Package, Header, 0.5});
    list.push_back(RowCard("list_row_a", pal::kOrange));
    list.push_back(RowCard("list_row_b", pal::kTeal));
    list.push_back({"list_clouds", 1080, 460, Home::Package, Clouds, 0.5});
    list.push_back({"map_page", 1000, 1300, Home::Package, SeaPage, 0.5});
    list.push_back({"map_card", 470, 410, Home::Package, BuildingCard});
    list.push_back(WideButton("info_btn_ok", pal::kTeal, TickGlyph, 100));
    list.push_back(WideButton("info_btn_share", pal::kBlue, ShareGlyph, 100));
    list.push_back({"info_sparkle", 96, 96, Home::Package, Sparkle});
}

}  // namespace qv::art
