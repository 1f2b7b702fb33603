#pragma once
// Pieces of the outdoor scenes: sky, clouds, hills, grass, and the friendly face the loading
// blocks wear.

#include "Kit.h"

namespace qv::art {

void Sky(cairo_t* cr, int w, int h);
/// A soft cloud about `width` pixels wide, centred at (cx, cy).
void Cloud(cairo_t* cr, double cx, double cy, double width);
/// Grass from `top` down to `soilTop`, then soil to the bottom; a gently waving top edge.
void Ground(cairo_t* cr, int w, int h, double top, double soilTop);
/// A rolling line of hills whose tops reach about `top`, filled down to `bottom`.
void Hills(cairo_t* cr, int w, double top, double bottom, Rgb c, double phase);
/// Two eyes with glints and a smile, `size` pixels across, centred at (cx, cy).
void HappyFace(cairo_t* cr, double cx, double cy, double size);

}  // namespace qv::art
