// The settings and profile popups: the on/off switch, the slider knob, the music, sound and
// lock icons, and the white box behind the name field and the language list.
#include <cmath>

#include "Kit.h"
#include "Sprites.h"

namespace qv::art {

namespace {

// A pill-shaped track with the knob at one end: teal with the knob right when on, stone grey
// with the knob left when off.
void SwitchTrack(cairo_t* cr, int w, int h, bool on) {
    const Box track{8, 10, w - 16.0, h - 24.0};
    const Rgb colour = on ? pal::kTeal : pal::kStone;
    Plate(cr, track, track.h / 2, colour, 8);
    const double r = track.h / 2 - 12;
    const double cx = on ? track.x + track.w - track.h / 2 : track.x + track.h / 2;
    const double cy = track.y + track.h / 2 - 4;
    SoftShadow(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, 4, 4, 0.25);
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, pal::kWhite, 0, 0);
}

void SliderKnob(cairo_t* cr, int w, int h) { RoundPlate(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 8, pal::kOrange, 8); }

// A pair of quavers on a blue plate.
void MusicIcon(cairo_t* cr, int w, int h) {
    RoundPlate(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 6, pal::kBlue, 8);
    PlateIcon(cr, [&](cairo_t* c, Rgb col) {
        SetColor(c, col);
        const double s = w / 120.0;
        EllipsePath(c, 44 * s, 78 * s, 13 * s, 10 * s);
        cairo_fill(c);
        EllipsePath(c, 80 * s, 70 * s, 13 * s, 10 * s);
        cairo_fill(c);
        PolygonPath(c, {{52 * s, 78 * s}, {52 * s, 34 * s}, {92 * s, 24 * s}, {92 * s, 70 * s}, {86 * s, 70 * s},
                        {86 * s, 38 * s}, {58 * s, 45 * s}, {58 * s, 78 * s}});
        cairo_fill(c);
    }, Darker(pal::kBlue, 0.3));
    (void)h;
}

// A loudspeaker with two waves on a pink plate.
void SoundIcon(cairo_t* cr, int w, int h) {
    RoundPlate(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 6, pal::kPink, 8);
    PlateIcon(cr, [&](cairo_t* c, Rgb col) {
        SetColor(c, col);
        const double s = w / 120.0;
        RoundedPolygonPath(c, {{28 * s, 46 * s}, {44 * s, 46 * s}, {64 * s, 28 * s}, {64 * s, 84 * s},
                               {44 * s, 66 * s}, {28 * s, 66 * s}}, 4 * s);
        cairo_fill(c);
        cairo_set_line_width(c, 8 * s);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        for (double r : {14.0, 26.0}) {
            cairo_new_path(c);
            cairo_arc(c, 66 * s, 56 * s, r * s, -0.8, 0.8);
            cairo_stroke(c);
        }
    }, Darker(pal::kPink, 0.3));
    (void)h;
}

// A padlock on a yellow plate, navy so it reads on the light yellow.
void LockIcon(cairo_t* cr, int w, int h) {
    RoundPlate(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 6, pal::kYellow, 8);
    PlateIcon(cr, [&](cairo_t* c, Rgb col) {
        const double s = w / 120.0;
        SetColor(c, col);
        cairo_set_line_width(c, 9 * s);
        cairo_new_path(c);
        cairo_arc(c, 60 * s, 48 * s, 16 * s, M_PI, 2 * M_PI);
        cairo_line_to(c, 76 * s, 58 * s);
        cairo_move_to(c, 44 * s, 58 * s);
        cairo_line_to(c, 44 * s, 48 * s);
        cairo_stroke(c);
        RoundRectPath(c, {34 * s, 56 * s, 52 * s, 36 * s}, 8 * s);
        cairo_fill(c);
    }, Darker(pal::kYellow, 0.35), pal::kNavy);
    (void)h;
}

// White with a soft stone rim: where a grown-up types or picks.
void FieldBox(cairo_t* cr, int w, int h) {
    const Box b{6, 6, w - 12.0, h - 16.0};
    SoftShadow(cr, [&](cairo_t* c) { RoundRectPath(c, b, 32); }, 4, 5, 0.18);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b, 32); }, pal::kStone);
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, b.Inset(5), 28); }, pal::kWhite);
}

}  // namespace

void AddSettings(SpriteList& list) {
    list.push_back({"switch_on", 260, 150, Home::Package, [](cairo_t* cr, int w, int h) { SwitchTrack(cr, w, h, true); }});
    list.push_back({"switch_off", 260, 150, Home::Package, [](cairo_t* cr, int w, int h) { SwitchTrack(cr, w, h, false); }});
    list.push_back({"slider_knob", 110, 110, Home::Package, SliderKnob});
    list.push_back({"icon_music", 120, 120, Home::Package, MusicIcon});
    list.push_back({"icon_sound", 120, 120, Home::Package, SoundIcon});
    list.push_back({"icon_lock", 120, 120, Home::Package, LockIcon});
    list.push_back({"field_box", 760, 150, Home::Package, FieldBox});
}

}  // namespace qv::art
