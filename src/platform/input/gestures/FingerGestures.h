#pragma once
// FingerGestures: delivers gesture events to the components of the selected node.
//
// Every component on the selection node that implements the matching handler interface and is
// enabled on an active node receives the event, in component order. Components added or
// removed by a handler during a delivery are not (or no longer) called in that delivery.
// Nothing is delivered when the selection is null or has been freed.
//
// Main thread only.

#include "platform/input/gestures/GestureEvents.h"

namespace qv {

class FingerGestures {
public:
    /// Calls IDragGestureHandler::OnDrag on the selection's components; returns how many.
    static int Deliver(const DragGesture& gesture);
    /// Calls IFingerUpHandler::OnFingerUp on the selection's components; returns how many.
    static int Deliver(const FingerUpEvent& event);
};

}  // namespace qv
