// The in-game panel and the free-game result: the restart and picture buttons, the block
// counter's icon, the overlap hint bubble, the tutorial's hand, markers and skip button, and the
// result card's ribbon, figure tiles, icons and buttons.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "HudArt.h"
#include "Sprites.h"

namespace qv::art {

constexpr double kPi = std::numbers::pi;

// Uses up the path the caller has built. Width, caps, joins and colour stay set on the context
// afterwards.
void Stroke(cairo_t* cr, double width, Rgb c) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
}

// ---- figures, each in one colour so a plate can give it depth ----------------------------------

/// A circular arrow: most of a ring, its arrowhead at the top right, turning clockwise.
void RefreshGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double r = s * 0.34;
    const double end = -kPi * 0.28;  // where the arrowhead sits
    cairo_new_path(cr);
    // Angles grow clockwise on screen, since y points down. With `end` at -0.28 pi the ring runs
    // from 0.04 pi to 1.62 pi, stopping 0.1 pi short of the arrowhead at 1.72 pi; the rest of the
    // turn is the gap.
    cairo_arc(cr, cx, cy, r, end + kPi * 0.32, end + kPi * 1.9);
    Stroke(cr, s * 0.17, c);
    const Pt tip{cx + r * std::cos(end), cy + r * std::sin(end)};
    // The head points along the ring's clockwise tangent at `end`.
    const double tx = -std::sin(end), ty = std::cos(end);
    const double nx = std::cos(end), ny = std::sin(end);
    const double len = s * 0.3, half = s * 0.2;
    cairo_new_path(cr);
    // (tx, ty) follows the ring and (nx, ny) points out from its centre. The point lies 0.55 `len`
    // ahead of `tip` and the base 0.45 behind, so the head straddles the ring's line.
    RoundedPolygonPath(cr, {{tip.x + tx * len * 0.55, tip.y + ty * len * 0.55},
                            {tip.x - tx * len * 0.45 + nx * half, tip.y - ty * len * 0.45 + ny * half},
                            {tip.x - tx * len * 0.45 - nx * half, tip.y - ty * len * 0.45 - ny * half}},
                       s * 0.04);
    SetColor(cr, c);
    cairo_fill(cr);
}

/// A framed picture of a little building: what the button opens.
void PictureGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const Box frame{cx - s * 0.42, cy - s * 0.36, s * 0.84, s * 0.72};
    cairo_new_path(cr);
    RoundRectPath(cr, frame, s * 0.1);
    Stroke(cr, s * 0.1, c);
    // The building's ground line, at cy + 0.23 s. The frame's stroke reaches in to cy + 0.31 s, so
    // 0.08 s stays clear below the walls.
    const double base = frame.y + frame.h - s * 0.13;
    FillPath(cr, [&](cairo_t* p) { RoundRectPath(p, {cx - s * 0.17, base - s * 0.24, s * 0.34, s * 0.24}, s * 0.03); },
             c);
    // The eaves lie 0.02 s below the top of the walls, so the two fills overlap and no seam shows.
    FillPath(cr, [&](cairo_t* p) {
        RoundedPolygonPath(p, {{cx, base - s * 0.44}, {cx + s * 0.25, base - s * 0.22}, {cx - s * 0.25, base - s * 0.22}},
                           s * 0.03);
    }, c);
}

// Roof and walls overlap by 0.08 s, which hides the walls' rounded upper corners and makes the two
// fills read as one figure.
void HouseGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    FillPath(cr, [&](cairo_t* p) {
        RoundedPolygonPath(p, {{cx, cy - s * 0.46}, {cx + s * 0.48, cy - s * 0.02}, {cx - s * 0.48, cy - s * 0.02}},
                           s * 0.06);
    }, c);
    FillPath(cr, [&](cairo_t* p) { RoundRectPath(p, {cx - s * 0.32, cy - s * 0.1, s * 0.64, s * 0.5}, s * 0.07); }, c);
}

/// Two arrowheads pointing right: skip ahead.
void SkipGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // Before rounding, the heads span -0.42 s to 0 and 0 to 0.42 s, so the pair is centred on cx
    // and the first tip meets the back of the second.
    for (double dx : {-0.22, 0.2}) {
        FillPath(cr, [&](cairo_t* p) {
            const double x = cx + dx * s;
            RoundedPolygonPath(p, {{x - s * 0.2, cy - s * 0.3}, {x + s * 0.22, cy}, {x - s * 0.2, cy + s * 0.3}}, s * 0.06);
        }, c);
    }
}

