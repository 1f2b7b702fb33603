#pragma once
// BuildPlan: a level's reference build as the automatic builder replays it: the blocks in play
// order, each with its template, its place (template units from the field's centre, y up from
// the ground) and its turn (degrees counter-clockwise, quarter turns).
//
// Read from the built-in text "Builds/<id>" (the reference build assets/levels/<id>.json,
// copied into the data folder by the build).

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace qv {

struct PlannedBlock {
    std::string block;
    Vec2 at;
    int rotation = 0;
    std::string color;
    /// Sideways room the builder leaves (template units), not part of the reference build.
    float nudge = 0;
};

struct BuildPlan {
    std::string id;
    std::vector<PlannedBlock> blocks;

    /// Reads a reference build; nothing (with `error` set) when it is not one.
    static std::optional<BuildPlan> FromJson(const std::string& text, std::string& error);
    /// The reference build of level `id` through the resource loader; nothing (logged) when missing.
    static std::optional<BuildPlan> ForLevel(const std::string& id);
};

/// Taps (each a quarter turn clockwise) that turn a tray block to `rotation` counter-clockwise.
int TapsFor(int rotation);

}  // namespace qv
