/*
 * Turns a size and offset into one four-cornered convex piece, or into a problem text and no piece
 * at all.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/physics/PhysicsText.h"

namespace qv {

void BoxCollider2D::SetSize(Vec2 size) {
    m_Size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const {
    const Vec2 h = m_Size * 0.5f;
    const Vec2 o = Offset();
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(o.x) || !std::isfinite(o.y)) {
        problem = "its size or offset is not a finite number";
        return;
    }
    if (!(h.x > 0) || !(h.y > 0)) {
        problem = "its size " + Num(m_Size) + " has no area";
        return;
    }
    // Counter-clockwise from the lower left: size (2, 1) at offset (3, 0) gives (2, -0.5), (4,
    // -0.5), (4, 0.5), (2, 0.5).
    pieces.push_back({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

}  // namespace qv
