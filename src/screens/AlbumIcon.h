#pragma once
// The scale the start dialog and the level result give a building's picture: a tall picture is
// fitted to kIconHeight canvas units of height, a wide or square one to kIconWidth of width.

#include "platform/scene/Math.h"

namespace qv {

class Node;

inline constexpr float kIconHeight = 450;
inline constexpr float kIconWidth = 600;

/// The x and y scale of a picture of `size` pixels; 1 for an empty picture.
float AlbumIconScale(Vec2 size);

/// Sets the x and y scale of `icon` for a picture of `size` pixels; an empty picture (a side of
/// 0 or less) leaves the scale as it was.
void ScaleAlbumIcon(Node& icon, Vec2 size);

/// AlbumIconScale, made smaller where it would make a picture taller than kIconHeight (a square
/// or nearly square one fitted to kIconWidth): the picture stays inside a kIconWidth x
/// kIconHeight room, as the level result's frame is.
float AlbumIconScaleInRoom(Vec2 size);

}  // namespace qv
