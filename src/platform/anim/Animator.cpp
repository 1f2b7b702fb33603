/*
 * Runs a state machine on track 0 of an animation player. Rebuild resolves the transitions' state
 * and parameter names to indices, then Restart fills the parameter values and plays the default
 * state. After that Advance moves the player, lets at most one transition switch the state and
 * poses the nodes. The setters and the transition tests meet in m_values, which runs parallel to
 * m_Parameters, so after a change to the settings Rebuild has to run before the indices can be
 * relied on.
 */
#include "platform/anim/Animator.h"

#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {

// CurrentStateName returns a reference, so its empty result needs storage that outlives the call.
const std::string kNoState;
constexpr float kExitTolerance = 1e-5f;

std::string NodeName(const Component& c) { return c.GetNode() ? c.GetNode()->Name() : std::string("?"); }

}  // namespace

// The player's signals are hooked up before Rebuild because Rebuild already enters the default
// state, and that first Start has to reach StateEntered.
void Animator::Awake() {
    m_player.Start.Add([this](const TrackEntry& e) { StateEntered.Emit(e.Name()); });
    m_player.Event.Add([this](const TrackEntry&, const AnimEvent& ev) { Event.Emit(ev); });
    Rebuild();
}

void Animator::OnEnable() {
    // The first enabling follows Awake, which has just started the animator.
    if (m_enabledBefore) Restart();
    m_enabledBefore = true;
}

