#include "game/GameComponents.h"

#include "game/Area.h"
#include "game/LevelManager.h"
#include "game/MiniGameController.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterGameComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<LevelManager>("LevelManager", "Manager");
    registry.Register<MiniGameController>("MiniGameController", "Base");
    registry.Register<Area>("Area", "Component",
                            {Field("block", &Area::block), Field("valid", &Area::valid)});
}

}  // namespace qv
