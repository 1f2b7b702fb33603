#pragma once
// The solver's polygons carry a rounded skin: a shape touches others `radius` outside its
// polygon. Colliders are drawn and placed by their outlines, so each convex piece's polygon is
// moved inwards by the skin on the edges that lie on the outline: the skin then ends on the
// outline. Edges between two pieces of the same collider stay where they are, so the pieces
// still meet without a notch. Independent of Box2D.

#include <vector>

#include "platform/scene/Math.h"

namespace qv {

/// For each piece (convex, counter-clockwise), which of its edges (edge i runs from vertex i
/// to vertex i + 1) lies along an edge of another piece: an edge inside the collider.
std::vector<std::vector<bool>> SharedEdges(const std::vector<std::vector<Vec2>>& pieces);

/// `hull` (convex, counter-clockwise) with every edge not marked in `shared` moved inwards by
/// `distance`. False (core cleared) when the piece is too thin for it: an edge would vanish
/// or turn round, or a corner would move far.
bool InsetHull(const std::vector<Vec2>& hull, const std::vector<bool>& shared, float distance,
               std::vector<Vec2>& core);

}  // namespace qv
