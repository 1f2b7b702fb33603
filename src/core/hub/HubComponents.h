#pragma once
// Registers the hub's component types (Base, View, Manager and the framework managers) with
// the component registry, so templates and AddManager("TypeName") can name them. Call once at
// start-up, on the main thread, before loading templates. Calling again does no harm.

namespace qv {

void RegisterHubComponents();

}  // namespace qv
