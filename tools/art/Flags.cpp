// Language flags for the settings list (120 x 80), named by the language.
#include <cmath>
#include <numbers>

#include "Kit.h"
#include "Sprites.h"

namespace qv::art {

namespace {

// Flags are rounded cards with a soft shadow; the picture is clipped to the card.
template <class Paint>
void FlagCard(cairo_t* cr, int w, int h, Paint paint) {
    const Box card{4, 2, w - 8.0, h - 10.0};
    const PathFn shape = [&](cairo_t* c) { RoundRectPath(c, card, 14); };
    SoftShadow(cr, shape, 4, 4, 0.2);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    paint(card);
    // A gentle sheen over the top half.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, card.y, 0, card.y + card.h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_paint(cr);
    cairo_restore(cr);
}

void ChineseFlag(cairo_t* cr, int w, int h) {
    FlagCard(cr, w, h, [&](Box b) {
        SetColor(cr, Hex(0xEE1C25));
        cairo_paint(cr);
        const double u = b.h / 20;  // the flag's grid: 30 x 20
        const Rgb star = Hex(0xFFDE00);
        FillPath(cr, [&](cairo_t* c) { StarPath(c, b.x + 5 * u, b.y + 5 * u, 3.4 * u, 1.35 * u); }, star);
        const Pt small[] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
        for (const Pt& p : small)
            FillPath(cr, [&](cairo_t* c) { StarPath(c, b.x + p.x * u, b.y + p.y * u, 1.25 * u, 0.5 * u); }, star);
    });
}

void EnglishFlag(cairo_t* cr, int w, int h) {
    FlagCard(cr, w, h, [&](Box b) {
        const Rgb blue = Hex(0x012169), red = Hex(0xC8102E);
        SetColor(cr, blue);
        cairo_paint(cr);
        const auto bar = [&](double x0, double y0, double x1, double y1, double width, Rgb c) {
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_set_line_width(cr, width);
            SetColor(cr, c);
            cairo_stroke(cr);
        };
        const double x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
        // Widths kept generous so the crosses read at a small size.
        bar(x0, y0, x1, y1, 16, pal::kWhite);
        bar(x1, y0, x0, y1, 16, pal::kWhite);
        bar(x0, y0, x1, y1, 6, red);
        bar(x1, y0, x0, y1, 6, red);
        bar(b.Cx(), y0, b.Cx(), y1, 22, pal::kWhite);
        bar(x0, b.Cy(), x1, b.Cy(), 22, pal::kWhite);
        bar(b.Cx(), y0, b.Cx(), y1, 12, red);
        bar(x0, b.Cy(), x1, b.Cy(), 12, red);
    });
}

}  // namespace

void AddFlags(SpriteList& list) {
    list.push_back({"Chinese", 120, 80, Home::Package, ChineseFlag});
    list.push_back({"English", 120, 80, Home::Package, EnglishFlag});
}

}  // namespace qv::art
