#include "data/DataComponents.h"

#include "data/BackgroundMusic.h"
#include "data/ResourceManager.h"
#include "data/SoundManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterDataComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<ResourceManager>("ResourceManager", "Manager");
    registry.Register<SoundManager>("SoundManager", "Manager");
    registry.Register<BackgroundMusic>("BackgroundMusic", "Base",
                                       {Field("SoundClip", &BackgroundMusic::SoundClip)});
}

}  // namespace qv
