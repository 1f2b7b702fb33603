// The level manager's usual table source: the resource loader's built-in "Config" texts. Kept
// apart from LevelManager.cpp so that the table reading can be used without the loader.
#include "core/hub/Facade.h"
#include "data/ResourceManager.h"
#include "game/levels/LevelManager.h"
#include "platform/app/Log.h"

namespace qv {

std::optional<std::string> ReadLevelTableFromResources(const std::string& name) {
    auto* resources = Singleton<Facade>::Current().GetManager<ResourceManager>();
    if (!resources) {
        Log::Error("LevelManager: no resource loader, table " + name + " not read");
        return std::nullopt;
    }
    auto table = resources->LoadSync<TextAsset>("Config", name, ResourcePath::Default);
    if (!table) return std::nullopt;
    return table->text;
}

LevelManager::LevelManager() : m_reader(ReadLevelTableFromResources) {}

}  // namespace qv
