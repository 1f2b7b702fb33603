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
    registry.Register<Base>("Base", "Component");
    registry.Register<View>("View", "Base");        // abstract: named as a base only
    registry.Register<Manager>("Manager", "Base");  // abstract: named as a base only
    registry.Register<Loom>("Loom", "Manager");
    registry.Register<TimerManager>("TimerManager", "Manager");
    registry.Register<ObjectPoolManager>("ObjectPoolManager", "Manager");
}

}  // namespace qv
