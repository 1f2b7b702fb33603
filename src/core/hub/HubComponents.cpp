#include "core/hub/HubComponents.h"

#include "core/hub/Base.h"
#include "core/hub/Loom.h"
#include "core/hub/Manager.h"
#include "core/hub/ObjectPoolManager.h"
#include "core/hub/TimerManager.h"
#include "core/hub/View.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterHubComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Base, Component>("Base");
    registry.Register<View, Base>("View");        // abstract: named as a base only
    registry.Register<Manager, Base>("Manager");  // abstract: named as a base only
    registry.Register<Loom, Manager>("Loom");
    registry.Register<TimerManager, Manager>("TimerManager");
    registry.Register<ObjectPoolManager, Manager>("ObjectPoolManager");
}

}  // namespace qv
