#pragma once
// Collider2D: the base of the 2D collider components. A collider takes part while it is enabled
// on an active node: it becomes one or more Box2D fixtures of the nearest enabled Rigidbody2D at
// or above its node (colliders on child nodes without their own body form one compound body),
// or of a static body of its own when there is none.
//
// The shape follows the world scale of the node, non-uniform scale included, relative to the
// body: scaling the node (or moving a child collider's node against its body) rebuilds it at
// the next physics sync. Settings changed through the setters take effect at that sync too.
//
// A shape the solver cannot take (no area, not finite, too large) is left out with one log line;
// the rest of the world goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/ConvexDecomposition.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace qv {

class PhysicsWorld;
class Rigidbody2D;
namespace physics_detail {
struct ColliderRecord;
struct WorldCore;
}

class Collider2D : public Component {
public:
    /// A trigger (Box2D sensor) reports overlaps and pushes nothing.
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    /// Shifts the shape in the node's local space.
    Vec2 Offset() const { return m_Offset; }
    void SetOffset(Vec2 offset);
    /// Mass per unit area; used when the body computes its mass from its colliders.
    float Density() const { return m_Density; }
    void SetDensity(float density);
    float Friction() const { return m_Friction; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float Bounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness);

    /// The rigid body this collider belongs to, or null when it is static. Up to date after
    /// the next physics sync.
    Rigidbody2D* AttachedRigidbody() const;
    /// True while the collider has a shape in the world.
    bool IsInWorld() const;
    /// Whether the world point lies inside the collider's shape.
    bool OverlapPoint(Vec2 point);

    void OnEnable() override;
    void OnDisable() override;

    /// The collider's convex pieces in its node's local space, offset applied; empty with a
    /// problem text when the settings describe no usable shape.
    virtual void BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const = 0;

protected:
    /// Derived setters call this when the shape's settings change.
    void ShapeChanged();

private:
    friend void RegisterPhysicsComponents();
    friend struct physics_detail::WorldCore;
    void MaterialChanged();
    void TriggerChanged();

    bool m_IsTrigger = false;
    Vec2 m_Offset;
    float m_Density = 1;
    float m_Friction = 0.4f;
    float m_Bounciness = 0;

    PhysicsWorld* m_world = nullptr;
    physics_detail::ColliderRecord* m_record = nullptr;
    std::string m_lastProblem;  ///< the shape problem last logged: the same one is not repeated
};

}  // namespace qv
