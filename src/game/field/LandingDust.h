#pragma once
// LandingDust: a few soft puffs where a block lands, drifting apart, growing and fading in
// about 0.4 s. It sits on the field's scrolling panel (puffs move with the field) and listens to
// BlockLanded. The puffs are made once, when it wakes, and taken in turn: a landing never
// allocates, and while no puff plays it costs one test a frame. An idle puff stays active and is
// only made clear (nothing is drawn at no alpha): switching nodes on and off changes the scene's
// tree, which makes the canvases and the physics' stay calls be gathered again.

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class IMessage;
class SpriteRenderer;

class LandingDust : public Component {
public:
    static constexpr int kPuffsPerLanding = 3;
    /// Landings that can show their dust at the same time; a further one takes the oldest.
    static constexpr int kLandings = 4;
    static constexpr float kSeconds = 0.4f;
    /// The puff sprite and its colour (the cream of the clouds, half seen).
    static constexpr const char* kSprite = "field_dust";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Puffs of `width` (the block's) at `point`, world space; harder landings puff wider.
    void Puff(Vec2 point, float width, float speed);
    /// Puffs now playing.
    int Playing() const;
    /// Every puff put away (a new game).
    void Clear();

private:
    struct PuffState {
        Ref<SpriteRenderer> sprite;
        Vec2 velocity;
        float size = 0;
        float age = 0;
        bool playing = false;
    };
    void OnLanded(IMessage& message);
    void Show(PuffState& puff, float u) const;
    static void Hide(PuffState& puff);

    std::array<PuffState, kPuffsPerLanding * kLandings> m_puffs;
    int m_next = 0;
    int m_playing = 0;
};

}  // namespace qv
