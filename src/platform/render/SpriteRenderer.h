#pragma once
// SpriteRenderer: draws a sprite at its node's transform, tinted, in world units (a sprite of
// 100 pixels is one unit wide at scale 1).
//
// Draw modes: Simple draws the sprite at its own size times the node's scale; Sliced stretches
// it to `m_Size` units instead (trays, rulers and lines sized to the screen). Nine-slice
// borders are not supported yet: a sliced sprite is stretched whole.
//
// Hidden by disabling the component or deactivating the node. A missing sprite name shows the
// placeholder (logged once per name); no sprite at all draws nothing.

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/render/WorldDrawable.h"

namespace qv {

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };

class SpriteRenderer : public WorldDrawable {
public:
    Sprite* GetSprite() const { return m_Sprite.Get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = SpriteRef(std::move(sprite)); }
    /// Looks the sprite up in the SpriteLibrary on the next use.
    void SetSpriteName(std::string name) { m_Sprite = SpriteRef(); m_Sprite.name = std::move(name); }

    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    /// The drawn size in units: `m_Size` when sliced, else the sprite's own size.
    Vec2 DrawnSize() const;
    void SetSize(Vec2 size) { m_Size = size; }
    Vec2 GetSize() const { return m_Size; }

    /// A transform of the picture alone, in world space, applied after the node's: a squash that
    /// the collider on the same node never sees. None by default.
    void SetDrawTransform(const Affine2& world) {
        m_DrawTransform = world;
        m_HasDrawTransform = true;
    }
    void ClearDrawTransform() { m_HasDrawTransform = false; }
    bool HasDrawTransform() const { return m_HasDrawTransform; }

    Bounds WorldBounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;

    SpriteRef m_Sprite;
    Color m_Color{1, 1, 1, 1};
    SpriteDrawMode m_DrawMode = SpriteDrawMode::Simple;
    Vec2 m_Size{1, 1};
    bool m_FlipX = false;
    bool m_FlipY = false;

private:
    Affine2 SpriteToWorld() const;

    Affine2 m_DrawTransform;
    bool m_HasDrawTransform = false;
};

}  // namespace qv
