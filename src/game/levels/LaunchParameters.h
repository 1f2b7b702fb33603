#pragma once
// LaunchParameters: the level launch record the level list, home and result screens leave in
// the configuration cache under GameField::LevelParameters for the level mode and the HUD
// (held there as std::shared_ptr<LaunchParameters>; a free game leaves the text "none").
//
// Only the fields the screens read so far; the level record itself joins with the level tables.

#include <cstdint>
#include <string>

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
    bool needAD = false;
};

}  // namespace qv
