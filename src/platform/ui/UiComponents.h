#pragma once
// Registration of the interface's component types (and their settings fields) with the
// ComponentRegistry, so that screen templates in JSON can hold them.

namespace qv {

/// Registers every component type of platform/ui. Safe to call more than once.
void RegisterUiComponents();

}  // namespace qv
