#pragma once
// The version score the loading screen reports: the parts of "major.minor.patch" read as
// decimal numbers, two digits per part (2.0.11 -> 20011, 3 -> 3).

#include <string_view>

namespace qv {

/// Starts from 0; for each part the value is multiplied by 100 and the part added. A part that
/// is not a decimal integer, or a value that would overflow, is logged and the value reached
/// so far is returned (for a bad part: already multiplied by 100).
int VersionScore(std::string_view version);

}  // namespace qv
