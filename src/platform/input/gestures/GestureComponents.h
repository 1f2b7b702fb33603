#pragma once
// Registration of the gesture component types with the ComponentRegistry.

namespace qv {

/// Registers ScreenRaycaster, DragRecognizer and FingerUpDetector with their settings fields.
void RegisterGestureComponents();

}  // namespace qv
