#pragma once
// Registers the screens (loading, home, level start, game loading, gender, age, the in-game
// panel, the free-game result) under their class names with base "UIPanel", so a PanelMsg can
// name them, and UIPointer with its `target` setting.

namespace qv {

void RegisterScreenComponents();

}  // namespace qv
