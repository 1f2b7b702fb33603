#pragma once
// Rigidbody2D: one Box2D body that moves its node. The body exists while the component is
// enabled on an active node; its colliders are those on its node and on descendants that have
// no body of their own.
//
// Pose: the body follows the node's world position and rotation. Moving, turning or
// re-parenting the node (or an ancestor) teleports the body before the next step; after each
// step an awake body writes its pose back into the node, so the node reads where the body is.
//
// Units: world units (metres), degrees, degrees per second. Mass is in mass units; unless
// UseAutoMass is set the body has exactly Mass(), spread as its solid colliders' areas are
// (triggers carry no mass).
//
// Kinds: a dynamic body moves under gravity and contacts; a kinematic one moves only by its
// velocity and pushes dynamic bodies; a static one stays. As in Box2D, contacts (and triggers)
// need a dynamic body on at least one side: kinematic and static bodies ignore each other.
// One rigid body per node (a second one is left out, logged).
//
// Values that are not finite, or absurdly large, are refused with one log line per kind of
// problem and the previous value is kept.

#include <cstdint>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace qv {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
struct WorldCore;
}

class Rigidbody2D : public Component {
public:
    RigidbodyType2D BodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type);
    float Mass() const { return m_Mass; }
    /// Positive and finite.
    void SetMass(float mass);
    bool UseAutoMass() const { return m_UseAutoMass; }
    void SetUseAutoMass(bool autoMass);
    /// Multiplies gravity for this body; 0 with velocity 0 holds a dynamic body where it is.
    float GravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    float LinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    /// Freezing rotation keeps the current angle; freezing all holds the body in place (it
    /// still touches and triggers, as an immovable body).
    RigidbodyConstraints2D Constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    /// Off: the body leaves the simulation (no contacts, no motion) but keeps its settings.
    bool Simulated() const { return m_Simulated; }
    void SetSimulated(bool simulated);
    /// Continuous collision against other moving bodies, for fast small bodies.
    bool IsBullet() const { return m_IsBullet; }
    void SetBullet(bool bullet);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// The body's world position and rotation (the node's until the body exists).
    Vec2 Position() const;
    float Rotation() const;
    /// Teleports the body and its node at once.
    void SetPosition(Vec2 position);
    void SetRotation(float degrees);
    Vec2 WorldCenterOfMass() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsComponents();
    friend struct physics_detail::WorldCore;
    /// Logs `message` unless a problem of this kind was logged for this body before.
    void Report(uint32_t kind, const std::string& message);
    void ApplySettings();

    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    float m_Mass = 1;
    bool m_UseAutoMass = false;
    float m_GravityScale = 1;
    float m_LinearDrag = 0;
    float m_AngularDrag = 0.05f;
    RigidbodyConstraints2D m_Constraints = RigidbodyConstraints2D::None;
    bool m_Simulated = true;
    bool m_IsBullet = false;

    Vec2 m_velocity;             ///< kept while there is no body
    float m_angularVelocity = 0;
    PhysicsWorld* m_world = nullptr;
    physics_detail::BodyRecord* m_record = nullptr;
    uint32_t m_reported = 0;
};

}  // namespace qv
