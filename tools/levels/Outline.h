#pragma once
// The building's outline laid on the field's ground ("line_<id>", package "Level/<id>"): a
// picture of the figure and a grid of sensor cells. A cell is valid when the reference build
// covers a good part of it; cells well clear of the build form the invalid ring around the
// figure; cells the build only grazes get no sensor at all, so neither a careful player nor the
// reference build is judged on a few millimetres.
//
//   line_<id>            at the ground surface's centre (the game adds it there, scaled)
//     Figure             SpriteRenderer "line_<id>", centred on the figure
//     Cells
//       Cell_<col>_<row> BoxCollider2D (trigger) + Area {"valid": true/false}

#include <vector>

#include <nlohmann/json.hpp>

#include "ReferenceBuild.h"

namespace levels {

/// Cell pitch and sensor size in block units: the gap between sensors keeps a block resting on
/// a cell's edge out of its neighbour.
inline constexpr double kCellPitch = 0.5;
inline constexpr double kCellSize = 0.4;
/// Share of a sensor the build must cover for the cell to belong to the figure.
inline constexpr double kValidShare = 0.25;
/// An invalid sensor keeps at least this far from the build: blocks settle a little apart (the
/// solver keeps a thin skin between touching shapes, which adds up along a tall stack) and a
/// trigger senses a shape a hair before it touches.
inline constexpr double kClearance = 0.2;
/// Rings of invalid cells around the figure.
inline constexpr int kRing = 2;

struct Cell {
    int col = 0, row = 0;  ///< the cell spans [col, col + 1) x [row, row + 1) pitches
    bool valid = false;
    Point Centre() const { return {(col + 0.5) * kCellPitch, (row + 0.5) * kCellPitch}; }
};

std::vector<Cell> OutlineCells(const Level& level);

/// The figure picture's box in block units (the build's extent with a small margin).
Extent FigureBox(const Level& level);

nlohmann::ordered_json OutlineTemplate(const Level& level, const std::vector<Cell>& cells);

}  // namespace levels