// ---- buttons -------------------------------------------------------------------------------

SpriteDef RoundButton(const char* name, Rgb plate, GlyphFn glyph, double size) {
    // The painter captures by value because it runs after this call has returned. It ignores the
    // size passed to it and relies on constants for 180 x 180. RoundPlate puts its face half an
    // edge above kCy, at 80.5, so the figure is centred there.
    return {name, 180, 180, Home::Package, [=](cairo_t* cr, int, int) {
                constexpr double kCx = 90, kCy = 85, kR = 80, kEdge = 9;
                RoundPlate(cr, kCx, kCy, kR, plate, kEdge);
                PlateIcon(cr, [&](cairo_t* c, Rgb col) { glyph(c, kCx, kCy - kEdge / 2, size, col); }, Darker(plate, 0.3));
            }};
}

// The edge of 10 appears twice and must match: Plate takes it off the face, and the figure is
// centred on what is left. At 380 x 160 the box is {6, 3, 368, 145}, the face is 135 high and the
// figure's centre is at y = 70.5.
SpriteDef WideButton(const char* name, int w, int h, Rgb plate, GlyphFn glyph, double size) {
    return {name, w, h, Home::Package, [=](cairo_t* cr, int iw, int ih) {
                const Box b = PlateBox(iw, ih);
                Plate(cr, b, 36, plate, 10);
                PlateIcon(cr, [&](cairo_t* c, Rgb col) { glyph(c, b.Cx(), b.y + (b.h - 10) / 2, size, col); },
                          Darker(plate, 0.3));
            }};
}

// ---- cards, bubbles and tiles ----------------------------------------------------------------

void Card(cairo_t* cr, Box b, double radius, double edge) {
    // `b` includes the grey edge, so content belongs in the middle of b.h - edge, as HintBubble
    // places its badge.
    const PathFn whole = [&](cairo_t* c) { RoundRectPath(c, b, radius); };
    SoftShadow(cr, whole, 6, 8, 0.2);
    FillPath(cr, whole, Hex(0xD5DDE6));
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {b.x, b.y, b.w, b.h - edge}, radius); }, pal::kWhite);
}

namespace {

/// The overlap hint: a white card with an orange "!" badge on its left.
void HintBubble(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    Card(cr, b, 40, 9);
    // The badge scales with the white face. At 820 x 240 that face is 216 high, so r = 64.8, cx =
    // 6 + 30 + 64.8 = 100.8 and cy = 111.
    const double r = (b.h - 9) * 0.3, cx = b.x + 30 + r, cy = b.y + (b.h - 9) / 2;
    RoundPlate(cr, cx, cy, r, pal::kOrange, 7);
    // RoundPlate raises its face by half its edge, 7 / 2, and the "!" is centred on that face.
    const double face = cy - 3.5;
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {cx - r * 0.13, face - r * 0.55, r * 0.26, r * 0.72}, r * 0.13); },
             pal::kWhite);
    FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx, face + r * 0.45, r * 0.14); }, pal::kWhite);
}

/// The tutorial's speech bubble: a white card whose tail points down.
void GuideBubble(cairo_t* cr, int w, int h) {
    const Box body{6, 6, w - 12.0, h - 46.0};
    const double cx = w / 2.0;
    const PathFn bubble = [&](cairo_t* c) {
        RoundRectPath(c, body, 36);
        RoundedPolygonPath(c, {{cx - 34, body.y + body.h - 8}, {cx + 34, body.y + body.h - 8}, {cx, h - 6.0}}, 8);
    };
    // The tail starts 8 px inside the body. Both outlines run clockwise, so the winding rule fills
    // the overlap, where the even-odd rule would leave a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SoftShadow(cr, bubble, 6, 6, 0.2);
    FillPath(cr, bubble, pal::kWhite);
}

}  // namespace

void FigureTile(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b, 32); }, Hex(0xB9DDF5));
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {b.x, b.y, b.w, b.h - 6}, 32); }, Lighter(pal::kSkyBottom, 0.4));
}

