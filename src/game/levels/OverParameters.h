#pragma once
// OverParameters: the result of a level game, left by the level mode in the configuration
// cache under GameField::OverParameters (as std::shared_ptr<OverParameters>) for the level
// result screen, which replaces it by a share record when it shows it.

#include <memory>
#include <string>
#include <utility>

#include "platform/render/Sprite.h"

namespace qv {

struct OverParameters {
    OverParameters() = default;
    OverParameters(std::string buildID, int levelIndex, bool passed, int stars,
                   std::shared_ptr<Sprite> picture, float metres, int blocks, float covered)
        : id(std::move(buildID)), success(passed), index(levelIndex), star(stars),
          height(metres), num(blocks), coverage(covered), sprite(std::move(picture)) {}

    /// Level identifier.
    std::string id = "build";
    /// The level was passed.
    bool success = false;
    /// Level number (1-based).
    int index = 0;
    /// Stars earned, 0 on failure.
    int star = 1;
    /// Tower height in metres, as shown.
    float height = 0;
    /// Blocks in the field at the end.
    int num = 0;
    /// Coverage of the outline (0..1 on success; the complement on failure).
    float coverage = 0;
    /// Picture of the built tower; null when nothing could be captured.
    std::shared_ptr<Sprite> sprite;
};

}  // namespace qv
