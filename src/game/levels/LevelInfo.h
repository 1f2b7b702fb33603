#pragma once
// The records of one level: its play settings (LevelInfo) and its blocks in play order
// (BlockInfo). LevelManager reads them from the level tables; the block makers, the level mode
// and the level screens read them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace qv {

/// One block of a level, as its table's "fixation" line gives it.
struct BlockInfo {
    /// Template name ("block" key).
    std::string block;
    /// Tint of the block ("color" key); opaque white when the entry has none.
    Color color{1, 1, 1, 1};
    int32_t num = 1;
    float scale = 1;
    /// Non-empty for a block that keeps its own scale (the block never rescales itself).
    std::string type;
    /// Tutorial events the block carries ("move", "rotate"), from the "event" key.
    std::vector<std::string> events;

    bool operator==(const BlockInfo&) const = default;
};

/// One level's settings, from the level's own table.
struct LevelInfo {
    std::string id;
    bool portrait = false;
    /// Target height in metres.
    float height = 0;
    /// Number of blocks the building is made of.
    int32_t num = 0;
    float similarity = 0;
    /// Metres per 1.5 block units: the level mode counts 1.5 / scale block units as a metre.
    float scale = 0;
    bool slide = false;
    float vernier = 0;
    /// The blocks the tray offers, in play order.
    std::vector<BlockInfo> fixation;
    std::vector<std::string> special;

    bool operator==(const LevelInfo&) const = default;
};

/// A lighter form of a block entry; kept for completeness, nothing reads it.
struct BlockData {
    BlockData() = default;
    BlockData(std::string id, std::string colour) : block(std::move(id)), color(std::move(colour)) {}
    BlockData(std::string id, std::string colour, int32_t count)
        : block(std::move(id)), color(std::move(colour)), num(count) {}

    std::string block;
    std::string color;
    int32_t num = 1;
};

}  // namespace qv
