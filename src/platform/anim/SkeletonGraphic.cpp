/*
 * Hands the clips to the animation state, then each frame advances that state and lets it pose the
 * widget's node through m_targets.
 */
#include "platform/anim/SkeletonGraphic.h"

#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

void SkeletonGraphic::Awake() {
    m_state.SetClips(m_Clips);
    m_targets.Reset();
    if (!m_StartingAnimation.empty()) m_state.SetAnimation(0, m_StartingAnimation, m_StartingLoop);
}

void SkeletonGraphic::SetClips(AnimClipSet clips) {
    m_Clips = std::move(clips);
    m_state.SetClips(m_Clips);
    m_targets.Reset();
}

void SkeletonGraphic::Update() {
    Advance(m_UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::Advance(float delta) {
    // The state advances even without a node; only the posing is skipped then.
    m_state.Update(delta * m_TimeScale);
    if (Node* node = GetNode()) m_state.Apply(*node, m_targets);
}

}  // namespace qv
