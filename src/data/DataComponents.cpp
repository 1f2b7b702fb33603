#include "data/DataComponents.h"

#include "data/ResourceManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterDataComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<ResourceManager>("ResourceManager", "Manager");
}

}  // namespace qv
