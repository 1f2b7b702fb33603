#pragma once
// Animator: the stand-in for the engine's state-machine animator. Its states are the clips of
// its settings (see AnimClip.h; a clip's loop flag says whether the state loops); parameters
// (floats, ints, bools, triggers) and transitions between states are settings too (see
// AnimatorData.h).
//
// Each frame update: the current state's clip advances (its events reach Event), then the first
// transition whose conditions hold is taken (the triggers it tested are used up), then the
// nodes are posed. So parameters set during a frame take effect in the next frame's update.
// Play(state) jumps at once.
//
// Settings: m_Clips, m_Parameters, m_Transitions, m_DefaultState (else the first clip),
// m_Speed, m_UnscaledTime. As the engine does, re-enabling an animator starts it again from
// its default state with its parameters at their defaults.
//
// Setting or reading a parameter the animator does not have is reported once per name and
// otherwise ignored.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorData.h"
#include "platform/anim/AnimationState.h"
#include "platform/scene/Component.h"

namespace qv {

class Animator : public Component {
public:
    // ---- settings -----------------------------------------------------------------------------
    AnimClipSet m_Clips;
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorTransition> m_Transitions;
    std::string m_DefaultState;
    float m_Speed = 1;
    bool m_UnscaledTime = false;

    // ---- states -------------------------------------------------------------------------------
    /// Enters `state` at once (from `normalizedTime` of its clip). False (logged) when absent.
    bool Play(std::string_view state, float normalizedTime = 0);
    /// The current state's name; empty before any state.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    /// Passes of the current clip played so far (1 = its end; keeps growing when looping).
    float NormalizedTime() const;
    bool HasState(std::string_view state) const { return m_Clips.IndexOf(state) >= 0; }

    // ---- parameters ---------------------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// True when the animator declares a parameter of this name and kind.
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // ---- notifications ------------------------------------------------------------------------
    AnimSignal<const std::string&> StateEntered;
    AnimSignal<const AnimEvent&> Event;

    /// Settings replaced in code after the animator was created.
    void Rebuild();
    /// Advances by `delta` seconds (before m_Speed); the frame update calls it with frame time.
    void Advance(float delta);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    /// A transition with its states and parameters looked up once (by Rebuild).
    struct Compiled {
        int from = -1;  ///< -1: any state
        int to = -1;
        float exitTime = -1;
        struct Test {
            int parameter;  ///< -1: unknown, never holds
            AnimatorConditionMode mode;
            float threshold;
            bool trigger;
        };
        std::vector<Test> tests;
    };

    /// Index of the parameter of that name and kind, or -1 (reported once per name).
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const Compiled& t, int current) const;
    void TakeTransitions();
    void Restart();

    AnimationState m_player;  ///< one track: the current state
    AnimTargets m_targets;
    std::vector<double> m_values;
    std::vector<Compiled> m_compiled;
    mutable std::set<std::string, std::less<>> m_reported;
    bool m_enabledBefore = false;
};

}  // namespace qv
