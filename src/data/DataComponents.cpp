/*
 * Enters three component classes in the registry under their own class names; BackgroundMusic also
 * hands over its SoundClip member, so that field can be reached by name.
 */
#include "data/DataComponents.h"

#include "data/BackgroundMusic.h"
#include "data/ResourceManager.h"
#include "data/SoundManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterDataComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<ResourceManager, Manager>("ResourceManager");
    registry.Register<SoundManager, Manager>("SoundManager");
    registry.Register<BackgroundMusic, Base>("BackgroundMusic",
                                       {Field("SoundClip", &BackgroundMusic::SoundClip)});
}

}  // namespace qv
