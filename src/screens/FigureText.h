#pragma once
// The figures the result screens show: heights in metres and times in seconds, as a player
// reads them ("3.47m", "83s"), and the level result's "12.35 m", "7 p" and "50.00 %". The number
// forms themselves are the game's one set (util/NumberText.h).

#include <string>

#include "util/NumberText.h"

namespace qv {

/// A play time in whole seconds: "83s".
inline std::string SecondsText(int seconds) { return std::to_string(seconds) + "s"; }

/// The level result's figures: height "12.35 m", blocks "7 p", covered share (0..1) "50.00 %".
inline std::string LevelMetresText(float metres) { return FixedNumber(metres, 2) + " m"; }
inline std::string LevelBlocksText(int blocks) { return std::to_string(blocks) + " p"; }
inline std::string CoverageText(float coverage) { return FixedNumber(coverage * 100, 2) + " %"; }

}  // namespace qv
