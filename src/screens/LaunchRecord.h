#pragma once
// The launch record of the level being played, as the in-game screens read it from the
// configuration cache (GameField::LevelParameters). A free game leaves the text "none" there.

#include <memory>

#include "game/levels/LaunchParameters.h"

namespace qv {

/// The record of the running level; null in a free game (the entry is "none", empty or absent).
/// An entry of any other kind is logged by the store and counts as a free game.
std::shared_ptr<LaunchParameters> CurrentLaunchRecord();

/// How many blocks the record's level is built of, from the level tables; 0 (logged) when the
/// level tables do not know the level.
int LevelBlockCount(const LaunchParameters& launch);

}  // namespace qv
