#pragma once
// SdlInputBridge: feeds the Input service from the SDL window's events — the left mouse button
// as finger 0 (with hover), touch fingers, the wheel, typed text and editing keys — and lets
// Input pump the window first in each frame. Mouse events that SDL makes up from touches are
// ignored (the touches themselves arrive). Losing the window's focus lifts every pointer.

namespace qv {

class GameWindow;
class Input;

/// Connects `input` to `window` for as long as both live (the scene owns both).
void ConnectInputToWindow(Input& input, GameWindow& window);

}  // namespace qv
