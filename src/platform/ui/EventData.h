#pragma once
// What the event system hands to the handlers: the event of one pointer, or of the selection
// (select, deselect, the selected widget's per-frame update, submit, cancel).

#include <vector>

#include "platform/input/PointerEvent.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class EventSystem;
class Graphic;
class Node;

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    /// A handler that consumed the event sets it (the selected text field eats the Return key,
    /// so no submit follows).
    void Use() { m_used = true; }
    bool IsUsed() const { return m_used; }
    void Reset() { m_used = false; }

private:
    bool m_used = false;
};

/// One pointer (finger) as the event system follows it. Nodes are weak: they read as null once
/// destroyed.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    PointerKind kind = PointerKind::Touch;
    Vec2 position;       ///< screen pixels, origin bottom-left
    Vec2 delta;          ///< since the pointer's previous event
    Vec2 pressPosition;  ///< where it went down
    Vec2 scrollDelta;    ///< wheel notches (scroll events only)
    bool pressed = false;
    /// The release was a cancel (focus lost), not a finger lifting: no click and no drop.
    bool canceled = false;
    int clickCount = 0;  ///< 2 for a double tap on the same widget
    double clickTime = -1;
    bool eligibleForClick = false;
    bool dragging = false;
    /// A drag handler may clear it in OnInitializePotentialDrag to start dragging at once.
    bool useDragThreshold = true;

    Ref<Node> hitNode;           ///< the frontmost node under the pointer
    Ref<Graphic> hitGraphic;
    Ref<Node> pressHitNode;      ///< the frontmost node when the pointer went down
    Ref<Node> pointerEnter;      ///< the node the pointer is over (enter sent)
    Ref<Node> pointerPress;      ///< the node that took the press (gets up and click)
    Ref<Node> lastPress;
    Ref<Node> pointerDrag;       ///< the node that takes the drag
    std::vector<Ref<Node>> hovered;  ///< pointerEnter and its ancestors that got an enter
};

}  // namespace qv
