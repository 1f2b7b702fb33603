#include "AppIcon.h"

#include <numbers>

#include "Kit.h"
#include "Scenery.h"

namespace qv::art {

namespace {

constexpr double kDesign = 512;  // drawn in a 512-pixel square, scaled to the size asked for

void Tile(cairo_t* cr) {
    const Box tile{16, 16, kDesign - 32, kDesign - 32};
    SoftShadow(cr, [&](cairo_t* c) { RoundRectPath(c, tile, 108); }, 8, 10, 0.25);
    cairo_save(cr);
    RoundRectPath(cr, tile, 108);
    cairo_clip(cr);
    FillVertical(cr, tile, pal::kSkyTop, pal::kSkyBottom);  // sets the source only
    cairo_paint(cr);
    Cloud(cr, 150, 130, 150);
    FillPath(cr, [](cairo_t* c) { cairo_rectangle(c, 0, 418, kDesign, kDesign); }, pal::kGrass);
    cairo_restore(cr);
}

// Three blocks stacked a little askew, as a child's tower stands: the widest at the bottom.
void Tower(cairo_t* cr) {
    struct Block {
        Box box;
        double turnDegrees;
        Rgb color;
        double faceSize;
    };
    const Block blocks[] = {
        {{116, 300, 280, 122}, 0, pal::kOrange, 92},
        {{156, 190, 200, 112}, -4, pal::kTeal, 80},
        {{196, 86, 124, 108}, 5, pal::kPink, 70},
    };
    for (const Block& b : blocks) {
        cairo_save(cr);
        cairo_translate(cr, b.box.Cx(), b.box.Cy());
        cairo_rotate(cr, b.turnDegrees * std::numbers::pi / 180);
        const Box local{-b.box.w / 2, -b.box.h / 2, b.box.w, b.box.h};
        const PathFn shape = [&](cairo_t* c) { RoundRectPath(c, local, 26); };
        SoftShadow(cr, shape, 6, 6, 0.2);
        ShadedShape(cr, shape, b.color, 0, 10);
        HappyFace(cr, 0, 0, b.faceSize);
        cairo_restore(cr);
    }
}

}  // namespace

void DrawAppIcon(cairo_t* cr, int size) {
    cairo_save(cr);
    cairo_scale(cr, size / kDesign, size / kDesign);
    Tile(cr);
    Tower(cr);
    cairo_restore(cr);
}

}  // namespace qv::art
