/*
 * Places one sprite in the world and hands it to DrawSpriteQuad. Bounds and drawing both build the
 * quad from SpriteToWorld and DrawnSize, so they agree on where it lies.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/SpriteDraw.h"
#include "platform/scene/Node.h"

namespace qv {

Vec2 SpriteRenderer::DrawnSize() const {
    if (m_DrawMode == SpriteDrawMode::Sliced) return m_Size;
    const Sprite* sprite = GetSprite();
    return sprite ? sprite->Size() : Vec2{};
}

Affine2 SpriteRenderer::SpriteToWorld() const {
    Affine2 m = GetNode()->LocalToWorld();
    if (m_FlipX || m_FlipY)  // mirrored about the pivot, as the node's scale would
        m = m * Affine2::Trs({}, 0, {m_FlipX ? -1.0f : 1.0f, m_FlipY ? -1.0f : 1.0f});
    // On the left, so it acts last, in world axes, after the flip and the node's transform.
    if (m_HasDrawTransform) m = m_DrawTransform * m;
    return m;
}

Bounds SpriteRenderer::WorldBounds() const {
    const Sprite* sprite = GetSprite();
    const float z = GetNode()->Position().z;
    // Without a sprite the bounds shrink to a point at the node.
    if (!sprite) return {GetNode()->Position(), {}};
    return SpriteQuadBounds(*sprite, SpriteToWorld(), DrawnSize(), z);
}

void SpriteRenderer::Draw(Renderer& renderer, const CameraView& view) {
    const Sprite* sprite = GetSprite();
    if (!sprite) return;
    if (DrawSpriteQuad(renderer, view, {sprite, SpriteToWorld(), DrawnSize(), m_Color})) MarkDrawn(view);
}

}  // namespace qv
