#pragma once
// DragRecognizer: turns pressed fingers into drag gestures, one gesture per finger.
//
// A finger that goes down is pressed on the node its raycaster picks there (the selection,
// possibly none). Once it is more than MoveTolerance pixels from where it went down, the drag
// starts (Started); each later frame in which it moves gives one Updated with the movement
// since the previous event; lifting it ends the drag (Ended at the lift position, after an
// Updated for any last movement). A finger that lifts without passing the tolerance makes no
// drag at all (a tap).
//
// Ends are delivered in the late-update step, after every component's Update of the frame, so
// a finger-up handler still sees the drag live when its finger lifts and can tell a tap from
// the end of a drag, whatever the order of the components on the recogniser's node.
//
// Each event goes to the handlers on the selection (FingerGestures.h), then to the listener.
// Disabling the recogniser ends its drags at once, as canceled ends.
//
// The raycaster is the one set, else the ScreenRaycaster on this node.

#include <functional>
#include <vector>

#include "platform/input/gestures/GestureEvents.h"
#include "platform/scene/Component.h"

namespace qv {

class ScreenRaycaster;

class DragRecognizer : public Component {
public:
    static constexpr float kDefaultMoveTolerance = 8.0f;

    /// Pixels a finger must move away from where it went down before its drag starts.
    float MoveTolerance() const { return m_MoveTolerance; }
    /// Negative or non-finite values are refused with a log line (the tolerance is kept).
    void SetMoveTolerance(float pixels);
    ScreenRaycaster* Raycaster() const;
    void SetRaycaster(ScreenRaycaster* raycaster) { m_Raycaster = raycaster; }

    /// Called with every drag event of this recogniser, after the selection's handlers.
    std::function<void(const DragGesture&)> onGesture;

    /// True while the finger has a drag under way (started, not yet delivered as ended).
    bool IsDragging(int finger) const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    float m_MoveTolerance = kDefaultMoveTolerance;
    Ref<ScreenRaycaster> m_Raycaster;

private:
    struct Press {
        int finger = 0;
        Vec2 start;
        Vec2 position;
        Vec2 reported;  ///< position of the latest event sent
        Ref<Node> selection;
        bool dragging = false;
    };

    Press* FindPress(int finger);
    void BeginPress(int finger, Vec2 position);
    void EndPress(size_t index, Vec2 position, bool canceled, bool deferred);
    void ReportMovement(Press& press);
    void FlushEnds(int finger);
    void Emit(const Press& press, GesturePhase phase, Vec2 delta);
    void Send(const DragGesture& gesture);

    std::vector<Press> m_presses;
    std::vector<DragGesture> m_pendingEnds;
};

}  // namespace qv
