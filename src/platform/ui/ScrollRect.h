#pragma once
// ScrollRect: a viewport that shows part of a larger content rectangle, moved by dragging (with
// inertia after the release), by the mouse wheel, or by setting the normalised position.
//
// Elastic movement lets the content be pulled past its ends and springs it back; Clamped stops
// it at the ends; Unrestricted lets it go anywhere. The normalised position is 0 at the left /
// bottom end and 1 at the right / top end (a list scrolled to its top reads vertical 1). The
// viewport clips its content (a RectMask2D is added to it when missing). All motion runs on
// unscaled time.

#include "platform/scene/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"
#include "platform/scene/Component.h"

namespace qv {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    /// Canvas units the content moves per wheel notch.
    static constexpr float kDefaultScrollSensitivity = 60;

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;  ///< null: its own rectangle
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;      ///< seconds the spring takes back
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;  ///< velocity kept after one second
    float m_ScrollSensitivity = kDefaultScrollSensitivity;
    bool m_ClipContent = true;

    UiEvent<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    /// Canvas units per second.
    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }
    /// The screen rectangle the content is clipped to (the viewport's).
    Rect ClipRect() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;     ///< the viewport in its own space
        Rect content;  ///< the content in the viewport's space, at least as large as the view
    };
    RectTransform* ViewRect() const;
    Bounds ComputeBounds() const;
    /// How far the content at `delta` from where it is would have to move back inside.
    Vec2 CalculateOffset(const Bounds& b, Vec2 delta) const;
    void SetContentPosition(Vec2 anchoredPosition);
    void SetNormalized(int axis, float value);
    void EnsureLayout() const;
    void EnsureClip();

    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_pointerStart;
    Vec2 m_contentStart;
    Vec2 m_previousPosition;
    bool m_hasPrevious = false;
    Vec2 m_lastReported{-1, -1};
};

/// Moves `current` towards `target` like a critically damped spring that takes about
/// `smoothTime` seconds; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace qv
