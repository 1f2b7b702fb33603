#include "platform/render/SpriteDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace qv {

namespace {

struct LocalQuad {
    float x0, y0, x1, y1;  ///< sprite space, pivot at the origin
};

LocalQuad QuadOf(const Sprite& sprite, Vec2 size) {
    const Vec2 pivot = sprite.Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

std::array<Vec2, 4> Corners(const Affine2& m, const LocalQuad& q) {
    return {m.Apply({q.x0, q.y0}), m.Apply({q.x1, q.y0}), m.Apply({q.x1, q.y1}), m.Apply({q.x0, q.y1})};
}

bool OutsideOf(const std::array<Vec2, 4>& corners, const RectI& rect) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 < rect.x || y1 < rect.y || x0 > rect.x + rect.width || y0 > rect.y + rect.height;
}

void DrawSkewed(Renderer& renderer, const SpriteQuad& quad, const std::array<Vec2, 4>& corners) {
    const Sprite& sprite = *quad.sprite;
    const Texture& texture = *sprite.GetTexture();
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    const RectF& r = sprite.Rect();
    const float u0 = r.x / tw, u1 = r.XMax() / tw, v0 = r.y / th, v1 = r.YMax() / th;
    const Color32 c = Color32::From(quad.color);
    const std::array<Vertex, 4> vertices = {Vertex{corners[0], c, {u0, v0}}, Vertex{corners[1], c, {u1, v0}},
                                            Vertex{corners[2], c, {u1, v1}}, Vertex{corners[3], c, {u0, v1}}};
    static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(&texture, vertices, kIndices);
}

}  // namespace

bool DrawSpriteQuad(Renderer& renderer, const CameraView& view, const SpriteQuad& quad) {
    if (!quad.sprite || !quad.sprite->GetTexture() || quad.color.a <= 0) return false;
    const Affine2 m = view.worldToScreen * quad.spriteToWorld;
    const LocalQuad local = QuadOf(*quad.sprite, quad.size);
    const auto corners = Corners(m, local);
    if (OutsideOf(corners, view.pixelRect)) return false;

    // Split m into a rotation, a positive x scale and a signed y scale; a y axis that is not
    // perpendicular to the x axis means skew, which only triangles can draw.
    const float sx = std::hypot(m.a, m.b);
    if (sx <= 0) return false;
    const float cs = m.a / sx, sn = m.b / sx;
    const float skew = cs * m.c + sn * m.d;    // y axis along the rotated x axis
    const float sy = -sn * m.c + cs * m.d;     // y axis along the rotated y axis
    if (std::fabs(skew) > 1e-3f * std::max(std::fabs(sy), 1e-6f)) {
        DrawSkewed(renderer, quad, corners);
        return true;
    }
    const float my = std::fabs(sy);
    const bool mirrored = sy < 0;
    TextureQuad tq;
    tq.source = quad.sprite->Rect();
    tq.rotation = std::atan2(sn, cs) * kRadToDeg;
    // Mirrored: the y range flips over the pivot and the texture is drawn upside down.
    const float yLow = mirrored ? -local.y1 : local.y0;
    tq.dest = {m.tx + sx * local.x0, m.ty + my * yLow, sx * (local.x1 - local.x0), my * (local.y1 - local.y0)};
    tq.pivot = {-sx * local.x0, -my * yLow};
    tq.flipY = mirrored;
    tq.tint = quad.color;
    if (std::fabs(tq.rotation) < 1e-3f) {
        // Unturned quads snap to whole pixels, so neighbouring tiles meet without a seam
        // (the software renderer truncates fractional edges).
        const float x0 = std::round(tq.dest.x), y0 = std::round(tq.dest.y);
        tq.dest = {x0, y0, std::round(tq.dest.XMax()) - x0, std::round(tq.dest.YMax()) - y0};
        tq.rotation = 0;
    }
    renderer.DrawTexture(*quad.sprite->GetTexture(), tq);
    return true;
}

Bounds SpriteQuadBounds(const Sprite& sprite, const Affine2& spriteToWorld, Vec2 size, float z) {
    return Bounds::AroundCorners(Corners(spriteToWorld, QuadOf(sprite, size)), z);
}

}  // namespace qv
