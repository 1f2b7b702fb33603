#pragma once
// The figures the result screens show: heights in metres and times in seconds, as a player
// reads them ("3.47m", "83s").

#include <string>

namespace qv {

/// `value` with at most 7 significant digits, no trailing zeros and no exponent: 1.25 -> "1.25",
/// 0 -> "0", 12.5 -> "12.5". A value that is not a number, or is infinite, is logged and shown
/// as "0".
std::string GeneralNumber(float value);

/// A height in metres: "3.47m".
inline std::string MetresText(float metres) { return GeneralNumber(metres) + "m"; }
/// A play time in whole seconds: "83s".
inline std::string SecondsText(int seconds) { return std::to_string(seconds) + "s"; }

}  // namespace qv
