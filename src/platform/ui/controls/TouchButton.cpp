/*
 * Pointer events only change m_state and start the hooks and events; Update then dresses the node
 * for the state it finds, and LateUpdate ends the two short states, ButtonDown and ButtonUp. A
 * press therefore moves on to ButtonPressed at the next LateUpdate even if PressedFirstTimeDelay
 * still holds back the ButtonDown event. Awake must come before the rest, because it reads the
 * image's sprite and colour as the look that Off returns to. Submit goes past this cycle and calls
 * the hooks and events directly.
 */
#include "platform/ui/controls/TouchButton.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiImage.h"

namespace qv {

bool& TouchButton::MouseMode() {
    static bool mouseMode = true;
    return mouseMode;
}

void TouchButton::Awake() {
    m_selectable = GetComponent<Selectable>();
    m_image = GetComponent<UiImage>();
    if (m_image) {
        m_initialSprite = m_image->SpriteName();
        m_initialColor = m_image->GetColor();
    }
    m_group = GetComponent<CanvasGroup>();
    if (m_group) {
        m_group->m_Alpha = IdleOpacity;
        m_initialOpacity = IdleOpacity;
    }
    Reset();
}

void TouchButton::OnEnable() { Reset(); }

// DisableButton does not touch Enable, so enabling the component again puts a button with Enable
// true back to Off. A press still held at that moment is dropped, and its later Up does nothing.
void TouchButton::Reset() {
    if (m_group) m_group->m_Alpha = m_initialOpacity;
    m_state = Enable ? ButtonStates::Off : ButtonStates::Disabled;
}

Animator* TouchButton::GetSelfAnimator() const { return GetComponent<Animator>(); }

Animator* TouchButton::ButtonAnimator() const { return m_Animator ? m_Animator.Get() : GetSelfAnimator(); }

void TouchButton::AfterDelay(const char* name, float delay, std::function<void()> action) {
    if (Time::timeScale() != 0 && delay > 0)
        Invoke(name, std::move(action), delay);
    else
        action();
}

void TouchButton::Down() {
    const float now = Time::unscaledTime();
    // Only accepted presses set m_lastClick: with BufferDuration 0.3 and a press at 10.0, one at
    // 10.2 is ignored and one at 10.4 passes, provided the state is back to Off. The unscaled
    // clock keeps this working while the time scale is 0.
    if (now - m_lastClick < BufferDuration || m_state != ButtonStates::Off) return;
    m_state = ButtonStates::ButtonDown;
    m_lastClick = now;
    AfterDelay("TouchButton.Down", PressedFirstTimeDelay, [this] {
        SelfDown();
        ButtonDown.Invoke();
    });
}

void TouchButton::Up() {
    if (m_state != ButtonStates::ButtonDown && m_state != ButtonStates::ButtonPressed) return;
    m_state = ButtonStates::ButtonUp;
    AfterDelay("TouchButton.Released", ReleasedDelay, [this] {
        SelfReleased();
        ButtonReleased.Invoke();
    });
}

void TouchButton::OnPointerDown(PointerEventData&) { Down(); }
void TouchButton::OnPointerUp(PointerEventData&) { Up(); }
void TouchButton::OnPointerEnter(PointerEventData&) {
    // When entering and pressing both arrive, the second Down finds the state no longer Off and
    // does nothing.
    if (!MouseMode()) Down();
}
void TouchButton::OnPointerExit(PointerEventData&) {
    if (!MouseMode()) Up();
}

void TouchButton::OnSubmit(BaseEventData&) {
    SelfDown();
    SelfReleased();
    ButtonDown.Invoke();
    ButtonReleased.Invoke();
}

void TouchButton::DisableButton() { m_state = ButtonStates::Disabled; }

void TouchButton::EnableButton() {
    if (m_state == ButtonStates::Disabled) m_state = ButtonStates::Off;
}

void TouchButton::ChangeInitialSprite(const std::string& sprite) { m_initialSprite = sprite; }
void TouchButton::ChangeInitialColor(Color color) { m_initialColor = color; }

void TouchButton::Dress(const std::string& sprite, bool changeColor, Color color) {
    if (!m_image) return;
    if (!sprite.empty()) m_image->SetSprite(sprite);
    if (changeColor) m_image->SetColor(color);
}

void TouchButton::SetAnimatorBool(const std::string& name, bool value) {
    Animator* animator = ButtonAnimator();
    if (animator && !name.empty() && animator->HasParameter(name, AnimatorParameterType::Bool))
        animator->SetBool(name, value);
}

void TouchButton::Update() {
    switch (m_state) {
        case ButtonStates::Off: {
            if (m_group) m_group->m_Alpha = IdleOpacity;
            if (ReturnToInitialSpriteAutomatically && m_image) {
                // The initial look comes back first, so that the highlight below can go over it;
                // in the other order a selected button would lose its highlight each frame.
                m_image->SetColor(m_initialColor);
                if (m_image->SpriteName() != m_initialSprite) m_image->SetSprite(m_initialSprite);
            }
            if (m_selectable) m_selectable->SetInteractable(true);
            const EventSystem* events = GetScene() ? EventSystem::Of(*GetScene()) : nullptr;
            if (events && events->Selected() == GetNode())
                Dress(HighlightedSprite, HighlightedChangeColor, HighlightedColor);
            break;
        }
        case ButtonStates::ButtonPressed:
            if (m_group) m_group->m_Alpha = PressedOpacity;
            SelfPressed();
            ButtonPressed.Invoke();
            Dress(PressedSprite, PressedChangeColor, PressedColor);
            break;
        case ButtonStates::Disabled:
            if (m_group) m_group->m_Alpha = DisabledOpacity;
            Dress(DisabledSprite, DisabledChangeColor, DisabledColor);
            if (m_selectable) m_selectable->SetInteractable(false);
            break;
        default:
            break;
    }
    // m_state is read again here because a pressed hook or listener may have changed it during the
    // switch, for example through DisableButton.
    SetAnimatorBool(DisabledAnimationParameterName, m_state == ButtonStates::Disabled);
    SetAnimatorBool(PressedAnimationParameterName, m_state == ButtonStates::ButtonPressed);
    SetAnimatorBool(IdleAnimationParameterName, m_state == ButtonStates::Off);
}

void TouchButton::LateUpdate() {
    if (m_state == ButtonStates::ButtonDown) m_state = ButtonStates::ButtonPressed;
    else if (m_state == ButtonStates::ButtonUp) m_state = ButtonStates::Off;
}

}  // namespace qv
