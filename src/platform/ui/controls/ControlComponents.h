#pragma once
// Registers the interface controls (TouchButton and the toggles, sprite toggles, progress bar,
// carousel, popup) with the component registry, so templates can name them.

namespace qv {

void RegisterControlComponents();

}  // namespace qv
