#pragma once
// The simple figures drawn on buttons and counters, each painted in one colour so a plate can
// give it depth (PlateIcon). `s` is the figure's size in pixels, centred at (cx, cy).

#include "Kit.h"

namespace qv::art {

void GearGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void MapGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void BackArrowGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void CrossGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void TickGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);
void PlayGlyph(cairo_t* cr, double cx, double cy, double s, Rgb c);

}  // namespace qv::art
