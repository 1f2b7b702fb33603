#pragma once
// What the gesture recognisers hand out, and the small interfaces a component implements to
// receive them on its node (see FingerGestures.h for how they are delivered).
//
// Positions and deltas are screen pixels, origin at the bottom-left, as Input gives them.

#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"

namespace qv {

/// The numbers are part of the contract: handlers may test for 1 (started) and 2 (updated) and
/// take anything else as the end of the gesture.
enum class GesturePhase : int { None = 0, Started = 1, Updated = 2, Ended = 3 };

/// One finger taking part in a gesture.
struct GestureFinger {
    int index = -1;       ///< the finger's index in Input (the mouse is 0)
    Vec2 position;        ///< where it is now
    Vec2 startPosition;   ///< where it went down
};

/// One event of a drag: started once the finger has moved past the recogniser's tolerance,
/// updated each frame it moves on, ended when it lifts (or the press is lost).
struct DragGesture {
    GesturePhase phase = GesturePhase::None;
    Vec2 position;       ///< the finger's position now
    Vec2 startPosition;  ///< where the finger went down
    /// Movement since the previous event of this drag (for Started: since the finger went
    /// down), so the deltas of a drag add up to position - startPosition.
    Vec2 delta;
    /// The fingers of the drag; the first one identifies the gesture.
    std::vector<GestureFinger> fingers;
    /// The node the raycaster picked where the finger went down; the same for every phase.
    Ref<Node> selection;
    /// Set on an end that no release made: the window lost focus, or the recogniser was
    /// disabled mid-drag. Such an end still has phase Ended.
    bool canceled = false;

    /// The first finger's index, -1 when there is none.
    int FingerIndex() const { return fingers.empty() ? -1 : fingers.front().index; }
    /// The selected node, null when nothing was picked or it has been freed since.
    Node* Selection() const { return selection.Get(); }
};

/// A finger leaving the screen (a release; a lost press raises none).
struct FingerUpEvent {
    int finger = -1;
    Vec2 position;       ///< where it lifted
    Vec2 startPosition;  ///< where it went down
    float timeHeld = 0;  ///< unscaled seconds between down and up
    /// The node under the finger as it lifted, when that is also the node it went down on;
    /// null otherwise. Like a button's click, lifting over the pressed node is what makes a
    /// tap, so a finger that slides off one block and lifts over another turns neither.
    Ref<Node> selection;
    /// The node the finger went down on, whether or not it lifted over it.
    Ref<Node> pressed;

    Node* Selection() const { return selection.Get(); }
};

/// Implemented by components that react to drags whose selection is their node.
class IDragGestureHandler {
public:
    virtual ~IDragGestureHandler() = default;
    virtual void OnDrag(const DragGesture& gesture) = 0;
};

/// Implemented by components that react to a finger lifting over their node.
class IFingerUpHandler {
public:
    virtual ~IFingerUpHandler() = default;
    virtual void OnFingerUp(const FingerUpEvent& event) = 0;
};

}  // namespace qv
