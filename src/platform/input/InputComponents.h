#pragma once
// Registration of the input module's component types with the ComponentRegistry.

namespace qv {

/// Registers the component types of platform/input. The pointer service itself is a frame
/// service, not a component; gesture components (drag and finger-up recognisers) join here.
void RegisterInputComponents();

}  // namespace qv
