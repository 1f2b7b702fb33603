#include "screens/ParentGate.h"

namespace qv {

// No gate yet: every door is open.
void PassParentGate(std::function<void()> onPassed, std::function<void()> /*onRefused*/) {
    if (onPassed) onPassed();
}

}  // namespace qv
