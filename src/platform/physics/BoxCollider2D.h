#pragma once
// BoxCollider2D: a rectangle of Size() centred at Offset() in its node's local space.

#include "platform/physics/Collider2D.h"

namespace qv {

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return m_Size; }
    /// Both sides positive and finite; a box without area is left out of the world (logged).
    void SetSize(Vec2 size);

    void BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const override;

private:
    friend void RegisterPhysicsComponents();
    Vec2 m_Size{1, 1};
};

}  // namespace qv