void Ribbon(cairo_t* cr, int w, int h, const char* words, Script script, Rgb band) {
    const double top = 20, bottom = h - 28.0, fold = 60;
    const Rgb tail = Darker(band, 0.18);
    // The band starts at 60 and the left tail runs from 8 to 138, so the tail's inner part passes
    // behind it; this needs the tails painted first. `side` mirrors the same outline for the
    // right.
    for (int side : {-1, 1}) {  // the two tails, behind the band
        const double x = side < 0 ? 8.0 : w - 8.0;
        const double in = x - side * 130;
        ShadedShape(cr, [&](cairo_t* c) {
            PolygonPath(c, {{in, top + 26}, {x, top + 26}, {x - side * 40, (top + bottom) / 2 + 26}, {x, bottom + 26},
                            {in, bottom + 26}});
        }, tail);
    }
    const PathFn bandPath = [&](cairo_t* c) { RoundRectPath(c, {fold, top, w - 2 * fold, bottom - top}, 24); };
    SoftShadow(cr, bandPath, 6, 6, 0.2);
    ShadedShape(cr, bandPath, band, 6, 0);
    if (words)
        DrawText(cr, words, {fold + 20, top, w - 2 * fold - 40, bottom - top},
                 {.script = script, .size = 80, .fill = pal::kWhite, .outline = 4, .outlineColor = Hex(0xB87400),
                  .shadow = true});
}

namespace {

// ---- icons -----------------------------------------------------------------------------------

/// Two blocks, one on the other: the block counter.
void BlocksIcon(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    ShadedShape(cr, [&](cairo_t* c) { RoundRectPath(c, {s * 0.1, s * 0.52, s * 0.8, s * 0.36}, s * 0.09); },
                pal::kOrange, 0, s * 0.06);
    // This block's dark edge ends at 0.54 s, just past the lower block's top at 0.52 s, so it has
    // to be painted second to rest on it.
    ShadedShape(cr, [&](cairo_t* c) { RoundRectPath(c, {s * 0.26, s * 0.12, s * 0.42, s * 0.36}, s * 0.09); },
                pal::kTeal, 0, s * 0.06);
}

void ClockIcon(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0;
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, s * 0.42); }, pal::kBlue, s * 0.05, s * 0.05);
    FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx, cy - s * 0.02, s * 0.31); }, pal::kWhite);
    // Both hands are one bent line through the dial's raised centre, so the round join forms the
    // pivot.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.22);
    cairo_line_to(cr, cx, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.15, cy + s * 0.08);
    Stroke(cr, s * 0.08, pal::kNavy);
}

/// An up arrow beside a ruler: how high the tower went.
void HeightIcon(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    ShadedShape(cr, [&](cairo_t* c) { RoundRectPath(c, {s * 0.52, s * 0.08, s * 0.3, s * 0.84}, s * 0.07); },
                pal::kYellow, s * 0.04, s * 0.05);
    // Marks stand at the inner fifths of the ruler, short for odd i and long for even: i = 1 is at
    // 0.248 s, i = 2 at 0.416 s.
    for (int i = 1; i < 5; ++i) {
        const double y = s * (0.08 + 0.84 * i / 5);
        FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {s * 0.52, y - s * 0.02, s * (i % 2 ? 0.12 : 0.18), s * 0.04}, 2); },
                 Darker(pal::kYellow, 0.35));
    }
    ShadedShape(cr, [&](cairo_t* c) {
        RoundedPolygonPath(c, {{s * 0.27, s * 0.06}, {s * 0.46, s * 0.34}, {s * 0.34, s * 0.34}, {s * 0.34, s * 0.92},
                               {s * 0.2, s * 0.92}, {s * 0.2, s * 0.34}, {s * 0.08, s * 0.34}},
                           s * 0.04);
    }, pal::kPink, 0, s * 0.04);
}

// ---- the tutorial's pointer and markers --------------------------------------------------------

