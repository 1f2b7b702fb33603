#pragma once
// Block sprites drawn with cairo, as toys: a light body with rounded outer corners, a soft bevel
// (bright upper-left edge, darker lower-right edge, a gentle sheen) and a soft rim, so the game's
// tints read as the block's colour; and the white glint ("Mark") drawn on a canvas of the same
// size, laid over the body.

#include <memory>
#include <string>

#include <cairo.h>

#include "BlockCatalogue.h"

namespace blocks {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// The sprite's size in pixels: the block's box at `pixelsPerUnit`.
int PixelWidth(const BlockShape& b, double pixelsPerUnit);
int PixelHeight(const BlockShape& b, double pixelsPerUnit);

Surface DrawBody(const BlockShape& b, double pixelsPerUnit);
Surface DrawMark(const BlockShape& b, double pixelsPerUnit);

/// False (and one line on `log`) when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::ostream& log);

}  // namespace blocks
