#pragma once
// The pieces of the in-game and result art that other screens' sprites are made of too: the
// figures drawn on buttons, the round and wide button plates, the white card and the ribbon.

#include "Kit.h"
#include "Sprites.h"
#include "Text.h"

namespace qv::art {

/// A round-capped line of `width` along the current path, in `c`.
void Stroke(cairo_t* cr, double width, Rgb c);

/// Figures in one colour, `s` pixels across, centred at (cx, cy).
void RefreshGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void PictureGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void HouseGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void SkipGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);

using GlyphFn = void (*)(cairo_t*, double, double, double, Rgb);

/// A round 180 x 180 button: a plate of colour `plate` with `glyph` in white on it.
SpriteDef RoundButton(const char* name, Rgb plate, GlyphFn glyph, double size);
/// A w x h rounded-rectangle button with `glyph` in white on it.
SpriteDef WideButton(const char* name, int w, int h, Rgb plate, GlyphFn glyph, double size);

/// A white card with a soft grey bottom edge of `edge` pixels, as the dialogs have.
void Card(cairo_t* cr, Box b, double radius, double edge);
/// A soft sky-blue tile under one figure of a result.
void FigureTile(cairo_t* cr, int w, int h);
/// A ribbon with folded ends in colour `band`; `words` (may be null) are written on it.
void Ribbon(cairo_t* cr, int w, int h, const char* words, Script script, Rgb band = pal::kGold);

}  // namespace qv::art
