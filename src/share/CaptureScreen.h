#pragma once
// CaptureScreen: pictures of what a camera sees, for the level result and the share card.
//
// CaptureSprite renders the camera once into an off-screen target of the rectangle's size,
// reads the rectangle back into an opaque texture and makes a sprite of it (pivot bottom-left).
// `height` below 1 keeps only that fraction of the captured height, starting 2 pixels above
// the bottom and 4 pixels shorter, so the edge of the camera's rectangle never shows.
// Null (logged) when nothing can be drawn (no renderer) or the rectangle is empty.

#include <memory>

#include "platform/render/RenderTypes.h"

namespace qv {
class Camera;
class Sprite;
}  // namespace qv

namespace qv::CaptureScreen {

std::shared_ptr<Sprite> CaptureSprite(Camera& camera, const RectF& rect, float height);

/// The sprite rectangle CaptureSprite keeps of a capture of `width` x `height` pixels.
RectF KeptRect(int width, int height, float fraction);

}  // namespace qv::CaptureScreen
