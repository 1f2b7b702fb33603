/*
 * Keeps pointer and selection flags and turns them into one tint on a graphic. The event handlers
 * change a flag and call ApplyTransition, which asks CurrentState for the state to show and sets
 * its colour. LateUpdate repeats this because the answer also depends on the CanvasGroup and on
 * fields that can change without a call here.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void Selectable::Awake() {
    RectTransform::Ensure(*GetNode());
    ApplyTransition();
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
    // A control disabled under the pointer must not come back pressed or highlighted. The selected
    // flag is left for OnDeselect to clear.
    m_pointerDown = m_pointerInside = false;
    ApplyTransition();
}

void Selectable::SetInteractable(bool on) {
    m_Interactable = on;
    if (!on) m_pointerDown = false;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(*GetNode()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = m_TargetGraphic.Get()) return g;
    return GetNode()->GetComponent<Graphic>();
}

Selectable::State Selectable::CurrentState() const {
    // The order of the tests is the priority: a selected control under the pointer shows as
    // highlighted, and a disabled one as disabled whatever its flags say.
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    if (m_pointerInside) return State::Highlighted;
    if (m_selected) return State::Selected;
    return State::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* g = TargetGraphic();
    if (!g || m_Transition != Transition::ColorTint) return;
    switch (CurrentState()) {
        case State::Normal: g->SetTint(m_NormalColor); break;
        case State::Highlighted: g->SetTint(m_HighlightedColor); break;
        case State::Pressed: g->SetTint(m_PressedColor); break;
        case State::Selected: g->SetTint(m_SelectedColor); break;
        case State::Disabled: g->SetTint(m_DisabledColor); break;
    }
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnPointerDown(PointerEventData& data) {
    // A control that cannot be used neither shows the press nor takes the selection.
    if (!IsInteractable()) return;
    m_pointerDown = true;
    if (data.eventSystem) data.eventSystem->SetSelected(GetNode());
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    ApplyTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    m_selected = true;
    ApplyTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_selected = false;
    ApplyTransition();
}

}  // namespace qv
