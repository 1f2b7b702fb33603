#pragma once
// Registers the game floor's component types (managers and scene components) with the
// component registry, so templates and AddManager("TypeName") can name them. Call once at
// start-up, on the main thread, before loading templates. Calling again does no harm.

namespace qv {

void RegisterGameComponents();

}  // namespace qv
