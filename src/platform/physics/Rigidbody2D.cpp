/*
 * Stores a body's settings and passes them, together with motion and pose requests, to the Box2D
 * body behind m_record. OnEnable asks the world's core for that body and OnDisable gives it back.
 * Without a record, settings and velocities stay in the members, poses go to the node, and forces
 * are dropped. With one, velocity and pose are read from Box2D, converted between its radians and
 * the degrees used here. Setters that take numbers check them before they look at the record, so a
 * bad value is reported even while there is no body.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsText.h"
#include "platform/physics/WorldCore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

using namespace physics_detail;

namespace {

// Tests the magnitude, limit included, so negative values pass; SetMass therefore checks the sign
// itself.
bool FiniteBelow(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }


std::string Where(const Component& c) { return c.GetNode() ? "'" + c.GetNode()->Path() + "'" : "(no node)"; }

}  // namespace

// Related setters share a kind: after a refused SetPosition, a refused SetRotation on the same
// body is no longer logged. The same goes for the two velocities, and for force and torque.
void Rigidbody2D::Report(uint32_t kind, const std::string& message) { ReportOnce(m_reported, kind, message); }

void Rigidbody2D::OnEnable() {
    Scene* scene = GetScene();
    if (!scene) return;
    for (Rigidbody2D* other : GetNode()->GetComponents<Rigidbody2D>()) {
        // Only a component that holds a record blocks this one, so the first to be enabled wins
        // and a disabled neighbour does not count. The one left out keeps a null m_world, and its
        // setters just store their values.
        if (other != this && other->m_record) {
            Report(kSecondBody, "Rigidbody2D.OnEnable: " + Where(*this) +
                                    " already has a rigid body; a node moves with one body only, this one is left out");
            return;
        }
    }
    m_world = &PhysicsWorld::Of(*scene);
    m_world->Core().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    // A component that OnEnable left out has no record, so there is nothing to remove.
    if (m_world && m_record) m_world->Core().RemoveRigidbody(*this);
    m_world = nullptr;
}

void Rigidbody2D::ApplySettings() {
    // Relies on m_world being set whenever m_record is, which OnEnable ensures by setting it
    // before it calls the core.
    if (m_record) m_world->Core().ApplyBodySettings(*m_record);
}

// ---- settings --------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    m_BodyType = type;
    ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails along with zero and negative masses.
    if (!(mass > 0) || !FiniteBelow(mass, 1e9f)) {
        Report(kBadMass, "Rigidbody2D.SetMass: " + Where(*this) + ": a mass of " + Num(mass) +
                             " is not usable (positive and finite); it stays " + Num(m_Mass));
        return;
    }
    m_Mass = mass;
    ApplySettings();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    m_UseAutoMass = autoMass;
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
    // Negative scales are accepted and make the body fall upwards; 0 switches gravity off for it.
    if (!FiniteBelow(scale, 1e6f)) {
        Report(kBadGravityScale, "Rigidbody2D.SetGravityScale: " + Where(*this) + ": " + Num(scale) +
                                " is not a usable gravity scale; it stays " + Num(m_GravityScale));
        return;
    }
    m_GravityScale = scale;
    ApplySettings();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    if (!FiniteBelow(drag, 1e6f)) {
        Report(kBadLinearDrag, "Rigidbody2D.SetLinearDrag: " + Where(*this) + ": " + Num(drag) +
                                " is not a usable drag; it stays " + Num(m_LinearDrag));
        return;
    }
    m_LinearDrag = drag;
    ApplySettings();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!FiniteBelow(drag, 1e6f)) {
        Report(kBadAngularDrag, "Rigidbody2D.SetAngularDrag: " + Where(*this) + ": " + Num(drag) +
                                " is not a usable drag; it stays " + Num(m_AngularDrag));
        return;
    }
    m_AngularDrag = drag;
    ApplySettings();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    m_Constraints = constraints;
    ApplySettings();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    m_Simulated = simulated;
    ApplySettings();
}

void Rigidbody2D::SetBullet(bool bullet) {
    m_IsBullet = bullet;
    ApplySettings();
}

// ---- motion ----------------------------------------------------------------------------------

Vec2 Rigidbody2D::Velocity() const { return m_record ? FromB2(m_record->body->GetLinearVelocity()) : m_velocity; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // The limit applies to the length of the vector, not to each component.
    if (!Finite(velocity) || velocity.Length() > kMaxSpeed) {
        Report(kBadVelocity, "Rigidbody2D.SetVelocity: " + Where(*this) + ": " + Num(velocity) +
                                 " is not a usable velocity; it was left unchanged");
        return;
    }
    // Returns before m_velocity is written, so the stored value does not change either, and
    // nothing is logged.
    if (m_record && m_record->frozen) return;  // a frozen body does not move
    m_velocity = velocity;
    if (m_record) {
        m_record->body->SetLinearVelocity(ToB2(velocity));
        // Box2D's own setter wakes a body only for a non-zero velocity; this call covers zero as
        // well.
        WorldCore::Wake(*m_record);
    }
}

float Rigidbody2D::AngularVelocity() const {
    return m_record ? m_record->body->GetAngularVelocity() * kRadToDeg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // The limit is kMaxSpeed taken as radians per second and converted to the degrees of the
    // argument.
    if (!FiniteBelow(degreesPerSecond, kMaxSpeed * kRadToDeg)) {
        Report(kBadVelocity, "Rigidbody2D.SetAngularVelocity: " + Where(*this) + ": " +
                                 Num(degreesPerSecond) + " is not a usable angular velocity; it was left unchanged");
        return;
    }
    // Fixed rotation in Box2D only stops contacts and torques from turning a body. An angular
    // velocity set directly would still turn it, so it is refused here.
    if (m_record && (m_record->frozen || m_record->body->IsFixedRotation())) return;
    m_angularVelocity = degreesPerSecond;
    if (m_record) {
        m_record->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
        WorldCore::Wake(*m_record);
    }
}

bool Rigidbody2D::IsSleeping() const { return m_record && !m_record->body->IsAwake(); }

// Box2D clears the velocity and pending forces of a body put to sleep, so a moving body stops and
// WakeUp does not bring its speed back.
void Rigidbody2D::Sleep() {
    if (m_record) m_record->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (m_record) WorldCore::Wake(*m_record);
}

// ---- pose ------------------------------------------------------------------------------------

Vec2 Rigidbody2D::Position() const {
    if (m_record) return FromB2(m_record->body->GetPosition());
    return GetNode() ? GetNode()->Position().xy() : Vec2{};
}

float Rigidbody2D::Rotation() const {
    if (m_record) return m_record->body->GetAngle() * kRadToDeg;
    return GetNode() ? GetNode()->Rotation() : 0.0f;
}

void Rigidbody2D::SetPosition(Vec2 position) {
    if (!Usable(position)) {
        Report(kBadPose, "Rigidbody2D.SetPosition: " + Where(*this) + ": " + Num(position) +
                             " is not a usable position; the body stays where it is");
        return;
    }
    if (m_record) {
        // Passes the current angle along, because Teleport takes a whole pose; SetRotation does
        // the same with the position.
        m_world->Core().Teleport(*m_record, ToB2(position), m_record->body->GetAngle());
    } else if (GetNode()) {
        // Physics knows only x and y, so the node's own z is written back unchanged.
        GetNode()->SetPosition({position.x, position.y, GetNode()->Position().z});
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!FiniteBelow(degrees, 1e7f)) {
        Report(kBadPose, "Rigidbody2D.SetRotation: " + Where(*this) + ": " + Num(degrees) +
                             " is not a usable rotation; the body keeps its angle");
        return;
    }
    if (m_record) {
        m_world->Core().Teleport(*m_record, m_record->body->GetPosition(), degrees * kDegToRad);
    } else if (GetNode()) {
        GetNode()->SetRotation(degrees);
    }
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    // Without a body there is no mass distribution to ask, so the node's position serves instead.
    return m_record ? FromB2(m_record->body->GetWorldCenter()) : Position();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!Finite(force) || force.Length() > kMaxSpeed * 1e3f) {
        Report(kBadForce, "Rigidbody2D.AddForce: " + Where(*this) + ": " + Num(force) +
                              " is not a usable force; it was ignored");
        return;
    }
    // Unlike a velocity, a force is not kept for later when there is no body.
    if (!m_record || m_record->frozen) return;
    b2Body* b = m_record->body;
    WorldCore::Wake(*m_record);
    // An impulse changes the velocity at once, a force over the step: on a dynamic body of mass 2,
    // an impulse of 10 adds 5 m/s, while a force of 10 adds 0.1 m/s in a step of 0.02 s.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        b->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!FiniteBelow(torque, kMaxSpeed * 1e3f)) {
        Report(kBadForce, "Rigidbody2D.AddTorque: " + Where(*this) + ": " + Num(torque) +
                              " is not a usable torque; it was ignored");
        return;
    }
    // No fixed-rotation test is needed as in SetAngularVelocity: such a body has zero inverse
    // inertia in Box2D, so a torque cannot turn it.
    if (!m_record || m_record->frozen) return;
    b2Body* b = m_record->body;
    WorldCore::Wake(*m_record);
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

}  // namespace qv
