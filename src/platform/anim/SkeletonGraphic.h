#pragma once
// SkeletonGraphic: the stand-in for a skeletal-animation widget. It plays the named clips of
// its template settings (see AnimClip.h) on the nodes below it, through its AnimationState
// (tracks, queues, events, completions).
//
// Settings: m_Clips (the clips), m_StartingAnimation and m_StartingLoop (played on track 0 when
// the widget is created), m_TimeScale, m_UnscaledTime (follow unscaled time, for interface
// animations that must run while the game is paused).
//
// The widget advances in its frame update, so its notifications reach listeners during step 3
// of the frame, and only while it is enabled on an active node: a hidden widget holds its pose
// and time. Bones are not simulated: a node that should ride on a bone is a child node, moved
// by the clips like any other.

#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/scene/Component.h"

namespace qv {

class SkeletonGraphic : public Component {
public:
    // ---- settings -----------------------------------------------------------------------------
    AnimClipSet m_Clips;
    std::string m_StartingAnimation;
    bool m_StartingLoop = false;
    float m_TimeScale = 1;
    bool m_UnscaledTime = false;

    /// Replaces the clips (for widgets built in code); every track is emptied.
    void SetClips(AnimClipSet clips);
    AnimationState& GetAnimationState() { return m_state; }
    const AnimationState& GetAnimationState() const { return m_state; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }

    /// Advances by `delta` seconds (before the time scale) and poses the nodes; the frame
    /// update calls it with the frame time.
    void Advance(float delta);

    void Awake() override;
    void Update() override;

private:
    AnimationState m_state;
    AnimTargets m_targets;
};

}  // namespace qv
