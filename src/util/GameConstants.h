#pragma once
// Figures the game's layers share, each written once.

namespace qv {

/// The simulation time scale while a game field is active: every game duration is simulation
/// time, so the game runs twice as fast as the clock. Result and home screens set it back to 1.
inline constexpr float kGameTimeScale = 2;

}  // namespace qv
