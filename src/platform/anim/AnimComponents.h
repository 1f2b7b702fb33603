#pragma once
// Registers the animation component types with the ComponentRegistry, so that templates can
// hold them. Call once at start-up, on the main thread.

namespace qv {

/// "SkeletonGraphic" and "Animator" with their settings.
void RegisterAnimComponents();

}  // namespace qv
