#pragma once
// Slider: a value between a minimum and a maximum, set by pressing or dragging along the
// slider. The fill rectangle's anchors stretch up to the value and the handle's anchors sit at
// it. Pressing on the handle drags it from where it was grabbed; pressing beside it jumps there.
// Value changes run onValueChanged (SetValueWithoutNotify does not).

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;

    UiEvent<float> onValueChanged;

    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0..1 between the minimum and the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    void SetRange(float min, float max);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vec2 screenPoint);
    bool Reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    int AxisIndex() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }

    Vec2 m_grabOffset;
};

}  // namespace qv
