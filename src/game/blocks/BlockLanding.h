#pragma once
// A block's landing: the first touch of the ground or the tower after it was let go. It plays a
// short squash of the block's picture, asks for a dust puff where it landed (BlockLanded, with a
// BlockLanding body) and a "tok" whose loudness follows the impact. The squash changes only
// what is drawn: the collider and the body never change shape or place.
//
// Both fields share it: any field that listens to BlockLanded can show the dust.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class SpriteRenderer;

/// The body of GameField::BlockLanded.
struct BlockLanding {
    Vec2 point;         ///< where it touched, world space
    float speed = 0;    ///< impact speed along the contact normal, world units a second
    float width = 0;    ///< the block's drawn width, world units
};

/// The landing sound's share of the effect volume for an impact of `speed`: a soft set-down is
/// heard quietly, a hard drop at the full effect volume, never louder.
float LandingVolume(float speed);
/// How far (a share of its height) the block's picture squashes for an impact of `speed`.
float LandingSquashDepth(float speed);

/// On a block's body node: squashes the drawn pictures (the body's sprite and its mark) about
/// the block's bottom, and springs back. It stays enabled between landings (an idle frame is one
/// test): enabling and disabling components changes the scene's tree, which makes the canvases
/// and the physics' stay calls be gathered again.
class LandingSquash : public Component {
public:
    /// Real seconds of one squash and its spring back.
    static constexpr float kSeconds = 0.22f;

    /// The pictures to squash; the first one's bounds give the block's bottom.
    void SetPictures(std::vector<SpriteRenderer*> pictures);
    /// Starts a squash of `depth` (a share of the height), restarting one under way.
    void Play(float depth);
    bool Playing() const { return m_playing; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(float squash);
    void Finish();

    std::vector<Ref<SpriteRenderer>> m_pictures;
    /// The block's bottom centre, from the node's position, at the landing.
    Vec2 m_pivotOffset;
    float m_depth = 0;
    float m_elapsed = 0;
    bool m_playing = false;
};

}  // namespace qv
