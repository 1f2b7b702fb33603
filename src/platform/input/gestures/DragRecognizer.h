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
// A finger-up handler must see the drag still live when its finger lifts, to tell a tap from
// the end of a drag, whatever the order of the components on the node: so a frame's pointers
// are read once, by the recogniser's Update or by a FingerUpDetector on the same node asking
// first (RecognizeFrame), and ends are delivered in the late-update step, after every Update.
//
// Each event goes to the handlers on the selection (FingerGestures.h), then to the listener.
// Disabling the recogniser ends its drags at once, as canceled ends.
//
// The raycaster is the one set, else the ScreenRaycaster on this node.

#include <cstdint>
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
    void SetRaycaster(ScreenRaycaster* raycaster);

    /// Called with every drag event of this recogniser, after the selection's handlers.
    std::function<void(const DragGesture&)> onGesture;

    /// True while the finger has a drag under way (started, not yet delivered as ended).
    bool IsDragging(int finger) const;

    /// Reads this frame's pointers and sends the starts and updates they make; later calls in
    /// the same frame do nothing. Update calls it.
    void RecognizeFrame();

    void Awake() override;
    void Update() override { RecognizeFrame(); }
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
    uint64_t m_lastFrame = 0;  ///< Input's frame number last read (frames count from 1)
};

}  // namespace qv
