/*
 * Links a collider's settings to its record in the physics world. A setter stores the value and,
 * when a record exists, raises one of three flags and marks the record dirty, leaving the fixtures
 * alone. Without a record the value just stays in its member. The point query syncs first, so it
 * tests current shapes.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WorldCore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

using namespace physics_detail;

void Collider2D::OnEnable() {
    Scene* scene = GetScene();
    // Without a scene m_world stays null, and OnDisable then has nothing to remove.
    if (!scene) return;
    m_world = &PhysicsWorld::Of(*scene);
    m_world->Core().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (m_world && m_record) m_world->Core().RemoveCollider(*this);
    m_world = nullptr;
}

void Collider2D::ShapeChanged() {
    if (!m_record) return;
    m_record->needsShape = true;
    m_world->Core().MarkDirty(*m_record);
}

void Collider2D::MaterialChanged() {
    if (!m_record) return;
    m_record->needsMaterial = true;
    m_world->Core().MarkDirty(*m_record);
}

void Collider2D::TriggerChanged() {
    if (!m_record) return;
    m_record->needsRecreate = true;  // contacts change kind: end them and begin anew
    m_world->Core().MarkDirty(*m_record);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // An unchanged value must stop here, or running contacts would be ended and begun again for
    // nothing.
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    TriggerChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    m_Offset = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    m_Density = density;
    MaterialChanged();
}

void Collider2D::SetFriction(float friction) {
    m_Friction = friction;
    MaterialChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    m_Bounciness = bounciness;
    MaterialChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Null in three cases: no record, a record without a body, or a body with no rigidbody behind
    // it.
    return m_record && m_record->body ? m_record->body->rigidbody : nullptr;
}

bool Collider2D::IsInWorld() const { return m_record && !m_record->fixtures.empty(); }

bool Collider2D::OverlapPoint(Vec2 point) {
    if (!m_record || !Usable(point)) return false;
    m_world->SyncTransforms();
    // Tested again because the sync ran in between, so the first check no longer vouches for the
    // record.
    if (!m_record) return false;
    b2PolygonShape outline;
    for (b2Fixture* f : m_record->fixtures)
        if (physics_detail::OutlineOf(f, outline) && outline.TestPoint(f->GetBody()->GetTransform(), ToB2(point)))
            return true;
    return false;
}

}  // namespace qv
