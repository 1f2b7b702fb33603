#pragma once
// LevelManager: the level list (number, id, continent, country, display names), each level's
// own table read on first request, and the stars earned per level.
//
//   auto* levels = Singleton<Facade>::Current().GetManager<LevelManager>("LevelManager");
//   levels->GetLevelInfo("great_wall", [](std::shared_ptr<const LevelInfo> info) { ... });
//
// Tables are the texts "LevelConfig" and "<level id>" of folder "Config" in the built-in
// resources. The list is read at the start step; it names two languages in its header cells 3
// and 4 and each level's display name in those languages goes into the LocalizationManager
// under the level id. The stars start from the progress record (ConfigManager's gameData):
// its GameData.levels holds exactly the levels won, in the order of their last improvement,
// and SetStarInfo keeps it so (the caller saves the record).
//
// A faulty table or line is logged (with the level id and line) and skipped; nothing throws.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/hub/Manager.h"
#include "data/records/GameData.h"
#include "game/levels/LevelInfo.h"

namespace qv {

/// The text of table `name` in folder "Config" of the built-in resources, through the resource
/// loader; nothing (logged when there is no loader) when it is missing.
std::optional<std::string> ReadLevelTableFromResources(const std::string& name);

class LevelManager : public Manager {
public:
    using LevelCallback = std::function<void(std::shared_ptr<const LevelInfo>)>;
    /// The text of the table named `name` in folder "Config", or nothing when missing.
    using TableReader = std::function<std::optional<std::string>(const std::string& name)>;

    /// Reads its tables through the resource loader.
    LevelManager();
    /// Reads its tables through `reader` (a null reader finds no table).
    explicit LevelManager(TableReader reader);

    /// Reads the level list (once).
    void Start() override;

    /// Reads a level list text (normally done by the start step). Problems are warned about
    /// as "LevelManager.LoadLevelConfigByCSV: ..."; faulty lines are skipped.
    void LoadLevelConfigByCSV(std::string_view csv);

    using LevelList = std::vector<std::pair<int32_t, std::string>>;
    /// (level number, level id) in table order.
    const LevelList& GetLevel() const { return levels; }
    /// The id of level number `level`; "" when it is not in the list.
    const std::string& operator[](int32_t level) const;
    std::size_t LevelCount() const { return levels.size(); }

    /// Stars of level number `key`; -1 when it is not in the list or has no star record.
    int Star(int32_t key) const;
    std::optional<std::string> Continent(const std::string& key) const;
    std::optional<std::string> Country(const std::string& key) const;
    std::optional<StarData> GetStarInfo(const std::string& id) const;

    /// Records a result; only ever raises the stars. A raised level's record moves to the end
    /// of GameData.levels.
    void SetStarInfo(const std::string& id, int star);
    /// As SetStarInfo, but also lowers the stars.
    void Success(const std::string& id, int star);

    /// The first level number k in 0 .. count-1 whose Star(k) is 0; the count when none.
    int GetCurrentLevel() const;

    /// Calls `callback` with the level's record (read on first request, then kept), or with
    /// null when its table is missing or too short (not kept, so a later call tries again).
    void GetLevelInfo(const std::string& id, const LevelCallback& callback);
    void GetLevelInfo(int32_t level, const LevelCallback& callback);

    /// Colour of "#RRGGBB" or "RRGGBB" (alpha 1); white, logged, when it is not one.
    static Color HexToColor(std::string_view hex);

private:
    bool ReadListRow(const std::vector<std::string>& header, const std::string& line, int lineNumber);
    void FillStars();
    void Record(const std::string& id, int star, bool onlyRaise);

    TableReader m_reader;
    bool m_listRead = false;

    LevelList levels;
    std::unordered_map<int32_t, std::size_t> m_levelIndex;  ///< level number -> index in levels
    std::unordered_map<std::string, std::string> continents;
    std::unordered_map<std::string, std::string> countrys;
    std::unordered_map<std::string, std::shared_ptr<const LevelInfo>> infos;
    std::unordered_map<std::string, StarData> stars;
};

}  // namespace qv
