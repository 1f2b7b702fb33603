#pragma once
// The one door to what a parent should decide (settings, the player's name, turning the child
// lock off, saving pictures outside the game). While the child lock is on, a grown-up's task
// stands in front of it; while it is off, the door is open.

#include <functional>

namespace qv {

/// Runs `onPassed` once a grown-up has passed the gate, or at once when no gate is needed;
/// runs `onRefused` (if given) when the gate is closed or answered wrongly.
void PassParentGate(std::function<void()> onPassed, std::function<void()> onRefused = {});

}  // namespace qv
