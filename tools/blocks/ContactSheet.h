#pragma once
// A contact sheet: every block in the game's tints with its glint, on the sky, to look at.

#include <iosfwd>
#include <string>

#include "BlockCatalogue.h"

namespace blocks {

bool WriteContactSheet(const Catalogue& catalogue, const std::string& path, std::ostream& log);

}  // namespace blocks
