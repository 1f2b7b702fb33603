#pragma once
// Sprites drawn at run time from shapes, for the demo scene, tests and benchmarks: rounded
// panels with a darker bottom edge (white, so an image's colour tints them), neutral blocks
// with a bevel, and vertical gradients.

#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"

namespace qv {

class Sprite;

/// A white rounded rectangle of w x h pixels with corner `radius` and a grey bottom edge of
/// `edge` pixels; registered in the SpriteLibrary under `name`.
std::shared_ptr<Sprite> MakeRoundedSprite(const std::string& name, int w, int h, int radius, int edge);
/// A light neutral block (#F4F1EC) with a bevel, w x h pixels, registered under `name`.
std::shared_ptr<Sprite> MakeBlockSprite(const std::string& name, int w, int h);
/// A vertical gradient from `top` to `bottom`, w x h pixels, registered under `name`.
std::shared_ptr<Sprite> MakeGradientSprite(const std::string& name, int w, int h, Color32 top, Color32 bottom);

}  // namespace qv
