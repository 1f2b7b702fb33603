#pragma once
// The hub keeps the commands it is given as shared pointers. A scene component that receives
// messages as a command is owned by its node, not by the hub: it hands the hub a pointer that
// does not own it, and withdraws its registration in its destroyed step.

#include <memory>

#include "core/hub/ICommand.h"

namespace qv {

inline std::shared_ptr<ICommand> UnownedCommand(ICommand* command) {
    return std::shared_ptr<ICommand>(command, [](ICommand*) {});
}

}  // namespace qv