void Animator::Update() { Advance(m_UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Rebuild() {
    // The player gets its own copy of the clips in the same order, so a clip index means the same
    // in both. Its track is emptied here, which ends the life of any TrackEntry pointer taken
    // earlier.
    m_player.SetClips(m_Clips);
    m_targets.Reset();
    m_compiled.clear();
    for (const auto& t : m_Transitions) {
        Compiled c;
        // -1 stands for "*" but is also what an unknown name yields, so the checks below look at
        // the text again to tell the two apart.
        c.from = t.from == "*" ? -1 : m_Clips.IndexOf(t.from);
        c.to = m_Clips.IndexOf(t.to);
        c.exitTime = t.exitTime;
        if (t.from != "*" && c.from < 0)
            Log::Warning("Animator on '" + NodeName(*this) + "': transition from unknown state '" + t.from + "'");
        if (c.to < 0)
            Log::Warning("Animator on '" + NodeName(*this) + "': transition to unknown state '" + t.to + "'");
        if ((t.from != "*" && c.from < 0) || c.to < 0) continue;
        for (const auto& cond : t.conditions) {
            int index = -1;
            for (size_t i = 0; i < m_Parameters.size(); ++i)
                if (m_Parameters[i].name == cond.parameter) index = static_cast<int>(i);
            if (index < 0)
                Log::Warning("Animator on '" + NodeName(*this) + "': a transition tests unknown parameter '" +
                             cond.parameter + "'");
            const bool trigger = index >= 0 && m_Parameters[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger;
            // A test on an unknown parameter is kept with index -1, which blocks the whole
            // transition. Dropping the test instead would let the transition fire on its remaining
            // conditions.
            c.tests.push_back({index, cond.mode, cond.threshold, trigger});
        }
        m_compiled.push_back(std::move(c));
    }
    Restart();
}

// Values are reset before Play, since a StateEntered listener runs inside Play and may set
// parameters that a later reset would wipe out. They are filled even without clips, so the setters
// still find their slots.
void Animator::Restart() {
    m_values.clear();
    for (const auto& p : m_Parameters) m_values.push_back(p.defaultValue);
    if (m_Clips.Count() == 0) return;
    Play(m_DefaultState.empty() ? m_Clips.At(0).name : m_DefaultState);
}

// Playing the state that is already current starts its clip over. With normalizedTime 0.5 and a
// clip of 2 seconds, the track is moved to 1 second.
bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = m_Clips.IndexOf(state);
    if (index < 0) {
        Log::Warning("Animator on '" + NodeName(*this) + "': no state '" + std::string(state) + "'");
        return false;
    }
    const AnimClip& clip = m_Clips.At(static_cast<size_t>(index));
    m_player.SetAnimation(0, state, clip.loop);
    if (normalizedTime > 0) m_player.SetTrackTime(0, double(normalizedTime) * clip.duration);
    return true;
}

const std::string& Animator::CurrentStateName() const {
    const TrackEntry* e = m_player.GetCurrent(0);
    return e ? e->Name() : kNoState;
}

float Animator::NormalizedTime() const {
    const TrackEntry* e = m_player.GetCurrent(0);
    if (!e) return 0;
    // A clip without length cannot be divided by; it counts as finished as soon as any time has
    // passed, so an exitTime of 1 can still be met.
    if (e->clip->duration <= 0) return e->trackTime > 0 ? 1.0f : 0.0f;
    return static_cast<float>(e->trackTime / e->clip->duration);
}

void Animator::Advance(float delta) {
    // While nothing plays, each call tries the default state again, which also puts the parameters
    // back to their defaults.
    if (!m_player.GetCurrent(0)) Restart();
    m_player.Update(delta * m_Speed);
    TakeTransitions();
    if (Node* node = GetNode()) m_player.Apply(*node, m_targets);
}

bool Animator::Holds(const Compiled& t, int current) const {
    // A "*" transition is refused while its target is current; otherwise a bool left on would
    // re-enter that state on every update. A named source must be the current state: from 1 with
    // current 0 fails.
    if (t.from < 0 ? t.to == current : t.from != current) return false;
    // The tolerance absorbs rounding: at 0.999995 an exitTime of 1 is already met. A negative
    // exitTime skips the check.
    if (t.exitTime >= 0 && NormalizedTime() + kExitTolerance < t.exitTime) return false;
    for (const auto& test : t.tests) {
        if (test.parameter < 0) return false;
        // Values are doubles, which hold every int exactly. Equals is an exact comparison, yet
        // 0.1f from SetFloat matches a threshold of 0.1f because both widen from the same float.
        const double v = m_values[static_cast<size_t>(test.parameter)];
        bool ok = false;
        switch (test.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > test.threshold; break;
            case AnimatorConditionMode::Less: ok = v < test.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == test.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != test.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransitions() {
    const TrackEntry* e = m_player.GetCurrent(0);
    if (!e) return;
    const int current = e->clipIndex;
    // List order is priority, and a chain from one state through a second to a third takes at
    // least two updates.
    for (const auto& t : m_compiled) {
        if (!Holds(t, current)) continue;
        // Triggers are cleared before Play, so one that a StateEntered listener sets again
        // survives. The indices are valid here because Holds refuses -1.
        for (const auto& test : t.tests)
            if (test.trigger) m_values[static_cast<size_t>(test.parameter)] = 0;  // used up by this transition
        Play(m_Clips.At(static_cast<size_t>(t.to)).name);
        // Play may have run listeners that changed the state or rebuilt this list, so the loop
        // must not go on.
        return;
    }
}

// The size check turns away parameters that have no value slot yet, as before the first Restart.
// Reports are keyed by name alone, so a second misuse of the same name with another kind stays
// silent.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    for (size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].name == name && m_Parameters[i].type == type && i < m_values.size())
            return static_cast<int>(i);
    if (m_reported.insert(std::string(name)).second)
        Log::Warning("Animator on '" + NodeName(*this) + "': no parameter '" + std::string(name) + "' of that kind");
    return -1;
}

// Looks only at the settings and logs nothing, so it suits probing and can be true before the
// values exist.
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    if (name.empty()) return false;
    for (const auto& p : m_Parameters)
        if (p.name == name && p.type == type) return true;
    return false;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or a
// restart restores its default.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) m_values[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) m_values[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) m_values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && m_values[static_cast<size_t>(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) m_values[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? static_cast<float>(m_values[static_cast<size_t>(i)]) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) m_values[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(m_values[static_cast<size_t>(i)]) : 0;
}

}  // namespace qv
