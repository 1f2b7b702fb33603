#pragma once
// The one door to what a parent should decide (settings, the player's name, turning the child
// lock off, saving pictures outside the game). While the child lock is on, a grown-up's task
// stands in front of it; while it is off, the door is open.

#include <functional>

namespace qv {

/// Runs `onPassed` once a grown-up has passed the gate, or at once when no gate is needed;
/// runs `onRefused` (if given) when the gate is closed or answered wrongly.
void PassParentGate(std::function<void()> onPassed, std::function<void()> onRefused = {});

/// The gate screen's side of the door (UILock); nothing else calls these.
namespace parent_gate {

/// The child lock is on: the system settings say so, or they are not loaded yet.
bool LockOn();
/// The gate is on screen for the waiting request.
void Shown();
/// Settles the waiting request: the callback its answer runs (empty when none waits or the
/// answer has no callback). The gate closes itself first, then runs it, so whatever the
/// callback opens lands on top.
std::function<void()> Settle(bool passed);
/// The gate went away unanswered (its screen is being torn down): the request is dropped
/// without running anything, since what it would call may be going away too.
void Forget();

}  // namespace parent_gate

}  // namespace qv
