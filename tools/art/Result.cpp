// The level result and the continue dialog: the card, the success and failure ribbons with
// their titles in both languages, the frame of the built tower's picture, the coverage icon and
// the buttons next, retry, level list, share and restart.
#include <algorithm>

#include "Glyphs.h"
#include "HudArt.h"

namespace qv::art {

namespace {

/// The failure is a calm blue, never an alarming red: the child is asked to try again.
constexpr Rgb kFailBand = Mix(pal::kBlue, pal::kSkyTop, 0.25);

/// A title on its ribbon: big white letters with an outline in the ribbon's darker colour.
SpriteDef Title(const char* name, const char* words, Script script, Rgb band) {
    return {name, 620, 150, Home::Package, [=](cairo_t* cr, int w, int h) {
                DrawText(cr, words, {0, 0, double(w), double(h)},
                         {.script = script, .size = 96, .fill = pal::kWhite, .outline = 5,
                          .outlineColor = Darker(band, 0.35), .shadow = true});
            }};
}

/// The picture's frame: a white border around a soft sky, so any tower reads on it.
void PictureFrame(cairo_t* cr, int w, int h) {
    const Box b = PlateBox(w, h);
    Card(cr, b, 36, 8);
    const Box sky = {b.x + 16, b.y + 16, b.w - 32, b.h - 40};
    cairo_save(cr);
    RoundRectPath(cr, sky, 24);
    cairo_clip(cr);
    FillVertical(cr, sky, Lighter(pal::kSkyTop, 0.3), pal::kSkyBottom);
    cairo_paint(cr);
    cairo_restore(cr);
}

/// A grid of cells, most of them filled: how much of the outline the blocks cover.
void CoverageIcon(cairo_t* cr, int w, int h) {
    const double s = std::min(w, h), cell = s * 0.26, gap = s * 0.04, start = (s - 3 * cell - 2 * gap) / 2;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Box box{start + col * (cell + gap), start + row * (cell + gap), cell, cell};
            const bool covered = !(row == 0 && col == 2);
            const PathFn path = [&](cairo_t* c) { RoundRectPath(c, box, s * 0.05); };
            if (covered) {
                ShadedShape(cr, path, row == 2 ? pal::kOrange : pal::kTeal, 0, s * 0.03);
            } else {
                cairo_new_path(cr);
                path(cr);
                Stroke(cr, s * 0.04, pal::kStoneJoint);
            }
        }
}

/// Four little cards in a grid: the list of levels.
void LevelsGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double cell = s * 0.36, gap = s * 0.12;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            FillPath(cr, [&](cairo_t* p) {
                RoundRectPath(p, {cx - cell - gap / 2 + col * (cell + gap), cy - cell - gap / 2 + row * (cell + gap), cell, cell},
                              s * 0.08);
            }, c);
}

/// An arrow rising out of an open tray: send the picture on.
void ShareGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.34, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.34, cy + s * 0.34);
    cairo_line_to(cr, cx + s * 0.34, cy + s * 0.34);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.02);
    Stroke(cr, s * 0.13, c);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.12);
    cairo_line_to(cr, cx, cy - s * 0.3);
    Stroke(cr, s * 0.14, c);
    FillPath(cr, [&](cairo_t* p) {
        RoundedPolygonPath(p, {{cx, cy - s * 0.48}, {cx + s * 0.24, cy - s * 0.2}, {cx - s * 0.24, cy - s * 0.2}}, s * 0.04);
    }, c);
}

}  // namespace

void AddLevelResult(SpriteList& list) {
    list.push_back({"result_bg", 960, 1500, Home::Package,
                    [](cairo_t* cr, int w, int h) { Card(cr, PlateBox(w, h), 40, 10); }});
    list.push_back({"progress_bg", 960, 720, Home::Package,
                    [](cairo_t* cr, int w, int h) { Card(cr, PlateBox(w, h), 40, 10); }});
    list.push_back({"result_ribbon_success", 900, 230, Home::Package,
                    [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, nullptr, Script::Latin); }});
    list.push_back({"result_ribbon_fail", 900, 230, Home::Package,
                    [](cairo_t* cr, int w, int h) { Ribbon(cr, w, h, nullptr, Script::Latin, kFailBand); }});
    list.push_back(Title("English_success", "Well done!", Script::Latin, pal::kGold));
    list.push_back(Title("Chinese_success", "太棒了！", Script::Chinese, pal::kGold));
    list.push_back(Title("English_fail", "Try again!", Script::Latin, kFailBand));
    list.push_back(Title("Chinese_fail", "再试一次！", Script::Chinese, kFailBand));
    list.push_back({"result_frame", 680, 520, Home::Package, PictureFrame});
    list.push_back({"result_icon_coverage", 96, 96, Home::Package, CoverageIcon});
    list.push_back(WideButton("result_btn_next", 240, 180, pal::kTeal, PlayGlyph, 100));
    list.push_back(RoundButton("result_btn_retry", pal::kBlue, RefreshGlyph, 104));
    list.push_back(RoundButton("result_btn_levels", pal::kPink, LevelsGlyph, 100));
    list.push_back(RoundButton("result_btn_share", pal::kOrange, ShareGlyph, 100));
    list.push_back(WideButton("progress_btn_restart", 420, 160, pal::kPink, RefreshGlyph, 104));
}

}  // namespace qv::art
