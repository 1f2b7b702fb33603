/*
 * Finds the tag that speaks for a body, preferring the rigid body's node to the collider's own.
 */
#include "platform/physics/Collision2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Node.h"

namespace qv {

const std::string& BodyTag(const Collider2D& collider) {
    if (const Rigidbody2D* rb = collider.AttachedRigidbody()) return rb->GetNode()->Tag();
    return collider.GetNode()->Tag();
}

const std::string& Collision2D::OtherTag() const {
    // Static because the result is a reference; it serves when there is neither a body with a node
    // nor a collider.
    static const std::string none;
    if (otherRigidbody && otherRigidbody->GetNode()) return otherRigidbody->GetNode()->Tag();
    return otherCollider ? BodyTag(*otherCollider) : none;
}

}  // namespace qv
