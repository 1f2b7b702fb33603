#include "platform/input/InputComponents.h"

#include "platform/input/gestures/GestureComponents.h"

namespace qv {

void RegisterInputComponents() {
    // Pointers reach interface components through the EventSystem; world nodes through gestures.
    RegisterGestureComponents();
}

}  // namespace qv
