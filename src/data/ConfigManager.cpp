#include "data/ConfigManager.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void ConfigManager::Set(const std::string& key, std::any data, bool cover) {
    const auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        m_cache.emplace(key, std::move(data));
    } else if (cover) {
        found->second = std::move(data);
    } else {
        Log::Warning("ConfigManager.Set: The key of " + key + " already exists.");
    }
}

const std::any* ConfigManager::Entry(const std::string& key) const {
    const auto found = m_cache.find(key);
    if (found == m_cache.end() || !found->second.has_value()) return nullptr;
    return &found->second;
}

void ConfigManager::LogConversionError(const char* operation, const std::type_info& wanted,
                                       const std::any& held) {
    Log::Error(std::string("ConfigManager.") + operation + ": Type " + DemangledName(wanted) +
               " conversion error . error:the entry holds a " + DemangledName(held.type()) + ".");
}

int ConfigManager::GetStarNum() const {
    if (!gameData) return 0;
    int stars = 0;
    for (const StarData& level : gameData->levels) stars += level.star;
    return stars;
}

int ConfigManager::GetBuildNum() const {
    if (!gameData) return 0;
    return static_cast<int>(std::count_if(gameData->levels.begin(), gameData->levels.end(),
                                          [](const StarData& level) { return level.star == 3; }));
}

namespace {

/// Whether a new result goes before an entry already in the ranking: higher towers first,
/// then shorter times, then more blocks; a full tie puts the new result first.
bool GoesBefore(const LeaderParameters& result, const LeaderParameters& entry) {
    if (result.high != entry.high) return result.high > entry.high;
    if (result.time != entry.time) return result.time < entry.time;
    return result.num >= entry.num;
}

}  // namespace

std::vector<LeaderParameters> ConfigManager::AddLeaderParameter(const LeaderParameters& parameter, int& order) {
    order = 0;
    if (!gameData) gameData = std::make_shared<GameData>();
    SavedList<LeaderParameters>& ranking = gameData->leader;

    // The first entry the result beats; past the end when it beats none. Walking on past
    // entries of equal height keeps the list ordered when several share a height.
    std::size_t position = 0;
    while (position < ranking.size() && !GoesBefore(parameter, ranking[position])) ++position;
    ranking.Insert(position, parameter);
    order = static_cast<int>(position) + 1;

    if (ranking.size() > kMaxStoredLeaders) ranking.RemoveRange(kMaxStoredLeaders, ranking.size() - kMaxStoredLeaders);

    const std::size_t best = std::min(kLeadersReturned, ranking.size());
    return std::vector<LeaderParameters>(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(best));
}

}  // namespace qv
