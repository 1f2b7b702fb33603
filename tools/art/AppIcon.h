#pragma once
// The application icon: a small tower of the game's friendly blocks on a rounded sky tile,
// drawn at any size for the desktop's icon theme.

#include <cairo.h>

namespace qv::art {

/// Icon sizes the desktop theme is given (hicolor/<n>x<n>/apps).
inline constexpr int kAppIconSizes[] = {48, 64, 128, 256, 512};

/// Draws the icon filling a cleared, transparent `size` x `size` surface.
void DrawAppIcon(cairo_t* cr, int size);

}  // namespace qv::art
