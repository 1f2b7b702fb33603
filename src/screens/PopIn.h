#pragma once
// The way the game's dialogs arrive: they grow from a little smaller than their size to their
// size over a fifth of a second, overshooting slightly. Real time, so it also plays while the
// game is slowed or stopped.

#include "platform/anim/Tween.h"
#include "platform/scene/Node.h"

namespace qv {

inline void PopIn(Node* node) {
    constexpr float kStartScale = 0.8f;
    constexpr float kSeconds = 0.2f;
    if (!node) return;
    tween::Kill(*node);
    node->SetLocalScale({kStartScale, kStartScale, 1});
    tween::ScaleTo(*node, {1, 1, 1}, kSeconds).SetEase(Ease::OutBack).SetUnscaled();
}

}  // namespace qv
