#pragma once
// Pictures of a level, all drawn from its reference build with the common blocks' own sprites
// and tints (the block generator's drawing, at the picture's scale):
//   album_<id>   the building on a sky card framed in its continent's accent (level list, map,
//                start dialog, the field's corner picture)
//   refer_<id>   the building alone on a clear background (the in-game reference picture)
//   line_<id>    the outline on the ground: the figure's blocks as a pale, see-through hint,
//                100 pixels per block unit so it lies exactly under the sensor cells
//   <continent>  a round badge in the continent's accent with a building of it in white

#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "../blocks/BlockCatalogue.h"
#include "ReferenceBuild.h"

namespace levels {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

inline constexpr int kAlbumSize = 640;
inline constexpr int kBadgeSize = 256;
/// The reference picture fits this box (the in-game picture shrinks anything larger).
inline constexpr int kReferWidth = 640, kReferHeight = 800;

Surface DrawAlbum(const Level& level, const blocks::Catalogue& catalogue, const std::string& accent);
Surface DrawRefer(const Level& level, const blocks::Catalogue& catalogue);
Surface DrawLine(const Level& level);
Surface DrawContinentBadge(const Level& landmark, const std::string& accent);

/// Pictures side by side in rows of `perRow`, each shrunk to `cell` pixels square, to look at.
Surface ContactSheet(const std::vector<cairo_surface_t*>& pictures, int perRow, int cell);

bool WritePng(cairo_surface_t* surface, const std::string& path, std::ostream& log);

}  // namespace levels
