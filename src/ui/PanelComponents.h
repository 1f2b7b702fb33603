#pragma once
// Registers the panel system's component types (PanelManager, UIPanel, UIMask, LanguageText)
// with the component registry, so templates, PanelMsg classes and AddManager("PanelManager")
// can name them. Call once at start-up, after the hub's registration; calling again is harmless.

namespace qv {

void RegisterPanelComponents();

}  // namespace qv
