#pragma once
// The "/leaderboard" page: the best hundred results for parents, readable on a phone. Names are
// the masked addresses the game shows ("10***3"), never identifiers.

#include <string>
#include <vector>

#include "rank/RankEntry.h"

namespace qv::rank {

std::string LeaderboardPage(const std::vector<RankEntry>& top);

}  // namespace qv::rank
