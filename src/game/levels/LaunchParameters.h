#pragma once
// LaunchParameters: the level launch record the level list, home and result screens leave in
// the configuration cache under GameField::LevelParameters for the level mode and the HUD
// (held there as std::shared_ptr<LaunchParameters>; a free game leaves the text "none").

#include <cstdint>
#include <memory>
#include <string>

#include "game/levels/LevelInfo.h"

namespace qv {

struct LaunchParameters {
    enum class Mode : int32_t { LevelGame = 0, FreeGame = 1 };

    Mode mode = Mode::LevelGame;
    /// Level number: the 1-based position in the level table.
    int index = 1;
    /// The building's stars so far (0..3).
    int star = 1;
    /// Level identifier, a building name of the level table.
    std::string id = "build";
    /// The level record; null until a screen fills it from the level tables.
    std::shared_ptr<const LevelInfo> level;
    bool needAD = false;
};

}  // namespace qv
