// The built-in sprites of the loading screen: the logo, the progress bar, the four loading
// blocks, the "Loading" texts and the glints of the block effect.
#include <cmath>
#include <numbers>
#include <string>

#include "Scenery.h"
#include "Sprites.h"
#include "Text.h"

namespace qv::art {

namespace {

// Draws the loading screen's art with cairo and registers it under fixed names. AddLoading pairs a
// canvas size with a drawing callback, and the callbacks share helpers: FriendlyBlock layers the
// blocks, while Glow and Glint build both sparkles. Several drawings use fixed pixel coordinates,
// so a canvas size in AddLoading can't change without adjusting its drawing.
constexpr Rgb kBlockColors[] = {pal::kOrange, pal::kTeal, pal::kPink, pal::kBlue, pal::kYellow};

void Logo(cairo_t* cr, int, int) {
    const std::string letters[] = {"Q", "u", "o", "r", "v", "e", "l"};
    constexpr double kW = 104, kH = 150, kGap = 6;
    // Seven tiles and six gaps take 7 * 104 + 6 * 6 = 764 px, leaving 18 px each side. The 800
    // must match the logo's registered width.
    const double left = (800 - (7 * kW + 6 * kGap)) / 2;
    for (int i = 0; i < 7; ++i) {
        // Positive lift raises a tile: i = 1 gives about 19.6, so its centre sits near y = 130.
        const double lift = 22 * std::sin(i * 1.1);
        const double turn = (i % 2 ? 4.0 : -4.0) * std::numbers::pi / 180;
        const double cx = left + i * (kW + kGap) + kW / 2, cy = 150 - lift;
        cairo_save(cr);
        // Moving the origin to the tile's centre before rotating makes it tilt in place.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn);
        Plate(cr, {-kW / 2, -kH / 2, kW, kH}, 28, kBlockColors[i % 5], 10);
        // The text box ends 14 px above the plate's foot, clear of its 10 px edge.
        DrawText(cr, letters[i], {-kW / 2, -kH / 2 - 6, kW, kH - 8},
                 {.script = Script::Latin, .size = 112, .fill = pal::kWhite, .outline = 5,
                  .outlineColor = pal::kNavy});
        cairo_restore(cr);
    }
}

void BarBack(cairo_t* cr, int w, int h) {
    const Box track{0, 0, double(w), double(h)};
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, track, h / 2.0); }, Hex(0xE4EEF6));
    // Inner shade along the top, as if the track were pressed in.
    cairo_save(cr);
    RoundRectPath(cr, track, h / 2.0);
    cairo_clip(cr);
    cairo_new_path(cr);
    RoundRectPath(cr, {-10, 8, w + 20.0, h + 20.0}, h / 2.0);
    // Under the even-odd rule the overlap of the two shapes stays empty, so the shade falls only
    // above and around the lowered inner shape. The clip trims what spills outside the track.
    cairo_rectangle(cr, -20, -20, w + 40, h + 40);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, pal::kStoneJoint, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

void BarFill(cairo_t* cr, int w, int h) {
    // The plate fills the whole canvas, leaving no margin for a shadow, so that is turned off.
    Plate(cr, {0, 0, double(w), double(h)}, h / 2.0, pal::kOrange, 8, false);
}

// A loading block: a soft shadow, the shaded shape with a darker lower edge, and a face.
void FriendlyBlock(cairo_t* cr, const PathFn& shape, Rgb c, double faceX, double faceY, double faceSize) {
    SoftShadow(cr, shape, 6, 6, 0.2);
    ShadedShape(cr, shape, c, 0, 8);
    HappyFace(cr, faceX, faceY, faceSize);
}

void LoadBlock(cairo_t* cr, int kind) {
    switch (kind) {
    case 0:
        FriendlyBlock(cr, [](cairo_t* c) { RoundRectPath(c, {14, 12, 112, 108}, 26); }, pal::kOrange, 70, 68, 96);
        break;
    case 1:
        // The face sits low because the triangle widens downward: about 88 px across at y = 88,
        // before rounding.
        FriendlyBlock(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{70, 10}, {132, 120}, {8, 120}}, 22); },
                      pal::kTeal, 70, 88, 62);
        break;
    case 2:
        FriendlyBlock(cr, [](cairo_t* c) {
            // Keeps the arc from being joined to an earlier point. The later arcs join by straight
            // lines, forming a dome with 8 px rounded bottom corners.
            cairo_new_sub_path(c);
            cairo_arc(c, 70, 104, 62, std::numbers::pi, 2 * std::numbers::pi);
            cairo_line_to(c, 132, 112);
            cairo_arc(c, 124, 112, 8, 0, std::numbers::pi / 2);
            cairo_arc(c, 16, 112, 8, std::numbers::pi / 2, std::numbers::pi);
            cairo_close_path(c);
        }, pal::kPink, 70, 84, 74);
        break;
    default:
        FriendlyBlock(cr, [](cairo_t* c) { RoundRectPath(c, {6, 40, 128, 60}, 20); }, pal::kBlue, 70, 72, 64);
        break;
    }
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so ours can go before painting.
    cairo_pattern_destroy(g);
    cairo_paint(cr);
}

