/*
 * Binds string names to member pointers of the physics components in a single function that works
 * on the shared ComponentRegistry instance, with each entry also naming the type's base class.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterPhysicsComponents() {
    auto& registry = ComponentRegistry::Instance();
    // Data is matched by the string, not by the C++ identifier, so a member can be renamed freely
    // as long as its string stays the same.
    registry.Register<Rigidbody2D, Component>("Rigidbody2D",
        {Field("m_BodyType", &Rigidbody2D::m_BodyType), Field("m_Mass", &Rigidbody2D::m_Mass),
         Field("m_UseAutoMass", &Rigidbody2D::m_UseAutoMass), Field("m_GravityScale", &Rigidbody2D::m_GravityScale),
         Field("m_LinearDrag", &Rigidbody2D::m_LinearDrag), Field("m_AngularDrag", &Rigidbody2D::m_AngularDrag),
         Field("m_Constraints", &Rigidbody2D::m_Constraints), Field("m_Simulated", &Rigidbody2D::m_Simulated),
         Field("m_IsBullet", &Rigidbody2D::m_IsBullet)});
    // The three collider entries below name Collider2D as their base and list only what they add.
    // A setting common to all colliders belongs here, once, rather than in each of them.
    registry.Register<Collider2D, Component>("Collider2D",
        {Field("m_IsTrigger", &Collider2D::m_IsTrigger), Field("m_Offset", &Collider2D::m_Offset),
         Field("m_Density", &Collider2D::m_Density), Field("m_Friction", &Collider2D::m_Friction),
         Field("m_Bounciness", &Collider2D::m_Bounciness)});
    registry.Register<BoxCollider2D, Collider2D>("BoxCollider2D", {Field("m_Size", &BoxCollider2D::m_Size)});
    registry.Register<PolygonCollider2D, Collider2D>("PolygonCollider2D",
                                         {Field("m_Points", &PolygonCollider2D::m_Points)});
    registry.Register<TilemapCollider2D, Collider2D>("TilemapCollider2D",
        {Field("m_CellSize", &TilemapCollider2D::m_CellSize), Field("m_Cells", &TilemapCollider2D::m_Cells)});
}

}  // namespace qv
