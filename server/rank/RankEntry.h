#pragma once
// One stored ranking result and the order the ranking keeps: higher first, then quicker, then
// more blocks; among equal results the newer one goes first.

#include <cstdint>
#include <string>
#include <tuple>

namespace qv::rank {

struct RankEntry {
    std::int64_t id = 0;
    std::string userID;
    /// Only the first and last parts of the address are kept ("10.*.*.3"), never all of it.
    std::string ip;
    std::string country;
    int userSex = 0;  // 0 boy, 1 girl
    int buildCount = 0;
    int userGameTime = 0;
    double buildHeight = 0;
    std::int64_t createdAt = 0;  // Unix seconds
};

/// The position key of an entry: smaller keys rank better.
struct RankKey {
    double negHeight;
    int time;
    int negCount;
    std::int64_t negId;
    auto operator<=>(const RankKey&) const = default;
};

inline RankKey KeyOf(const RankEntry& e) { return {-e.buildHeight, e.userGameTime, -e.buildCount, -e.id}; }

}  // namespace qv::rank
