/*
 * Caches the split of an outline into convex pieces and hands it out, shifted by the offset, when
 * the world builds its shapes. SetPoints clears the cache, and Pieces and BuildPieces both refresh
 * it through Split.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <cmath>

namespace qv {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_Points = std::move(points);
    m_splitDone = false;
    ShapeChanged();
}

void PolygonCollider2D::Split() const {
    // The points may also have been written by a template or a copy: compare, not just a flag.
    if (m_splitDone && m_splitPoints == m_Points) return;
    m_split = SplitOutline(m_Points);
    m_splitPoints = m_Points;
    m_splitDone = true;
}

const std::vector<ConvexPiece>& PolygonCollider2D::Pieces() const {
    Split();
    return m_split.pieces;
}

// Fills in either `problem` or pieces. The offset is checked here because the cached split leaves
// it out, so changing the offset needs no new split.
void PolygonCollider2D::BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const {
    Split();
    if (!m_split.problem.empty()) {
        problem = "its outline " + m_split.problem;
        return;
    }
    const Vec2 o = Offset();
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        problem = "its offset is not a finite number";
        return;
    }
    for (const ConvexPiece& piece : m_split.pieces) {
        ConvexPiece moved;
        for (Vec2 p : piece) moved.push_back(p + o);
        pieces.push_back(std::move(moved));
    }
}

}  // namespace qv
