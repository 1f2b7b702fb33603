#pragma once
// Registers the data floor's component types (the resource loader, the sound manager and the
// music node) with the component registry, so AddManager("ResourceManager") and templates can
// name them. Call once at start-up, on the main thread, after RegisterHubComponents. Calling
// again does no harm.

namespace qv {

void RegisterDataComponents();

}  // namespace qv
