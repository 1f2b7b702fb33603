#pragma once
// The game's number forms, one rule each, for every place that shows a figure: the ruler beside
// the tower and the result screens read the same height the same way.

#include <string>

namespace qv {

/// `value` with at most 7 significant digits, no trailing zeros and no exponent: 1.25 -> "1.25",
/// 0 -> "0", 12.5 -> "12.5", -0 -> "0", 1e8 -> "100000000". A value that is not a number, or is
/// infinite, is logged and shown as "0".
std::string GeneralNumber(float value);

/// `value` with exactly `decimals` decimals, rounded half away from zero on the number as it
/// reads (12.345 -> "12.35" with 2, although the float lies a little below 12.345). A value
/// that is not a number, or is infinite, is logged and shown as 0 ("0.00").
std::string FixedNumber(float value, int decimals);

/// A height in metres, as the ruler and the free result show it: "3.47m".
inline std::string MetresText(float metres) { return GeneralNumber(metres) + "m"; }

}  // namespace qv
