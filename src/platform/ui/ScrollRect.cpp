/*
 * Moves a content rectangle behind a viewport in answer to drags, wheel turns and requested
 * positions. ComputeBounds brings both rectangles into the viewport's space, and CalculateOffset
 * measures how far the content has gone past an end. A drag fixes its starting points in
 * OnBeginDrag and OnDrag measures from them. LateUpdate derives m_velocity from the movement
 * during a drag; otherwise it springs the content back or lets it coast on that velocity. It also
 * reports the normalised position when that has changed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace qv {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

/// How far a pull of `overStretching` past the end shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would make the division below fail.
    if (viewSize <= 0) return 0;
    // The result approaches the view size without reaching it, and keeps the sign of the pull. In
    // a view of 100, a pull of 100 shows as (1 - 1 / 1.55) * 100, about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when a smoothing time of zero is passed.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x without calling the library: x = 1 gives 1 / 2.715, about
    // 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        // Result and target are equal from here on, so the velocity comes out as zero and the next
        // call starts at rest.
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

void ScrollRect::Awake() {
    RectTransform::Ensure(*GetNode());
    // Must follow Ensure: without a viewport the clip goes on this node's own RectTransform, which
    // has to exist by then.
    EnsureClip();
}

void ScrollRect::Start() { EnsureClip(); }  // the viewport may have been set after Awake

void ScrollRect::EnsureClip() {
    if (!m_ClipContent) return;
    if (RectTransform* view = ViewRect(); view && !view->GetNode()->GetComponent<RectMask2D>())
        view->GetNode()->AddComponent<RectMask2D>();
}

void ScrollRect::OnDisable() {
    // With the flag cleared, OnDrag ignores the rest of a gesture that was cut short, until a new
    // OnBeginDrag.
    m_dragging = false;
    m_velocity = {};
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return RectTransform::Of(GetNode());
}

Rect ScrollRect::ClipRect() const {
    const RectTransform* view = ViewRect();
    return view ? view->ScreenRect() : Rect{};
}

void ScrollRect::EnsureLayout() const {
    const RectTransform* own = RectTransform::Of(GetNode());
    // Layout starts at the outermost canvas, before the callers measure anything. Without a canvas
    // there is nothing to run.
    if (Canvas* canvas = own ? own->RootCanvas() : nullptr) UpdateLayoutsBelow(*canvas->GetNode());
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    const RectTransform* view = ViewRect();
    const RectTransform* content = m_Content.Get();
    if (!view || !content) return b;
    b.view = view->GetRect();
    Vec2 corners[4];
    content->GetWorldCorners(corners);
    // Going through world space makes the result independent of how many nodes, or what scale, lie
    // between content and view.
    for (auto& c : corners) c = view->ScreenToLocal(c);
    b.content = BoundsOf(corners);
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Vec2 center = b.content.Center(), size = b.content.Size();
    const Vec2 excess = b.view.Size() - size;
    const Vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (Get(excess, axis) <= 0) continue;
        // The added size goes on the side away from the pivot. With a view from -50 to 50 and
        // content from -50 to 10 with pivot 0, the excess is 40 and the centre moves from -20 to
        // 0, so the content counts as -50 to 50 and rests at its left end.
        At(center, axis) -= Get(excess, axis) * (Get(pivot, axis) - 0.5f);
        At(size, axis) = Get(b.view.Size(), axis);
    }
    b.content = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    return b;
}

Vec2 ScrollRect::CalculateOffset(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    // Without ends there is nothing to move back to, so the offset stays at its default.
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vec2 lo = b.content.Min(), hi = b.content.Max();
    if (m_Horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        // ComputeBounds makes the content at least as large as the view, so a gap can open on only
        // one side at a time. With a view from 0 to 100 and content from 10 to 210, the offset is
        // -10.
        if (lo.x > b.view.x) offset.x = b.view.x - lo.x;
        else if (hi.x < b.view.XMax()) offset.x = b.view.XMax() - hi.x;
    }
    if (m_Vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < b.view.YMax()) offset.y = b.view.YMax() - hi.y;
        else if (lo.y > b.view.y) offset.y = b.view.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const Vec2 current = content->AnchoredPosition();
    // An axis that is switched off keeps its present position, whatever the caller asked for.
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    // An unchanged position skips the setter, which would update the whole chain twice.
    if (position != current) content->SetAnchoredPosition(position);
}

// ---- dragging and the wheel --------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* content = m_Content.Get();
    if (!content || !IsActiveAndEnabled()) return;
    EnsureLayout();
    m_pointerStart = ViewRect()->ScreenToLocal(data.position);
    // Both starting points stay fixed for the whole drag. OnDrag works from them rather than from
    // the last position, so resistance at an end does not add up from event to event.
    m_contentStart = content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = m_Content.Get();
    if (!m_dragging || !content) return;
    const Bounds b = ComputeBounds();
    const Vec2 pointer = ViewRect()->ScreenToLocal(data.position);
    Vec2 position = m_contentStart + (pointer - m_pointerStart);
    // The bounds were measured at the content's present place, so the wanted position is passed as
    // a distance from there.
    const Vec2 offset = CalculateOffset(b, position - content->AnchoredPosition());
    position += offset;
    // The offset has just put the content exactly at its end; subtracting the damped pull lets it
    // go a little beyond. In a view of 100, a pull of 20 past the end gives offset -20 and a
    // damped -9.9, so the content shows 9.9 past it.
    if (m_MovementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, b.view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, b.view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = m_Content.Get();
    if (!content || !IsActiveAndEnabled()) return;
    EnsureLayout();
    // A turn away from the user shows what lies above (or to the right): the content moves down.
    Vec2 delta{-data.scrollDelta.x, -data.scrollDelta.y};
    // With a single axis enabled, the stronger wheel direction drives it, so a sideways turn also
    // scrolls a vertical list: (3, -1) becomes (0, 3).
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->AnchoredPosition() + delta * m_ScrollSensitivity;
    // Only Clamped stops the wheel at the ends. Elastic content may be pushed past them, and
    // LateUpdate springs it back.
    if (m_MovementType == MovementType::Clamped)
        position += CalculateOffset(ComputeBounds(), position - content->AnchoredPosition());
    SetContentPosition(position);
}

// ---- each frame --------------------------------------------------------------------------------

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    const Bounds b = ComputeBounds();
    const Vec2 offset = CalculateOffset(b, {});
    // Skipped when the content is at rest within its ends, and when no time has passed.
    if (!m_dragging && dt > 0 && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            const bool enabled = axis == 0 ? m_Horizontal : m_Vertical;
            if (!enabled) {
                // Dropping the velocity keeps the content from setting off by itself if the axis
                // is enabled later.
                At(m_velocity, axis) = 0;
                continue;
            }
            if (m_MovementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(m_velocity, axis);
                // The spring's target is the present position plus the offset, which is the end
                // that was passed.
                At(position, axis) = SmoothDamp(Get(position, axis), Get(position, axis) + Get(offset, axis), speed,
                                                m_Elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(m_velocity, axis) = speed;
            } else if (m_Inertia) {
                // The rate is per second, so raising it to dt makes the slowdown independent of
                // the frame rate: with 0.135, a velocity of 1000 falls to about 367 after half a
                // second, however many frames that takes.
                At(m_velocity, axis) *= std::pow(m_DecelerationRate, dt);
                // Decay alone only approaches zero; the cut-off below one unit per second brings
                // the motion to an end.
                if (std::fabs(Get(m_velocity, axis)) < 1) At(m_velocity, axis) = 0;
                At(position, axis) += Get(m_velocity, axis) * dt;
            } else {
                At(m_velocity, axis) = 0;
            }
        }
        // The new position is not applied yet, so b still matches the content and the difference
        // is this frame's movement.
        if (m_MovementType == MovementType::Clamped)
            position += CalculateOffset(b, position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    const Vec2 now = content->AnchoredPosition();
    // Without a previous position the first difference would count the content's whole distance
    // from zero as movement.
    if (m_dragging && m_Inertia && dt > 0 && m_hasPrevious) {
        const Vec2 fresh = (now - m_previousPosition) / dt;
        // Blending evens out jerky movement: at dt 0.02, t is 0.2, so a velocity of 0 with a fresh
        // 500 becomes 100. Holding the pointer still before release lets the velocity fade.
        const float t = std::min(1.0f, dt * 10);
        m_velocity = m_velocity + (fresh - m_velocity) * t;
    }
    // Recorded outside drags too, so the first frame of a drag measures only movement since the
    // frame before.
    m_previousPosition = now;
    m_hasPrevious = true;
    const Vec2 normalized = NormalizedPosition();
    if (normalized != m_lastReported) {
        // Stored before the call, so if a listener moves the content, the next frame sees the
        // difference and reports again.
        m_lastReported = normalized;
        onValueChanged.Invoke(normalized);
    }
}

// ---- normalised position -----------------------------------------------------------------------

Vec2 ScrollRect::NormalizedPosition() const {
    const Bounds b = ComputeBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Get(b.content.Size(), axis) - Get(b.view.Size(), axis);
        const float viewMin = Get(b.view.Min(), axis), contentMin = Get(b.content.Min(), axis);
        // With nothing hidden the division is avoided and the value is just 0 or 1. Otherwise,
        // with a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the
        // value is 50 / 200 = 0.25.
        if (hidden <= 0.001f) At(out, axis) = viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        else At(out, axis) = (viewMin - contentMin) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    EnsureLayout();
    const Bounds b = ComputeBounds();
    const float hidden = Get(b.content.Size(), axis) - Get(b.view.Size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 200 units hidden and the view starting at 0
    // puts the content's lower end at -50.
    const float wantedMin = Get(b.view.Min(), axis) - value * hidden;
    Vec2 position = content->AnchoredPosition();
    const float move = wantedMin - Get(b.content.Min(), axis);
    if (std::fabs(move) <= 0.001f) return;
    At(position, axis) += move;
    content->SetAnchoredPosition(position);  // both axes allowed: this is not a drag
    // Left-over velocity would carry the content away from the position just set.
    At(m_velocity, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

}  // namespace qv
