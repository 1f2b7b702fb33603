#pragma once
// The node template of one block (format of src/platform/scene/TemplateJson.h):
//
//   <name>            Rigidbody2D (mass from area); tag "Move", layer 9 (the tray's state)
//     Block           solid collider + body sprite; tag "Block", layer 9, local z 1
//       Mark          white glint over the body (blocks that have one)
//     Move            the copy that follows the finger: sprite
//       Mark          its glint
//       Finger        trigger box, tag "Move", layer 10: the touch area
//
// Only engine components: the game adds its own block components when it makes a block.

#include <nlohmann/json.hpp>

#include "BlockCatalogue.h"

namespace blocks {

/// Body sprite under the copy's sprite; each glint just over its sprite.
inline constexpr int kBodyOrder = 10;
inline constexpr int kCopyOrder = 20;

/// The touch area is the block's box grown by this much on every side, and never thinner than
/// kFingerMinSide, so thin planks and small cubes are easy to pick up with a small finger.
inline constexpr double kFingerPadding = 0.1;
inline constexpr double kFingerMinSide = 0.7;

std::string BodySpriteName(const BlockShape& b);
std::string MarkSpriteName(const BlockShape& b);

nlohmann::ordered_json BuildTemplate(const BlockShape& b, const BodySettings& body);

}  // namespace blocks
