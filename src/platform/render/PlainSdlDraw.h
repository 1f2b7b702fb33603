#pragma once
// A yardstick for the render benchmark: the SDL calls the sprite path ends in, made straight
// from precomputed quads, so a benchmark can show what our layer adds on top. Not for game code.

#include <cstdint>
#include <span>

#include "platform/scene/Math.h"

namespace qv {
class Renderer;
class Texture;
}  // namespace qv

namespace qv::detail {

/// A quad in SDL's terms: top-left origin, clockwise degrees about its centre.
struct PlainQuad {
    float x = 0, y = 0, width = 0, height = 0;
    float angle = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Clears the screen target and draws every quad with `texture`: one colour mod, one alpha mod
/// and one SDL_RenderCopyExF each.
void DrawPlainQuads(Renderer& renderer, const Texture& texture, std::span<const PlainQuad> quads,
                    Color clear);

}  // namespace qv::detail
