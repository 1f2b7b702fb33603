/*
 * Registers the component types of the platform by calling each module's own registration function
 * in turn. This list is where modules join the start-up, so a new module with components needs its
 * call added here.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/gestures/GestureComponents.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/controls/ControlComponents.h"

namespace qv {

void RegisterPlatformComponents() {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterControlComponents();
    // Pointers reach interface components through the EventSystem; world nodes through gestures.
    RegisterGestureComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
    RegisterPhysicsComponents();
}

}  // namespace qv
