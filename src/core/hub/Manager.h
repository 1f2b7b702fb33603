#pragma once
// Manager: base of the long-lived service components the Facade keeps on the GameManager node
// (AddManager<T>()). Only derived managers are made, hence the protected constructor.

#include "core/hub/Base.h"
#include "core/hub/IManager.h"

namespace qv {

class Manager : public Base, public IManager {
protected:
    Manager() = default;
};

}  // namespace qv
