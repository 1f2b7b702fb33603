#pragma once
// EventSystem: turns the frame's pointer and keyboard input into interface events.
//
// At the frame's first step (after Input has begun the frame) it runs the layout pass, hit
// tests each pointer happening (UiRaycast.h) and sends, to the handlers of EventHandlers.h:
//   down      to the nearest down handler at or above the hit node (else the click handler
//             there takes the press); the selection is dropped unless the press lands on it
//   move      enter/exit as the hovered node changes; begin-drag once the pointer has moved
//             the drag threshold from where it went down (a drag taker that clears
//             useDragThreshold starts at once), then drag; a drag taken by another node than
//             the press cancels the press (it hears up, and no click follows)
//   up        up to the press taker; click when released over the same taker; drop and
//             end-drag after a drag; a lifted touch leaves (exit)
//   wheel     to the scroll handler under the mouse
//   keyboard  update-selected to the selected node each frame; Return submits and Escape
//             cancels, unless the selected node used the event
// A widget under a popup's mask is not reached: the mask is a raycast target in front of it.
// It also runs the layout pass after the frame's late updates, so drawing sees fresh layouts.
//
// One per scene (EventSystem::Ensure; canvases make sure there is one). Main thread only.

#include <map>
#include <vector>

#include "platform/scene/FrameService.h"
#include "platform/scene/Object.h"
#include "platform/ui/EventData.h"
#include "platform/ui/UiRaycast.h"

namespace qv {

class Input;
class Node;
class Scene;
struct PointerEvent;

class EventSystem : public FrameService {
public:
    /// Pixels a pressed pointer moves before a drag begins.
    static constexpr float kDefaultDragThreshold = 10;
    /// Two clicks on the same node within this many seconds make a double click.
    static constexpr double kMultiClickSeconds = 0.3;

    explicit EventSystem(Scene& scene);
    ~EventSystem() override;

    /// The scene's event system (and its Input), added when missing.
    static EventSystem& Ensure(Scene& scene);
    static EventSystem* Of(const Scene& scene);

    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }
    /// While off, no events are sent (pointers are still followed).
    bool SendsEvents() const { return m_sendEvents; }
    void SetSendsEvents(bool on) { m_sendEvents = on; }

    /// The selected node (a text field being edited, the last pressed button); null when none.
    Node* Selected() const { return m_selected.Get(); }
    /// Deselects the old node and selects the new one (null: none). Ignored while a selection
    /// change is under way.
    void SetSelected(Node* node);

    /// Every graphic at the point, frontmost first.
    std::vector<UiHit> RaycastAll(Vec2 screenPoint) const;
    /// True when the pointer's last position is over an interface graphic (for world input that
    /// should not act through the interface).
    bool IsPointerOverUi(int finger) const;
    /// The event system's record of a pointer; null when it is not followed.
    const PointerEventData* PointerData(int finger) const;

    void PollEvents() override;
    void AfterLateUpdate() override;

private:
    PointerEventData& DataFor(const PointerEvent& e);
    void UpdateHit(PointerEventData& data);
    void ProcessPointer(const PointerEvent& e);
    void ProcessPress(PointerEventData& data);
    void ProcessMove(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, Node* newEnter);
    void ProcessWheel();
    void ProcessKeyboard();
    double Now() const;

    Scene& m_scene;
    Input& m_input;
    std::map<int, PointerEventData> m_pointers;
    Ref<Node> m_selected;
    bool m_selecting = false;
    bool m_sendEvents = true;
    float m_dragThreshold = kDefaultDragThreshold;
};

}  // namespace qv
