#pragma once
// ShareParameters: the share record the level result and the building info popup leave in the
// configuration cache under GameField::OverParameters (as std::shared_ptr<ShareParameters>) for
// the share card.

#include <memory>
#include <string>
#include <utility>

#include "platform/render/Sprite.h"

namespace qv {

struct ShareParameters {
    ShareParameters() = default;
    /// A result share: the captured tower and its height.
    ShareParameters(std::string buildId, std::shared_ptr<Sprite> picture, float metres)
        : id(std::move(buildId)), sprite(std::move(picture)), height(metres) {}
    /// A map share: the building's album picture and its continent picture.
    ShareParameters(std::string buildId, std::shared_ptr<Sprite> picture, std::shared_ptr<Sprite> continent)
        : id(std::move(buildId)), sprite(std::move(picture)), city(std::move(continent)) {}

    /// Building id (level table key).
    std::string id = "build";
    /// The picture on the card.
    std::shared_ptr<Sprite> sprite;
    /// The continent picture; set only by map shares.
    std::shared_ptr<Sprite> city;
    /// Measured tower height in metres; set only by result shares.
    float height = 0;
    /// Set by the popup before the card is laid out: true for the map share.
    bool showHeight = false;
};

}  // namespace qv