// A four-pointed glint with soft, slightly curved arms.
void Glint(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    FillPath(cr, [&](cairo_t* p) {
        const double k = r * 0.16;
        cairo_move_to(p, cx, cy - r);
        // Both control points coincide near the centre, pulling the side inward: its midpoint lies
        // about 0.245 r from the centre on each axis.
        cairo_curve_to(p, cx + k, cy - k, cx + k, cy - k, cx + r, cy);
        cairo_curve_to(p, cx + k, cy + k, cx + k, cy + k, cx, cy + r);
        cairo_curve_to(p, cx - k, cy + k, cx - k, cy + k, cx - r, cy);
        cairo_curve_to(p, cx - k, cy - k, cx - k, cy - k, cx, cy - r);
        cairo_close_path(p);
    }, c);
}

void Sparkle(cairo_t* cr, int w, int h) {
    const double c = w / 2.0;
    Glow(cr, c, h / 2.0, c, pal::kGold, 0.55);
    // On a 96 px canvas the radii are about 45 and 35, so pale gold shows around the white glint.
    Glint(cr, c, c, c * 0.94, Lighter(pal::kGold, 0.35));
    Glint(cr, c, c, c * 0.72, pal::kWhite);
    FillPath(cr, [&](cairo_t* p) { CirclePath(p, c, c, c * 0.16); }, pal::kWhite);
}

void SparkleRing(cairo_t* cr, int w, int) {
    const double c = w / 2.0;
    Glow(cr, c, c, c, pal::kGold, 0.25);
    cairo_new_path(cr);
    CirclePath(cr, c, c, 56);
    cairo_set_line_width(cr, 16);
    SetColor(cr, pal::kGold, 0.9);
    cairo_stroke(cr);
    // Stroking cleared the path, so the circle is built again. The 7 px white line leaves 4.5 px
    // of gold on either side.
    CirclePath(cr, c, c, 56);
    cairo_set_line_width(cr, 7);
    SetColor(cr, pal::kWhite);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // The glints start at 22.5 degrees and step by 45. The larger ones reach at most 56 + 17 =
        // 73 px from the centre, within the 80 px half-width.
        const double a = i * std::numbers::pi / 4 + std::numbers::pi / 8;
        const double r = i % 2 ? 12 : 17;
        Glint(cr, c + 56 * std::cos(a), c + 56 * std::sin(a), r, pal::kWhite);
    }
}

void LoadText(cairo_t* cr, int w, int h, const std::string& text, Script script) {
    DrawText(cr, text, {0, 0, double(w), double(h)}, {.script = script, .size = 76, .fill = pal::kNavy});
}

}  // namespace

void AddLoading(SpriteList& list) {
    list.push_back({"logo", 800, 300, Home::BuiltIn, Logo});
    list.push_back({"bar_back", 760, 64, Home::BuiltIn, BarBack});
    list.push_back({"bar_fill", 760, 64, Home::BuiltIn, BarFill});
    for (int i = 0; i < 4; ++i)
        list.push_back({"load_block_" + std::to_string(i), 140, 140, Home::BuiltIn,
                        [i](cairo_t* cr, int, int) { LoadBlock(cr, i); }});
    list.push_back({"load_text_cn", 420, 110, Home::BuiltIn,
                    [](cairo_t* cr, int w, int h) { LoadText(cr, w, h, "加载中…", Script::Chinese); }});
    list.push_back({"load_text_en", 420, 110, Home::BuiltIn,
                    [](cairo_t* cr, int w, int h) { LoadText(cr, w, h, "Loading…", Script::Latin); }});
    list.push_back({"sparkle", 96, 96, Home::BuiltIn, Sparkle});
    list.push_back({"sparkle_ring", 160, 160, Home::BuiltIn, SparkleRing});
}

}  // namespace qv::art
