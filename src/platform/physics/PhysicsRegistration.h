#pragma once
// Registers the physics component types (Rigidbody2D, Collider2D and its three kinds) with the
// component registry, with their settings fields, so templates and scene files can name them.

namespace qv {

void RegisterPhysicsComponents();

}  // namespace qv
