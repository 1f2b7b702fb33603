// Full-screen backgrounds (loading, home), the dialog card, the tip bubble and plain white.
#include <cmath>
#include <numbers>

#include "Scenery.h"
#include "Kit.h"
#include "Sprites.h"

namespace qv::art {

namespace {

void LoadingBackground(cairo_t* cr, int w, int h) {
    Sky(cr, w, h);
    Cloud(cr, 260, 330, 380);
    Cloud(cr, 840, 600, 300);
    Cloud(cr, 330, 1080, 260);
    Cloud(cr, 860, 1380, 220);
    Ground(cr, w, h, 1650, 1800);
}

void Sun(cairo_t* cr, double cx, double cy, double r) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 2.2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.93, 0.6, 0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_paint(cr);
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, pal::kYellow);
}

// A little tower of blocks standing on the grass, its bottom centre at (x, y).
void BlockTower(cairo_t* cr, double x, double y) {
    const auto block = [&](const PathFn& shape, Rgb c) {
        SoftShadow(cr, shape, 6, 6, 0.2);
        ShadedShape(cr, shape, c, 0, 8);
    };
    block([&](cairo_t* c) { RoundRectPath(c, {x - 120, y - 62, 240, 62}, 18); }, pal::kBlue);
    block([&](cairo_t* c) { RoundRectPath(c, {x - 100, y - 172, 104, 104}, 22); }, pal::kOrange);
    block([&](cairo_t* c) { RoundRectPath(c, {x + 8, y - 172, 92, 104}, 22); }, pal::kTeal);
    block([&](cairo_t* c) { RoundRectPath(c, {x - 70, y - 246, 140, 68}, 18); }, pal::kYellow);
    block([&](cairo_t* c) { RoundedPolygonPath(c, {{x, y - 352}, {x + 76, y - 252}, {x - 76, y - 252}}, 18); },
          pal::kPink);
}

void HomeBackground(cairo_t* cr, int w, int h) {
    Sky(cr, w, h);
    Sun(cr, 880, 260, 90);
    Cloud(cr, 230, 300, 340);
    Cloud(cr, 700, 560, 260);
    Cloud(cr, 240, 900, 220);
    Hills(cr, w, 1240, 1600, Hex(0xA9DCC0), 0.3);
    Hills(cr, w, 1350, 1600, Hex(0x95D47E), 2.1);
    Ground(cr, w, h, 1540, 1780);
    BlockTower(cr, 955, 1790);  // on the grass, clear of the mode buttons
}

void DialogCard(cairo_t* cr, int w, int h) {
    const Box card = PlateBox(w, h);
    const PathFn whole = [&](cairo_t* c) { RoundRectPath(c, card, 40); };
    SoftShadow(cr, whole, 6, 8, 0.2);
    FillPath(cr, whole, Hex(0xD5DDE6));
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {card.x, card.y, card.w, card.h - 10}, 40); }, pal::kWhite);
}

void TipBubble(cairo_t* cr, int w, int h) {
    // The tail points up, toward the counter the tip is about.
    const Box body{6, 30, w - 12.0, h - 42.0};
    const double cx = w / 2.0;
    const PathFn bubble = [&](cairo_t* c) {
        RoundRectPath(c, body, 36);
        RoundedPolygonPath(c, {{cx, 4}, {cx + 34, body.y + 8}, {cx - 34, body.y + 8}}, 8);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SoftShadow(cr, bubble, 6, 6, 0.2);
    cairo_save(cr);
    cairo_translate(cr, 0, 6);
    FillPath(cr, bubble, Hex(0xD5DDE6));
    cairo_restore(cr);
    // A blue-grey rim keeps the bubble and its tail apart from a white cloud behind them; the
    // fill covers the rim's inner half and the seam between tail and body.
    cairo_new_path(cr);
    bubble(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    SetColor(cr, Hex(0x7C93AD));
    cairo_stroke(cr);
    FillPath(cr, bubble, pal::kWhite);
}

void White(cairo_t* cr, int, int) {
    SetColor(cr, pal::kWhite);
    cairo_paint(cr);
}

}  // namespace

void AddBackgrounds(SpriteList& list) {
    list.push_back({"loading_bg", 1080, 1920, Home::BuiltIn, LoadingBackground, 0.5});
    list.push_back({"bg_home", 1080, 1920, Home::Package, HomeBackground, 0.5});
    list.push_back({"bg_dialog", 920, 1100, Home::Package, DialogCard});
    list.push_back({"bg_tip", 420, 160, Home::Package, TipBubble});
    list.push_back({"white", 16, 16, Home::Package, White});
}

}  // namespace qv::art
