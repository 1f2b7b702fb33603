#include "platform/input/InputComponents.h"

namespace qv {

void RegisterInputComponents() {
    // No component types yet: pointers reach components through the interface's EventSystem.
}

}  // namespace qv
