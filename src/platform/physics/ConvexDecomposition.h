#pragma once
// Plane geometry for colliders, independent of Box2D: splitting an outline into convex pieces of
// at most 8 vertices (the solver's limit), checking a convex piece the way the solver will see
// it, and merging tile cells into rectangles.

#include <string>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Math.h"

namespace qv {

/// A convex polygon, counter-clockwise, 3 to 8 vertices.
using ConvexPiece = std::vector<Vec2>;

inline constexpr int kMaxPieceVertices = 8;
/// Longer outlines are refused: splitting is quadratic in the number of points.
inline constexpr int kMaxOutlinePoints = 256;

struct OutlineSplit {
    std::vector<ConvexPiece> pieces;
    std::string problem;  ///< empty when the outline was usable
};

/// Splits a simple polygon outline (either winding) into convex pieces of at most
/// `maxVertices` vertices: coincident and collinear points are dropped, every reflex corner is
/// cut away along the extension of one of its edges (the shorter cut), large pieces are
/// chopped, then neighbouring pieces are merged while the union stays convex and small enough.
/// (Ear clipping is the fallback when rounding defeats the cuts.) Refused (problem set, no pieces): fewer than 3 points, values that are not
/// finite, more than kMaxOutlinePoints points, no area, a self-intersecting outline.
OutlineSplit SplitOutline(const std::vector<Vec2>& points, int maxVertices = kMaxPieceVertices);

/// The convex hull of `points` as the solver builds it: points closer than `weldDistance`
/// count as one, collinear ones are dropped. Returns false (hull cleared) when fewer than 3
/// points remain, the hull has more than kMaxPieceVertices vertices or its area is below
/// `minArea`.
bool SolverHull(const std::vector<Vec2>& points, float weldDistance, float minArea,
                std::vector<Vec2>& hull);

/// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& polygon);

/// An axis-aligned block of cells: columns x0..x1, rows y0..y1 (inclusive).
struct CellRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const CellRect&) const = default;
};

/// Covers a set of cells with few rectangles: horizontal runs per row, then runs of the same
/// columns in consecutive rows joined. Duplicates are ignored. Deterministic order (by bottom
/// row, then left column).
std::vector<CellRect> MergeCells(std::vector<TileCell> cells);

}  // namespace qv
