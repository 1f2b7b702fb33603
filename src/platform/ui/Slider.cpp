/*
 * Turns pointer positions into a value and the value into anchors. UpdateDrag makes a 0..1
 * fraction of the track, which passes through SetNormalizedValue and SetValue to Set; Set stores
 * it, moves the fill and handle, and only then runs the listeners. m_Value can also be written
 * directly, so Value clamps on reading.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {

namespace {
float& AxisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// The limits may come in either order, so they are sorted first: std::clamp needs lo <= hi. NaN
// and infinities become the lower limit.
float Slider::Clamped(float value) const {
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    float v = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
    if (m_WholeNumbers) v = std::round(v);
    return v;
}

float Slider::Value() const { return Clamped(m_Value); }

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// The clamped value is what gets compared: in a range of 0..1 with m_Value at 1, setting 5 stores
// 1 again and no listener runs.
void Slider::Set(float value, bool notify) {
    const float v = Clamped(value);
    const bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    if (m_MaxValue == m_MinValue) return 0;
    return std::clamp((Value() - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetRange(float min, float max) {
    m_MinValue = min;
    m_MaxValue = max;
    // Setting the old value again pulls it into the new range: 8 becomes 5 under 0..5, and
    // listeners run.
    SetValue(m_Value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();  // picks up values written straight into the settings
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float n = NormalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At n = 0.3 a forward fill spans 0..0.3 and a reversed one 0.7..1; the other axis keeps
        // its anchors.
        AxisRef(lo, axis) = Reversed() ? 1 - n : 0;
        AxisRef(hi, axis) = Reversed() ? 1 : n;
        if (lo != fill->AnchorMin() || hi != fill->AnchorMax()) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        AxisRef(lo, axis) = AxisRef(hi, axis) = Reversed() ? 1 - n : n;
        if (lo != handle->AnchorMin() || hi != handle->AnchorMax()) handle->SetAnchors(lo, hi);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    // Cleared on each accepted press, or a press beside the handle would reuse the offset of an
    // earlier grab.
    m_grabOffset = {};
    RectTransform* handle = m_HandleRect.Get();
    if (handle && handle->GetNode()->ActiveInHierarchy() && handle->ContainsScreenPoint(data.position)) {
        // Grabbed on the handle: keep the grab point under the finger.
        m_grabOffset = handle->ScreenToLocal(data.position) - handle->GetRect().Center();
        return;
    }
    UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable() || !data.pressed) return;
    UpdateDrag(data.position);
}

void Slider::UpdateDrag(Vec2 screenPoint) {
    // Along the rectangle the handle (else the fill) moves in.
    const RectTransform* moving = m_HandleRect.Get() ? m_HandleRect.Get() : m_FillRect.Get();
    const RectTransform* area = moving ? RectTransform::Of(moving->GetNode()->Parent()) : nullptr;
    if (!area) area = RectTransform::Of(GetNode());
    const Rect r = area->GetRect();
    const int axis = AxisIndex();
    const float length = AxisOf(r.Size(), axis);
    if (length <= 0) return;
    const Vec2 local = area->ScreenToLocal(screenPoint) - m_grabOffset;
    // With the area's minimum at -100, a length of 200 and a local position of 50, t is 0.75, or
    // 0.25 when reversed.
    float t = std::clamp((AxisOf(local, axis) - AxisOf(r.Min(), axis)) / length, 0.0f, 1.0f);
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

}  // namespace qv
