/*
 * Gives the in-game screens the running level's record from the configuration cache and, from the
 * level tables, the number of blocks that level needs.
 */
#include "screens/LaunchRecord.h"

#include <any>
#include <string>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "data/ConfigManager.h"
#include "game/levels/LevelManager.h"
#include "platform/app/Log.h"

namespace qv {

std::shared_ptr<LaunchParameters> CurrentLaunchRecord() {
    const auto& config = ConfigManager::Current();
    const auto entry = config.Cache().find(GameField::LevelParameters);
    if (entry == config.Cache().end() || !entry->second.has_value()) return nullptr;
    // The pointer form of any_cast gives null for another type instead of throwing, so this line
    // matches whatever string is stored, not just "none".
    if (std::any_cast<std::string>(&entry->second)) return nullptr;  // "none": a free game
    return config.GetClassT<LaunchParameters>(GameField::LevelParameters);
}

int LevelBlockCount(const LaunchParameters& launch) {
    auto* levels = Singleton<Facade>::Current().GetManager<LevelManager>();
    int count = 0;
    bool known = false;
    if (levels) {
        // The callback writes to locals by reference, so the count relies on it running before
        // GetLevelInfo returns. A null info leaves `known` false and the count 0.
        levels->GetLevelInfo(launch.id, [&](std::shared_ptr<const LevelInfo> info) {
            if (!info) return;
            known = true;
            count = info->num;
        });
    }
    if (!known) Log::Warning("LaunchRecord.LevelBlockCount: no level table for \"" + launch.id + "\"; counting 0 blocks");
    return count;
}

}  // namespace qv
