#include "platform/ui/Button.h"

#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {
// A stiff, lightly damped spring: quick to shrink, a small overshoot on the way back.
constexpr float kStiffness = 900;
constexpr float kDamping = 30;
constexpr float kRestEpsilon = 0.0005f;
}  // namespace

UiEvent<Button&>& Button::AnyClicked() {
    static UiEvent<Button&> event;
    return event;
}

void Button::Press() {
    if (!IsInteractable()) return;
    AnyClicked().Invoke(*this);
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::OnDisable() {
    Selectable::OnDisable();
    m_factor = 1;
    m_speed = 0;
    if (m_scaled) GetNode()->SetLocalScale(m_restScale);
    m_scaled = false;
}

void Button::LateUpdate() {
    Selectable::LateUpdate();
    const float target = (IsPressed() && IsInteractable()) ? m_PressScale : 1.0f;
    const float dt = std::min(Time::unscaledDeltaTime(), 1.0f / 30.0f);
    if (target == 1.0f && m_factor == 1.0f && m_speed == 0) return;
    // Semi-implicit Euler in small steps keeps the spring steady at any frame rate.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / 0.004f)));
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        m_speed += (kStiffness * (target - m_factor) - kDamping * m_speed) * h;
        m_factor += m_speed * h;
    }
    if (std::fabs(target - m_factor) < kRestEpsilon && std::fabs(m_speed) < 0.01f) {
        m_factor = target;
        m_speed = 0;
    }
    WriteScale();
}

void Button::WriteScale() {
    Node& node = *GetNode();
    // Someone else set the scale since we last did: that is the new resting scale.
    if (!m_scaled || node.LocalScale() != m_written) m_restScale = node.LocalScale();
    m_written = {m_restScale.x * m_factor, m_restScale.y * m_factor, m_restScale.z};
    node.SetLocalScale(m_written);
    m_scaled = m_factor != 1.0f;
    if (!m_scaled) m_written = m_restScale;
}

}  // namespace qv
