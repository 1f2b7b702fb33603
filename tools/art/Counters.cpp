// The counters: their pill, the star and house icons, and the big stars of the level dialog.
#include <algorithm>
#include <functional>

#include "Kit.h"
#include "Sprites.h"

namespace qv::art {

namespace {

void CounterPill(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    const PathFn pill = [&](cairo_t* c) { RoundRectPath(c, b, b.h / 2); };
    SoftShadow(cr, pill, 6, 6, 0.2);
    FillPath(cr, pill, Hex(0xD5DDE6));
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {b.x, b.y, b.w, b.h - 8}, (b.h - 8) / 2); }, pal::kWhite);
}

/// A star with rounded tips: the star is stroked round in its rim colour, then the face goes on
/// top, stroked and filled with whatever source `faceSource` sets.
void RoundStar(cairo_t* cr, double cx, double cy, double r, Rgb rim, const std::function<void()>& faceSource) {
    cairo_new_path(cr);
    StarPath(cr, cx, cy + r * 0.06, r * 0.92, r * 0.46);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.2);
    SetColor(cr, rim);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    StarPath(cr, cx, cy, r * 0.8, r * 0.4);
    cairo_set_line_width(cr, r * 0.14);
    faceSource();
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void GoldStar(cairo_t* cr, double cx, double cy, double r) {
    RoundStar(cr, cx, cy, r, pal::kGoldRim,
              [&] { FillVertical(cr, {cx - r, cy - r, 2 * r, 2 * r}, Lighter(pal::kGold, 0.35), pal::kGold); });
    // A white glint on the upper left arm.
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx - r * 0.28, cy - r * 0.12, r * 0.11, r * 0.17); },
             pal::kWhite, 0.8);
}

void EmptyStar(cairo_t* cr, double cx, double cy, double r) {
    RoundStar(cr, cx, cy, r, pal::kStoneJoint, [&] { SetColor(cr, Lighter(pal::kStone, 0.35)); });
}

void House(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    const double cx = w / 2.0;
    const auto at = [&](double x, double y) { return Pt{cx + x * s, y * s}; };
    // Walls, a door, then the roof over them.
    ShadedShape(cr, [&](cairo_t* c) {
        const Pt a = at(-0.34, 0.42);
        RoundRectPath(c, {a.x, a.y, 0.68 * s, 0.46 * s}, 0.08 * s);
    }, pal::kYellow, 0.06 * s, 0.05 * s);
    FillPath(cr, [&](cairo_t* c) {
        const Pt a = at(-0.1, 0.56);
        RoundRectPath(c, {a.x, a.y, 0.2 * s, 0.3 * s}, 0.06 * s);
    }, Darker(pal::kOrange, 0.25));
    ShadedShape(cr, [&](cairo_t* c) {
        RoundedPolygonPath(c, {at(0, 0.06), at(0.48, 0.48), at(-0.48, 0.48)}, 0.08 * s);
    }, pal::kPink, 0.06 * s, 0.05 * s);
}

void StarIcon(cairo_t* cr, int w, int h) { GoldStar(cr, w / 2.0, h / 2.0 + 2, w * 0.45); }

}  // namespace

void AddCounters(SpriteList& list) {
    list.push_back({"counter_bg", 300, 110, Home::Package, CounterPill});
    list.push_back({"icon_star", 96, 96, Home::Package, StarIcon});
    list.push_back({"icon_build", 96, 96, Home::Package, House});
    list.push_back({"star_full", 150, 150, Home::Package, StarIcon});
    list.push_back({"star_empty", 150, 150, Home::Package,
                    [](cairo_t* cr, int w, int h) { EmptyStar(cr, w / 2.0, h / 2.0 + 2, w * 0.45); }});
    // The level result's stars, drawn big rather than scaled up.
    list.push_back({"result_star_full", 220, 220, Home::Package, StarIcon});
    list.push_back({"result_star_empty", 220, 220, Home::Package,
                    [](cairo_t* cr, int w, int h) { EmptyStar(cr, w / 2.0, h / 2.0 + 2, w * 0.45); }});
}

}  // namespace qv::art
