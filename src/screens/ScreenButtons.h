#pragma once
// Wiring a template's button to a screen's handler; a missing button is logged and skipped.
// Every press plays the "button" click first, unless the handler plays an effect of its own.

#include <functional>
#include <string>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "platform/ui/Button.h"
#include "ui/ScreenNodes.h"

namespace qv {

enum class ClickSound {
    Button,     ///< the press plays "button"
    OwnEffect,  ///< the handler sends the effect the press makes
};

/// The button at `path` below `root`, with `onClick` added; null (logged) when it is missing.
inline Button* WireButton(Node* root, const std::string& screen, const std::string& path,
                          std::function<void()> onClick, ClickSound sound = ClickSound::Button) {
    Button* button = FindScreenWidget<Button>(root, screen, path);
    if (!button) return nullptr;
    if (sound == ClickSound::Button)
        button->onClick.AddListener(
            [] { Singleton<Facade>::Current().SendMessage(Global::Sound_Sfx, std::string("button")); });
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace qv