/// A pointing hand, finger up and to the left, so its tip marks the point above its top left.
void Hand(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    // The hand is built upright around the origin and turned 22.5 degrees anticlockwise. At 180 x
    // 180 the fingertip lands near (48, 18).
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.5);
    cairo_rotate(cr, -kPi / 8);
    const PathFn palm = [&](cairo_t* c) {
        RoundRectPath(c, {-s * 0.14, -s * 0.46, s * 0.16, s * 0.5}, s * 0.08);  // the finger
        RoundRectPath(c, {-s * 0.2, -s * 0.08, s * 0.44, s * 0.44}, s * 0.14);  // the fist
        RoundRectPath(c, {s * 0.06, -s * 0.14, s * 0.14, s * 0.26}, s * 0.07);  // a knuckle
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SoftShadow(cr, palm, 6, 6, 0.25);
    cairo_new_path(cr);
    palm(cr);
    // The white fill goes over the outline, covering its inner half and the lines where the three
    // parts cross. What remains is one contour 0.025 s wide, 4.5 px at 180.
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, pal::kNavy);
    cairo_stroke_preserve(cr);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The tip is at 0.9 s and the dark copy goes 0.05 s lower, leaving 6 px free below at 120 x 120.
void DropMarker(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cx = w / 2.0;
    ShadedShape(cr, [&](cairo_t* c) {
        RoundedPolygonPath(c, {{cx - s * 0.16, s * 0.08}, {cx + s * 0.16, s * 0.08}, {cx + s * 0.16, s * 0.48},
                               {cx + s * 0.38, s * 0.48}, {cx, s * 0.9}, {cx - s * 0.38, s * 0.48},
                               {cx - s * 0.16, s * 0.48}},
                           s * 0.06);
    }, pal::kOrange, s * 0.04, s * 0.05);
}

void DefaultMarker(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, s * 0.4, 0, 2 * kPi);
    // A dash and its gap take 0.21 s and the circle is about 2.51 s long, so almost exactly twelve
    // repeats close the ring.
    const double dashes[] = {s * 0.12, s * 0.09};
    cairo_set_dash(cr, dashes, 2, 0);
    Stroke(cr, s * 0.08, pal::kWhite);
    // Stroke leaves the dash pattern alone, so without this reset later lines on the context would
    // be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void RotateSign(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h);
    // With an edge of 8 the face is centred at h / 2 - 2 - 4, the same h / 2 - 6 the arrow uses.
    RoundPlate(cr, w / 2.0, h / 2.0 - 2, s * 0.44, pal::kBlue, 8);
    PlateIcon(cr, [&](cairo_t* c, Rgb col) { RefreshGlyph(c, w / 2.0, h / 2.0 - 6, s * 0.56, col); },
              Darker(pal::kBlue, 0.3));
}

}  // namespace

// Only adds definitions; the painters run later, when called with a context and a size. BlocksIcon
// and HeightIcon measure from the sprite's corner, so they count on a square size.
void AddHud(SpriteList& list) {
    // In-game buttons and counter.
    list.push_back(RoundButton("btn_refresh", pal::kTeal, RefreshGlyph, 104));
    list.push_back(RoundButton("btn_tip", pal::kPink, PictureGlyph, 104));
    list.push_back({"icon_block", 96, 96, Home::Package, BlocksIcon});
    list.push_back({"bg_hint", 820, 240, Home::Package, HintBubble});
    // The tutorial.
    list.push_back({"guide_hand", 180, 180, Home::Package, Hand});
    list.push_back({"guide_drop", 120, 120, Home::Package, DropMarker});
    list.push_back({"guide_default", 160, 160, Home::Package, DefaultMarker});
    list.push_back({"guide_rotate", 160, 160, Home::Package, RotateSign});
    list.push_back({"guide_bubble", 640, 240, Home::Package, GuideBubble});
    list.push_back(WideButton("btn_skip", 300, 160, pal::kBlue, SkipGlyph, 84));
    // The free-game result.
    list.push_back({"result_ribbon", 780, 190, Home::Package,
                    [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, nullptr, Script::Latin); }});
    list.push_back({"Chinese_leader", 780, 190, Home::Package,
                    [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, "排行榜", Script::Chinese); }});
    list.push_back({"English_leader", 780, 190, Home::Package,
                    [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, "Top Builders", Script::Latin); }});
    list.push_back({"result_tile", 250, 220, Home::Package, FigureTile});
    list.push_back({"icon_clock", 96, 96, Home::Package, ClockIcon});
    list.push_back({"icon_height", 96, 96, Home::Package, HeightIcon});
    list.push_back(WideButton("btn_home", 380, 160, pal::kOrange, HouseGlyph, 96));
    list.push_back(WideButton("btn_again", 380, 160, pal::kTeal, RefreshGlyph, 104));
}

}  // namespace qv::art
