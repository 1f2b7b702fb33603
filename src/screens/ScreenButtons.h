#pragma once
// Wiring a template's button to a screen's handler; a missing button is logged and skipped.

#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "screens/ScreenNodes.h"

namespace qv {

/// The button at `path` below `root`, with `onClick` added; null (logged) when it is missing.
inline Button* WireButton(Node* root, const std::string& screen, const std::string& path,
                          std::function<void()> onClick) {
    Button* button = FindScreenWidget<Button>(root, screen, path);
    if (button) button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace qv
