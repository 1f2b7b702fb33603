#pragma once
// PolygonCollider2D: a simple polygon outline (either winding) in its node's local space,
// shifted by Offset(). Concave outlines and outlines of more than 8 points are split into convex
// pieces (ear clipping, then merging) that together form the shape. An outline with fewer than
// 3 points, no area, crossing edges or more than 256 points is left out of the world (logged).

#include <vector>

#include "platform/physics/Collider2D.h"

namespace qv {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return m_Points; }
    void SetPoints(std::vector<Vec2> points);
    /// The convex pieces the outline is made of, in local space without the offset.
    const std::vector<ConvexPiece>& Pieces() const;

    void BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const override;

private:
    friend void RegisterPhysicsComponents();
    void Split() const;

    std::vector<Vec2> m_Points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable std::vector<Vec2> m_splitPoints;  ///< the outline the cached split was made from
    mutable OutlineSplit m_split;
    mutable bool m_splitDone = false;
};

}  // namespace qv
