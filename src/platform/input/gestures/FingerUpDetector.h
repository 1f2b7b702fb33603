#pragma once
// FingerUpDetector: reports each finger leaving the screen.
//
// When a finger goes down the detector notes the node its raycaster picks there; when it lifts
// it picks again at the lift position. The event's selection is that node when both picks
// agree (a tap, or a press that wandered and came back), and null otherwise; the event then
// goes to the handlers on the selection (FingerGestures.h) and to the listener. An up that no
// finger made (the window lost focus) raises nothing: it is no tap.
//
// Events are raised in the Update step of the frame the finger lifts, after the drags of that
// frame: a DragRecognizer on the same node reads the frame first (DragRecognizer.h), so a
// handler sees a drag that started in the very frame its finger lifted as live.
//
// The raycaster is the one set, else the ScreenRaycaster on this node.

#include <functional>
#include <vector>

#include "platform/input/gestures/GestureEvents.h"
#include "platform/scene/Component.h"

namespace qv {

class ScreenRaycaster;

class FingerUpDetector : public Component {
public:
    ScreenRaycaster* Raycaster() const;
    void SetRaycaster(ScreenRaycaster* raycaster);

    /// Called with every finger-up, after the selection's handlers.
    std::function<void(const FingerUpEvent&)> onFingerUp;

    void Update() override;
    void OnDisable() override { m_presses.clear(); }

    Ref<ScreenRaycaster> m_Raycaster;

private:
    struct Press {
        int finger = 0;
        Vec2 start;
        float downTime = 0;
        Ref<Node> pressed;
    };

    Node* PickAt(Vec2 position) const;
    void Lift(int finger, Vec2 position, bool canceled);

    std::vector<Press> m_presses;
};

}  // namespace qv
