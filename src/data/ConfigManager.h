#pragma once
// ConfigManager: the player's three live records and the cache of named objects through which
// start-up hands templates and sprites to the screens, and screens hand launch and result
// records to each other.
//
//   auto& config = ConfigManager::Current();
//   config.Set(GameField::OverParameters, std::make_shared<LeaderParameters>(result));
//   auto result = config.GetClassT<LeaderParameters>(GameField::OverParameters);
//   config.Set(GameField::OpenMap, 2);
//   std::optional<int> open = config.GetStructT<int>(GameField::OpenMap);
//
// Cache entries hold class objects as std::shared_ptr<T> (read with GetClassT<T>) and plain
// values by value (read with GetStructT<T>); writer and reader agree on the key and the type.
// Entries are replaced, never removed; an entry may be set to nothing (an empty std::any).
// Main thread only.

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/hub/Singleton.h"
#include "data/records/SaveRecord.h"

namespace qv {

class ConfigManager : public Singleton<ConfigManager> {
public:
    /// The stored ranking keeps the best this many entries.
    static constexpr std::size_t kMaxStoredLeaders = 100;
    /// AddLeaderParameter returns the best this many.
    static constexpr std::size_t kLeadersReturned = 5;

    /// Public so tests can make a store of their own; the game uses Current().
    ConfigManager() = default;

    /// The player's profile; set by the loading screen.
    std::shared_ptr<UserData> userData;
    /// Sound and language settings; set at start-up and by the loading screen.
    std::shared_ptr<SystemSetting> systemSetting;
    /// Level stars and the local ranking; set at start-up.
    std::shared_ptr<GameData> gameData;

    const std::unordered_map<std::string, std::any>& Cache() const { return m_cache; }

    /// Adds the entry, or replaces it when `cover`; otherwise keeps the old one and warns.
    void Set(const std::string& key, std::any data, bool cover = true);

    /// The entry as a T object; null when the key is absent or the entry empty. An entry of
    /// another type logs "ConfigManager.GetClassT: Type T conversion error . error:..." and
    /// gives null.
    template <class T>
    std::shared_ptr<T> GetClassT(const std::string& key) const {
        const std::any* entry = Entry(key);
        if (!entry) return nullptr;
        if (const auto* held = std::any_cast<std::shared_ptr<T>>(entry)) return *held;
        LogConversionError("GetClassT", typeid(T), *entry);
        return nullptr;
    }

    /// The entry as a T value; empty when the key is absent or the entry empty. An entry of
    /// another type logs "ConfigManager.GetStructT: Type T conversion error . error:..." and
    /// gives empty.
    template <class T>
    std::optional<T> GetStructT(const std::string& key) const {
        const std::any* entry = Entry(key);
        if (!entry) return std::nullopt;
        if (const auto* held = std::any_cast<T>(entry)) return *held;
        LogConversionError("GetStructT", typeid(T), *entry);
        return std::nullopt;
    }

    /// Stars over every level of gameData; 0 without gameData.
    int GetStarNum() const;
    /// Levels with exactly 3 stars (finished buildings); 0 without gameData.
    int GetBuildNum() const;

    /// Puts a free-mode result into the stored ranking (best first: higher, then quicker, then
    /// more blocks; a tie goes before the entry it ties with), keeps the best kMaxStoredLeaders
    /// entries, sets `order` to the result's 1-based rank and returns the best five entries.
    /// Makes gameData when there is none. The caller saves GameData.
    std::vector<LeaderParameters> AddLeaderParameter(const LeaderParameters& parameter, int& order);

private:
    const std::any* Entry(const std::string& key) const;
    static void LogConversionError(const char* operation, const std::type_info& wanted, const std::any& held);

    std::unordered_map<std::string, std::any> m_cache;
};

}  // namespace qv
