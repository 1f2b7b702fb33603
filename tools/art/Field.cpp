// The game field: its sky, the ground and wall tiles, the ruler with its height marker, the top
// line, the tray with its three slots, and the frame of the level's building picture.
// Sizes follow the field: 100 pixels to a world unit, cells of 0.64 units.
#include <algorithm>
#include <cmath>

#include "Kit.h"
#include "Scenery.h"
#include "Sprites.h"
#include "Text.h"

namespace qv::art {

namespace {

constexpr int kCell = 64;

// The sky is drawn bright; the field tints it darker as the tower climbs.
void FieldSky(cairo_t* cr, int w, int h) {
    Sky(cr, w, h);
    Cloud(cr, 220, 360, 300);
    Cloud(cr, 820, 720, 260);
    Cloud(cr, 300, 1180, 220);
}

void GroundTile(cairo_t* cr, int w, int h) {
    SetColor(cr, pal::kSoil);
    cairo_paint(cr);
    // A few darker pebbles so the row does not look flat.
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, w * 0.28, h * 0.72, 6, 4); }, Darker(pal::kSoil, 0.2));
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, w * 0.74, h * 0.82, 5, 3.5); }, Darker(pal::kSoil, 0.2));
    // The grass on top, with a lighter highlight along its edge.
    FillVertical(cr, {0, 0, static_cast<double>(w), h * 0.42}, Lighter(pal::kGrass, 0.15), pal::kGrass);
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    cairo_fill(cr);
    SetColor(cr, Darker(pal::kGrass, 0.25));
    cairo_rectangle(cr, 0, h * 0.42 - 4, w, 4);
    cairo_fill(cr);
    SetColor(cr, Lighter(pal::kGrass, 0.45));
    cairo_rectangle(cr, 0, 0, w, 3);
    cairo_fill(cr);
}

void WallTile(cairo_t* cr, int w, int h) {
    SetColor(cr, pal::kStone);
    cairo_paint(cr);
    // Two courses of stones with joints; the second course is offset by half a stone.
    SetColor(cr, pal::kStoneJoint);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 0, h / 2.0);
    cairo_line_to(cr, w, h / 2.0);
    cairo_move_to(cr, 0, h - 2.0);
    cairo_line_to(cr, w, h - 2.0);
    cairo_move_to(cr, w / 2.0, 0);
    cairo_line_to(cr, w / 2.0, h / 2.0);
    cairo_move_to(cr, 2, h / 2.0);
    cairo_line_to(cr, 2, h);
    cairo_stroke(cr);
    SetColor(cr, pal::kWhite, 0.35);
    cairo_rectangle(cr, 6, 4, w / 2.0 - 10, 3);
    cairo_rectangle(cr, 8, h / 2.0 + 4, w - 16, 3);
    cairo_fill(cr);
}

// A vertical measuring strip: ticks every 10 pixels, a longer one every 50.
void Ruler(cairo_t* cr, int w, int h) {
    const Box strip{8, 0, w - 16.0, static_cast<double>(h)};
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, strip, 12); }, pal::kWhite, 0.75);
    SetColor(cr, pal::kNavy, 0.7);
    for (int y = 10; y < h; y += 10) {
        const double len = (y % 50 == 0) ? strip.w * 0.7 : strip.w * 0.35;
        cairo_rectangle(cr, strip.x, y - 1.5, len, 3);
    }
    cairo_fill(cr);
}

// The height marker: a gold arrow pointing at the ruler from the left.
void Marker(cairo_t* cr, int w, int h) {
    const PathFn arrow = [&](cairo_t* c) {
        RoundedPolygonPath(c, {{4, 6}, {w - 22.0, 6}, {w - 4.0, h / 2.0}, {w - 22.0, h - 6.0}, {4, h - 6.0}}, 8);
    };
    SoftShadow(cr, arrow, 3, 3, 0.25);
    ShadedShape(cr, arrow, pal::kGold, 3, 0);
    cairo_set_line_width(cr, 3);
    SetColor(cr, pal::kGoldRim);
    arrow(cr);
    cairo_stroke(cr);
}

// The top line: a dashed white line across the middle of a clear band.
void TopLine(cairo_t* cr, int w, int h) {
    SetColor(cr, pal::kWhite, 0.85);
    const double y = h / 2.0;
    for (double x = 10; x < w; x += 60) {
        RoundRectPath(cr, {x, y - 5, 36, 10}, 5);
        cairo_fill(cr);
    }
}

