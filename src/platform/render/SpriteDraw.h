#pragma once
// Drawing one sprite quad placed by a world transform: shared by SpriteRenderer and Tilemap.

#include "platform/render/RenderTypes.h"
#include "platform/render/WorldDrawable.h"

namespace qv {

class Renderer;
class Sprite;

struct SpriteQuad {
    const Sprite* sprite = nullptr;
    Affine2 spriteToWorld;  ///< places the sprite's pivot and axes in the world
    Vec2 size;              ///< drawn size in units (the sprite's own size when not stretched)
    Color color{1, 1, 1, 1};
};

/// Draws the quad for one camera: as a rotated textured quad when the transform is a rotation
/// with scale (mirroring included), as two triangles when it also skews. Quads wholly outside
/// the camera's pixel rectangle are skipped. Returns true when something was drawn.
bool DrawSpriteQuad(Renderer& renderer, const CameraView& view, const SpriteQuad& quad);

/// World bounds of a quad as DrawSpriteQuad would place it.
Bounds SpriteQuadBounds(const Sprite& sprite, const Affine2& spriteToWorld, Vec2 size, float z);

}  // namespace qv
