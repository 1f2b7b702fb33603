/*
 * Both controls change their state in SelfDown, which TouchButton calls just before it raises
 * ButtonDown, so listeners of that event already read the new value. Switch keeps the state itself
 * and passes it on to the animator and the knobs; Checkbox keeps nothing and asks the
 * SpriteReplace on its node. Awake finds the parts that the other methods use.
 */
#include "platform/ui/controls/Toggles.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/controls/SpriteReplace.h"

namespace qv {

// ---- Switch -------------------------------------------------------------------------------------

void Switch::Awake() {
    TouchButton::Awake();
    m_switchState = InitialState;
    m_knobs.clear();
    // A SpriteReplace on the switch's own node is left out; only those on other nodes count as
    // knobs.
    for (SpriteReplace* knob : GetNode()->GetComponentsInChildren<SpriteReplace>(true))
        if (knob->GetNode() != GetNode()) m_knobs.emplace_back(knob);
    Animator* animator = ButtonAnimator();
    const char* state = m_switchState == SwitchStates::Right ? "RollRight" : "RollLeft";
    if (animator && animator->HasState(state)) animator->Play(state);
}

// The knobs below wake after this node; they show the state once everyone is awake.
void Switch::Start() { ShowKnobs(); }

void Switch::SelfDown() { Flip(true); }

void Switch::SetCheck(bool on, bool notify) {
    if (on != Check()) Flip(notify);
}

void Switch::Flip(bool notify) {
    // From Right: the state becomes Left, the trigger is "Left", Check() turns true and SwitchOn
    // is raised. The knobs are set before the event, so a listener finds them matching.
    const bool wasRight = m_switchState == SwitchStates::Right;
    m_switchState = wasRight ? SwitchStates::Left : SwitchStates::Right;
    const char* trigger = wasRight ? "Left" : "Right";
    Animator* animator = ButtonAnimator();
    if (animator && animator->HasParameter(trigger, AnimatorParameterType::Trigger)) animator->SetTrigger(trigger);
    ShowKnobs();
    if (notify) (Check() ? SwitchOn : SwitchOff).Invoke();
}

void Switch::ShowKnobs() {
    for (auto& knob : m_knobs)
        if (knob) knob->SetCheck(Check());
}

// ---- Checkbox -----------------------------------------------------------------------------------

void Checkbox::Awake() {
    m_sprite = GetComponent<SpriteReplace>();
    TouchButton::Awake();
}

Animator* Checkbox::GetSelfAnimator() const {
    const Node* parent = GetNode()->Parent();
    const Node* grandparent = parent ? parent->Parent() : nullptr;
    return grandparent ? grandparent->GetComponent<Animator>() : nullptr;
}

void Checkbox::SelfDown() {
    if (m_sprite) m_sprite->Swap();
}

bool Checkbox::Check() const { return m_sprite && m_sprite->Check(); }

void Checkbox::SetCheck(bool on) {
    if (m_sprite) m_sprite->SetCheck(on);
}

}  // namespace qv
