/*
 * Slides a row of elements by whole pages and keeps the buttons and the selection in step with it.
 * Start measures the row once; a move records a start, a target and a time, and Update
 * interpolates between them. The buttons and FollowSelection use the same checked moves, so the
 * same limits apply to both.
 */
#include "platform/ui/controls/Carousel.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/controls/TouchButton.h"

namespace qv {

namespace {
// The selection is left alone this long after the row appears, while the layout settles.
constexpr float kSettleSeconds = 0.5f;
}  // namespace

void Carousel::Start() {
    m_startedAt = Time::unscaledTime();
    if (LeftButton) LeftButton->ButtonDown.AddListener([this] { MoveLeft(); });
    if (RightButton) RightButton->ButtonDown.AddListener([this] { MoveRight(); });
    if (!Content) return;
    m_initial = Content->AnchoredPosition();
    Node* row = Content->GetNode();
    m_count = static_cast<int>(row->Children().size());
    if (m_count > 0) {
        if (auto* last = RectTransform::Of(row->Children().back().get())) m_elementWidth = last->Size().x;
    }
    if (auto* layout = row->GetComponent<HorizontalOrVerticalLayoutGroup>()) m_spacing = layout->m_Spacing;
    // The row jumps to its starting index; no slide is played.
    Content->SetAnchoredPosition(PositionFor(CurrentIndex));
    if (InitialFocus && GetScene()) EventSystem::Ensure(*GetScene()).SetSelected(InitialFocus.Get());
}

Vec2 Carousel::PositionFor(int index) const {
    // The row shifts left as the index grows: with an initial x of 0, width 200 and spacing 10,
    // index 3 sits at x = -630.
    return {m_initial.x - static_cast<float>(index) * (m_elementWidth + m_spacing), m_initial.y};
}

void Carousel::MoveLeft() {
    if (CanMoveLeft()) MoveTo(CurrentIndex - Pagination);
}

void Carousel::MoveRight() {
    if (CanMoveRight()) MoveTo(CurrentIndex + Pagination);
}

void Carousel::MoveTo(int index) {
    // The index changes before the slide does, so a second press during a slide counts from the
    // new index, and the row sets off from wherever it is.
    CurrentIndex = index;
    if (!Content) return;
    m_start = Content->AnchoredPosition();
    m_target = PositionFor(index);
    m_moveStart = Time::unscaledTime();
    m_lerping = true;
}

void Carousel::Update() {
    if (m_lerping && Content) {
        const float ratio = MoveDuration > 0 ? (Time::unscaledTime() - m_moveStart) / MoveDuration : 1;
        const float t = std::clamp(ratio, 0.0f, 1.0f);
        Content->SetAnchoredPosition({m_start.x + (m_target.x - m_start.x) * t, m_start.y + (m_target.y - m_start.y) * t});
        // The unclamped ratio is compared, so a threshold of 0.9 snaps the row to its target once
        // 90% of the duration has passed.
        if (ratio >= ThresholdInPercent) {
            Content->SetAnchoredPosition(m_target);
            m_lerping = false;
        }
    }
    if (LeftButton) CanMoveLeft() ? LeftButton->EnableButton() : LeftButton->DisableButton();
    if (RightButton) CanMoveRight() ? RightButton->EnableButton() : RightButton->DisableButton();
    // Not while sliding: a selection still on its way into view would ask for another page every
    // frame.
    if (!m_lerping && Time::unscaledTime() - m_startedAt > kSettleSeconds) FollowSelection();
}

void Carousel::FollowSelection() {
    const EventSystem* events = GetScene() ? EventSystem::Of(*GetScene()) : nullptr;
    const RectTransform* selected = events ? RectTransform::Of(events->Selected()) : nullptr;
    const Application* app = Application::Current();
    if (!selected || !app) return;
    const float x = selected->ScreenRect().Center().x;
    if (x < 0)
        MoveLeft();
    else if (x > static_cast<float>(app->ScreenWidth()))
        MoveRight();
}

}  // namespace qv
