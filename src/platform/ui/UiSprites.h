#pragma once
// The sprite look-up of interface images: a sprite name to an opaque handle that the renderer
// understands, and the sprite's size in pixels (a widget's native size). The render layer
// installs the look-up; until then every name is unknown.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Math.h"

namespace qv {

struct UiSpriteInfo {
    const void* handle = nullptr;  ///< handed back to UiDrawContext::DrawTriangles
    Vec2 size;                     ///< pixels
};

using UiSpriteLookup = std::function<std::optional<UiSpriteInfo>(const std::string& name)>;

/// Installs the look-up (an empty function removes it).
void SetUiSpriteLookup(UiSpriteLookup lookup);
/// The sprite of that name; nothing when unknown or when no look-up is installed.
std::optional<UiSpriteInfo> LookUpUiSprite(const std::string& name);

/// Readies a sprite for drawing ahead of its first drawing (its picture decoded and uploaded),
/// installed by the render layer beside the look-up.
using UiSpriteWarmer = std::function<void(const void* handle)>;
void SetUiSpriteWarmer(UiSpriteWarmer warmer);
void WarmUiSprite(const void* handle);

}  // namespace qv
