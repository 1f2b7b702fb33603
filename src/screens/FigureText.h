#pragma once
// The figures the result screens show: heights in metres and times in seconds, as a player
// reads them ("3.47m", "83s"), and the level result's "12.35 m", "7 p" and "50.00 %".

#include <string>

namespace qv {

/// `value` with at most 7 significant digits, no trailing zeros and no exponent: 1.25 -> "1.25",
/// 0 -> "0", 12.5 -> "12.5". A value that is not a number, or is infinite, is logged and shown
/// as "0".
std::string GeneralNumber(float value);

/// `value` with exactly `decimals` decimals, rounded half away from zero on the number as it
/// reads (12.345 -> "12.35" with 2, although the float lies a little below 12.345). A value
/// that is not a number, or is infinite, is logged and shown as 0 ("0.00").
std::string FixedNumber(float value, int decimals);

/// A height in metres: "3.47m".
inline std::string MetresText(float metres) { return GeneralNumber(metres) + "m"; }
/// A play time in whole seconds: "83s".
inline std::string SecondsText(int seconds) { return std::to_string(seconds) + "s"; }

/// The level result's figures: height "12.35 m", blocks "7 p", covered share (0..1) "50.00 %".
inline std::string LevelMetresText(float metres) { return FixedNumber(metres, 2) + " m"; }
inline std::string LevelBlocksText(int blocks) { return std::to_string(blocks) + " p"; }
inline std::string CoverageText(float coverage) { return FixedNumber(coverage * 100, 2) + " %"; }

}  // namespace qv
