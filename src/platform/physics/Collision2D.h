#pragma once
// Contact events. After each fixed step the physics world delivers the contacts that began and
// ended during the step, then a trigger "stay" for every trigger pair that still overlaps. Each
// event goes to every component on the collider's node that implements the handler interface
// (disabled components included, so a handler can enable itself in response).
//
// Order: by the sub-step in which the contact changed, then by the two colliders' creation order;
// each event reaches the older collider's node first. A pair that ends and begins again within
// one fixed step (a shape rebuilt, a body re-typed) reports nothing: it never stopped touching
// as far as a fixed step can tell.
//
// A collider leaving the world (disabled, deactivated, destroyed) ends its contacts at once: the
// other sides hear the end right then, while both objects still exist; the leaving collider's
// own node hears nothing. Contacts need a dynamic body on one side (see Rigidbody2D.h).

#include <string>

#include "platform/scene/Math.h"

namespace qv {

class Collider2D;
class Rigidbody2D;

/// One side's view of a collision between two solid colliders. The pointers are valid for the
/// duration of the call only.
struct Collision2D {
    Collider2D* collider = nullptr;       ///< this side's collider
    Collider2D* otherCollider = nullptr;  ///< the collider touched
    Rigidbody2D* rigidbody = nullptr;     ///< this side's body; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    int contactCount = 0;                 ///< manifold points when the contact began (1 or 2)
    Vec2 points[2];
    Vec2 point;                           ///< the first contact point, world space
    Vec2 normal;                          ///< unit normal pointing from the other body to this one
    Vec2 relativeVelocity;                ///< the other's velocity minus this one's, at the start

    /// "The other body's tag": the tag of the other rigid body's node, else of its collider's.
    const std::string& OtherTag() const;
};

/// The tag that stands for the body a collider belongs to: its rigid body's node's tag when it
/// has one, else its own node's tag.
const std::string& BodyTag(const Collider2D& collider);

/// Receives the collision begin and end of solid colliders on its node. An end carries the
/// point and normal recorded when the contact began.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

/// Receives trigger contacts: a pair where at least one collider is a trigger. Stay comes every
/// fixed step after the enter step while the two overlap (also when their bodies sleep).
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace qv
