#pragma once
// Registers the component types of the data floor with the ComponentRegistry, so templates and
// the start-up sequence can name them. Call once at start-up, on the main thread, after the
// hub's components are registered.

namespace qv {

void RegisterDataComponents();

}  // namespace qv
