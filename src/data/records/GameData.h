#pragma once
// GameData: the stars of each level and the local free-mode ranking, saved whole in "GameData".
// Field order is the order in the file.

#include <cstdint>
#include <string>

#include "data/records/SavedList.h"

namespace qv {

/// Stars earned in one level.
struct StarData {
    StarData() = default;
    explicit StarData(std::string levelId) : id(std::move(levelId)) {}

    /// The level's id from the level table.
    std::string id;
    /// 0 to 3; 0 when none earned yet.
    int32_t star = 0;

    bool operator==(const StarData&) const = default;
};

/// One free-mode result: an entry of the ranking, and what the free mode reports at its end.
struct LeaderParameters {
    int32_t id = 0;
    /// Blocks used.
    int32_t num = 0;
    /// Seconds played.
    int32_t time = 0;
    /// Tower height in metres.
    float high = 0.0f;
    std::string sname;
    std::string sex;

    bool operator==(const LeaderParameters&) const = default;
};

struct GameData {
    /// File name of the record in the save folder (not stored in the record).
    static constexpr const char* File = "GameData";

    SavedList<StarData> levels;
    /// Best first: higher towers, then shorter times, then more blocks.
    SavedList<LeaderParameters> leader;

    bool operator==(const GameData&) const = default;
};

}  // namespace qv
