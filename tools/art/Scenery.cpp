/*
 * Paints the parts of the outdoor pictures straight onto the caller's cairo context, where y grows
 * downwards. Each piece covers what is already there, so the order of calls decides what stands in
 * front. Wavy edges are lines sampled every 8 pixels from fixed sine curves, then closed and
 * filled.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::art {

void Sky(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, {0, 0, double(w), double(h)}, pal::kSkyTop, pal::kSkyBottom);
    cairo_fill(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double width) {
    // Everything scales with u: at width 200, u is 20, the bar spans 100 pixels either side of cx
    // and the top puff reaches 76 above cy.
    const double u = width / 10;
    const PathFn puffs = [=](cairo_t* c) {
        RoundRectPath(c, {cx - 5 * u, cy - 0.2 * u, 10 * u, 2.4 * u}, 1.2 * u);
        CirclePath(c, cx - 2.4 * u, cy, 2.0 * u);
        CirclePath(c, cx + 0.6 * u, cy - 1.0 * u, 2.8 * u);
        CirclePath(c, cx + 3.2 * u, cy + 0.4 * u, 1.7 * u);
    };
    cairo_save(cr);
    // The parts overlap in one path; under the even-odd rule the overlaps could come out as holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A light blue underside, then the white puffs a little higher.
    cairo_translate(cr, 0, 0.45 * u);
    FillPath(cr, puffs, Hex(0xC6E6FA), 0.9);
    cairo_translate(cr, 0, -0.45 * u);
    FillPath(cr, puffs, pal::kWhite, 0.96);
    cairo_restore(cr);
}

namespace {

double Wave(double x, double phase, double period, double amp) {
    return amp * std::sin(x / period * 2 * std::numbers::pi + phase);
}

}  // namespace

void Ground(cairo_t* cr, int w, int h, double top, double soilTop) {
    auto edge = [&](cairo_t* c, double base, double amp, double phase) {
        cairo_move_to(c, 0, h);
        for (int x = 0; x <= w; x += 8) cairo_line_to(c, x, base + Wave(x, phase, 540, amp));
        cairo_line_to(c, w, h);
        cairo_close_path(c);
    };
    FillPath(cr, [&](cairo_t* c) { edge(c, top, 14, 0.6); }, Darker(pal::kGrass, 0.12));
    cairo_new_path(cr);
    // The same wave 10 pixels lower leaves the darker green as an even rim; the soil drawn next
    // covers this fill below soilTop.
    edge(cr, top + 10, 14, 0.6);
    FillVertical(cr, {0, top, double(w), soilTop - top}, Lighter(pal::kGrass, 0.12), pal::kGrass);
    cairo_fill(cr);
    // Soil below the grass, with a few rounded pebbles.
    cairo_rectangle(cr, 0, soilTop, w, h - soilTop);
    FillVertical(cr, {0, soilTop, double(w), h - soilTop}, pal::kSoil, Darker(pal::kSoil, 0.15));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double x = 60 + i * 125 + (i % 3) * 17, y = soilTop + 40 + (i % 2) * 60;
        if (y + 20 > h) continue;
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, x, y, 22, 13); }, Darker(pal::kSoil, 0.22));
    }
    // The grass's lip over the soil.
    FillPath(cr, [&](cairo_t* c) {
        cairo_move_to(c, 0, soilTop - 6);
        // This edge swings between soilTop and soilTop + 12, never above the seam, so the straight
        // joint stays hidden.
        for (int x = 0; x <= w; x += 8) cairo_line_to(c, x, soilTop + 6 + Wave(x, 1.3, 90, 6));
        cairo_line_to(c, w, soilTop - 6);
        cairo_close_path(c);
    }, Darker(pal::kGrass, 0.1));
}

void Hills(cairo_t* cr, int w, double top, double bottom, Rgb c, double phase) {
    FillPath(cr, [&](cairo_t* p) {
        cairo_move_to(p, 0, bottom);
        for (int x = 0; x <= w; x += 8) {
            // Two slow waves: broad, gentle hills rather than bumps.
            const double t = x / 620.0 * 2 * std::numbers::pi + phase;
            // The weights add up to 1, so the line stays between top and top + 100; the factor 2.3
            // keeps the hills from repeating every 620 pixels.
            cairo_line_to(p, x, top + 50 - 50 * (0.75 * std::sin(t) + 0.25 * std::sin(t * 2.3 + 1)));
        }
        cairo_line_to(p, w, bottom);
        cairo_close_path(p);
    }, c);
}

void HappyFace(cairo_t* cr, double cx, double cy, double size) {
    const double eye = size * 0.09, dx = size * 0.22, ey = cy - size * 0.08;
    for (double sx : {-1.0, 1.0}) {
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx + sx * dx, ey, eye, eye * 1.25); }, pal::kNavy);
        // The glint's offset is not mirrored by sx, so both eyes catch the light from the upper
        // right.
        FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx + sx * dx + eye * 0.35, ey - eye * 0.45, eye * 0.38); },
                 pal::kWhite);
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx + sx * (dx + eye * 1.5), cy + size * 0.1, eye * 1.2, eye * 0.75); },
                 pal::kCheek, 0.55);
    }
    cairo_new_path(cr);
    // Angles grow clockwise because y points down, so the arc passes through the bottom of its
    // circle: a smile.
    cairo_arc(cr, cx, cy + size * 0.04, size * 0.15, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    cairo_set_line_width(cr, std::max(6.0, size * 0.06));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, pal::kNavy);
    cairo_stroke(cr);
}

}  // namespace qv::art
