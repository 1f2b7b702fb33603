#pragma once
// Registers the first-run screens (loading, home, level start, game loading, gender, age)
// under their class names with base "UIPanel", so a PanelMsg can name them, and UIPointer with
// its `target` setting.

namespace qv {

void RegisterScreenComponents();

}  // namespace qv
