#include "platform/PlatformComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace qv {

void RegisterPlatformComponents() {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterInputComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
    RegisterPhysicsComponents();
}

}  // namespace qv
