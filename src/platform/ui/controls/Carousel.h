#pragma once
// Carousel: a horizontal row of elements (the children of a horizontal layout, all as wide as
// the last) shown a page at a time. MoveLeft and MoveRight slide the row by `Pagination`
// elements over MoveDuration seconds (unscaled); the left and right buttons move it and are
// disabled where the row ends. When the selected widget (keyboard or controller) lies off the
// screen, the row follows it.

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;
class RectTransform;
class TouchButton;

class Carousel : public Component {
public:
    Ref<RectTransform> Content;
    Ref<TouchButton> LeftButton;
    Ref<TouchButton> RightButton;
    int CurrentIndex = 0;
    int Pagination = 1;
    float ThresholdInPercent = 1;
    float MoveDuration = 0.05f;
    Ref<Node> InitialFocus;

    bool CanMoveLeft() const { return CurrentIndex - Pagination >= 0; }
    bool CanMoveRight() const { return CurrentIndex + Pagination < m_count; }
    void MoveLeft();
    void MoveRight();
    bool Moving() const { return m_lerping; }
    /// Where the content sits for element `index`.
    Vec2 PositionFor(int index) const;
    int ElementCount() const { return m_count; }

    void Start() override;
    void Update() override;

private:
    void MoveTo(int index);
    void FollowSelection();

    float m_elementWidth = 0;
    float m_spacing = 0;
    int m_count = 0;
    Vec2 m_initial, m_start, m_target;
    bool m_lerping = false;
    float m_moveStart = 0;
    float m_startedAt = 0;
};

}  // namespace qv
