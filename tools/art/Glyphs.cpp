/*
 * Builds each figure from cairo paths measured in fractions of `s` around (cx, cy), so it scales
 * as a whole. The cross, the tick and the back arrow's shaft are round-ended lines from
 * StrokePolyline; the rest are filled outlines made with Kit's path builders. Each figure starts a
 * fresh path and sets its own colour, so it can be painted twice in a row, as PlateIcon does.
 */
#include "Glyphs.h"

#include <cmath>
#include <numbers>

namespace qv::art {

namespace {

// After cairo_new_path there is no current point, so the first cairo_line_to acts as a move and
// the loop needs no special first step.
void StrokePolyline(cairo_t* cr, const std::vector<Pt>& points, double width, Rgb c) {
    cairo_new_path(cr);
    for (const Pt& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
}

}  // namespace

void GearGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    constexpr int kTeeth = 8;
    const double outer = s * 0.5, inner = s * 0.37;
    std::vector<Pt> points;
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * 2 * std::numbers::pi / kTeeth;
        // Half of one tooth's 45 degree share. Tips reach 10.1 degrees either side of `a` and feet
        // 21.4, leaving a narrow valley before the next tooth.
        const double half = std::numbers::pi / kTeeth;
        // Each tooth: two points out, two points in, so the teeth are wide and blunt.
        for (auto [da, r] : {std::pair{-half * 0.95, inner}, {-half * 0.45, outer}, {half * 0.45, outer},
                             {half * 0.95, inner}})
            points.push_back({cx + r * std::cos(a + da), cy + r * std::sin(a + da)});
    }
    cairo_new_path(cr);
    RoundedPolygonPath(cr, points, s * 0.05);
    // The hole, drawn the other way round so the winding rule leaves it open.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * std::numbers::pi, 0);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, c);
    cairo_fill(cr);
}

void MapGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // Three panels folded in a zigzag; the middle one a shade darker, so the folds show.
    const double w = s * 0.92, h = s * 0.72, dip = s * 0.08;
    const double x0 = cx - w / 2, y0 = cy - h / 2;
    for (int i = 0; i < 3; ++i) {
        const double a = x0 + i * w / 3, b = a + w / 3;
        // Odd panels slope the other way, so each panel's right edge has the same height as the
        // next one's left edge and the folds meet.
        const double ta = (i % 2 ? y0 + dip : y0), tb = (i % 2 ? y0 : y0 + dip);
        FillPath(cr, [&](cairo_t* p) { PolygonPath(p, {{a, ta}, {b, tb}, {b, tb + h}, {a, ta + h}}); },
                 i == 1 ? Darker(c, 0.1) : c);
    }
    // A path across the map in the fold colour, dotted with big round dots.
    for (int i = 0; i < 4; ++i) {
        const double x = x0 + w * (0.2 + i * 0.2), y = cy + h * 0.18 - (i % 2) * h * 0.2;
        FillPath(cr, [&](cairo_t* p) { CirclePath(p, x, y, s * 0.045); }, Darker(c, 0.3));
    }
}

void BackArrowGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double h = s * 0.5;
    cairo_new_path(cr);
    RoundedPolygonPath(cr, {{cx - h, cy}, {cx - h * 0.1, cy - h * 0.85}, {cx - h * 0.1, cy + h * 0.85}}, s * 0.06);
    SetColor(cr, c);
    cairo_fill(cr);
    // The shaft starts inside the head, which hides its left cap. The right cap adds 0.3 h, ending
    // the arrow at cx + 1.02 h.
    StrokePolyline(cr, {{cx - h * 0.3, cy}, {cx + h * 0.72, cy}}, s * 0.3, c);
}

void CrossGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double r = s * 0.32;
    StrokePolyline(cr, {{cx - r, cy - r}, {cx + r, cy + r}}, s * 0.24, c);
    StrokePolyline(cr, {{cx + r, cy - r}, {cx - r, cy + r}}, s * 0.24, c);
}

void TickGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    StrokePolyline(cr, {{cx - s * 0.36, cy + s * 0.02}, {cx - s * 0.1, cy + s * 0.28}, {cx + s * 0.38, cy - s * 0.26}},
                   s * 0.24, c);
}

void PlayGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double h = s * 0.5;
    cairo_new_path(cr);
    RoundedPolygonPath(cr, {{cx - h * 0.7, cy - h}, {cx + h, cy}, {cx - h * 0.7, cy + h}}, s * 0.12);
    SetColor(cr, c);
    cairo_fill(cr);
}

}  // namespace qv::art