// The tray: a wooden shelf across the bottom of the screen.
void Tray(cairo_t* cr, int w, int h) {
    FillVertical(cr, {0, 0, static_cast<double>(w), static_cast<double>(h)}, Hex(0xE8C9A0), Hex(0xC99A66));
    cairo_paint(cr);
    SetColor(cr, Darker(Hex(0xC99A66), 0.2));
    cairo_rectangle(cr, 0, 0, w, 10);
    cairo_fill(cr);
    SetColor(cr, Lighter(Hex(0xE8C9A0), 0.4));
    cairo_rectangle(cr, 0, 10, w, 3);
    cairo_fill(cr);
}

// A slot of the tray: a soft recess the waiting block sits in.
void Slot(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b, 36); }, Darker(Hex(0xC99A66), 0.15), 0.45);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b.Inset(8), 30); }, Hex(0xF4E4CC), 0.7);
}

// The frame of the level's building picture (top left of the level field).
void FigureFrame(cairo_t* cr, int w, int h) { Plate(cr, PlateBox(w, h), 32, pal::kWhite, 8); }

// A countdown number: a big round badge in a cheerful colour with a thick white rim, the digit
// in white with a dark outline, and a few sparkles, so a small child sees at once that the
// building is about to be judged.
void CountdownBadge(cairo_t* cr, int w, int h, Rgb colour, const char* digit) {
    const double cx = w / 2.0, cy = h / 2.0 - 6, r = std::min(w, h) / 2.0 - 24;
    SoftShadow(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, 10, 10, 0.3);
    FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, pal::kWhite);
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r - 16); }, colour, 10, 0);
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14); }, pal::kWhite, 0.45);
    TextStyle style;
    style.size = r * 1.45;
    style.fill = pal::kWhite;
    style.outline = 10;
    style.outlineColor = Darker(colour, 0.45);
    style.shadow = true;
    DrawText(cr, digit, {cx - r, cy - r * 0.92, 2 * r, 2 * r}, style);
    for (const Pt spark : {Pt{cx + r * 0.86, cy - r * 0.78}, Pt{cx - r * 0.92, cy + r * 0.7}})
        FillPath(cr, [&](cairo_t* c) { StarPath(c, spark.x, spark.y, 20, 8, 4); }, pal::kYellow);
}

// A puff of dust where a block lands: three soft, overlapping white blobs fading out at their
// rims (the game tints and fades it).
void DustPuff(cairo_t* cr, int w, int h) {
    const double r = std::min(w, h) / 2.0;
    const auto blob = [&](double cx, double cy, double radius, double alpha) {
        cairo_pattern_t* soft = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
        cairo_pattern_add_color_stop_rgba(soft, 0.0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(soft, 0.55, 1, 1, 1, alpha * 0.8);
        cairo_pattern_add_color_stop_rgba(soft, 1.0, 1, 1, 1, 0);
        cairo_set_source(cr, soft);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(soft);
    };
    blob(w * 0.36, h * 0.58, r * 0.62, 0.8);
    blob(w * 0.64, h * 0.56, r * 0.58, 0.8);
    blob(w * 0.5, h * 0.4, r * 0.6, 0.9);
}

}  // namespace

void AddField(SpriteList& list) {
    list.push_back({"countdown_3", 400, 400, Home::Package, [](cairo_t* cr, int w, int h) { CountdownBadge(cr, w, h, pal::kTeal, "3"); }});
    list.push_back({"countdown_2", 400, 400, Home::Package, [](cairo_t* cr, int w, int h) { CountdownBadge(cr, w, h, pal::kOrange, "2"); }});
    list.push_back({"countdown_1", 400, 400, Home::Package, [](cairo_t* cr, int w, int h) { CountdownBadge(cr, w, h, pal::kPink, "1"); }});
    list.push_back({"field_sky", 1080, 1920, Home::Package, FieldSky, 0.5});
    list.push_back({"field_ground", kCell, kCell, Home::Package, GroundTile});
    list.push_back({"field_wall", kCell, kCell, Home::Package, WallTile});
    list.push_back({"field_ruler", 50, 400, Home::Package, Ruler});
    list.push_back({"field_marker", 70, 48, Home::Package, Marker});
    list.push_back({"field_dust", 64, 64, Home::Package, DustPuff});
    list.push_back({"field_line", 1080, 120, Home::Package, TopLine});
    list.push_back({"field_tray", 1080, 260, Home::Package, Tray});
    list.push_back({"field_slot", 180, 170, Home::Package, Slot});
    list.push_back({"field_figure", 300, 300, Home::Package, FigureFrame});
}

}  // namespace qv::art
