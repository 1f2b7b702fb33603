#pragma once
// The texts the game reads about the levels: the level list (Config/LevelConfig), one settings
// table per level (Config/<id>) and the localisation rows of the continent and country keys.

#include <string>
#include <vector>

#include "ReferenceBuild.h"

namespace levels {

/// "index,continent,id,Chinese,English,country", then one row per level in level order.
std::string LevelListCsv(const std::vector<Level>& levels);
/// "key,value" lines: the play settings, then one "fixation" block entry per block in play order.
std::string LevelTableCsv(const Level& level, bool slide);
/// "key,Chinese,English" rows for every continent and every country the levels name.
std::string PlaceNamesCsv(const std::vector<Level>& levels, const std::vector<Continent>& continents);

}  // namespace levels
