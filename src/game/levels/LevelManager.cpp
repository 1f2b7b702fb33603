/*
 * Holds the level list, the stars earned per level and the level records read so far. A list text
 * goes row by row through ReadListRow, which fills the containers keyed by number and by id;
 * FillStars then gives the listed levels a star record. Lookups by number pass through operator[]
 * to the id, which leads to the rest. Both ways of recording a result end in Record, which changes
 * the copy in memory first and the progress record after it. Before a list is loaded, results are
 * dropped.
 */
#include "game/levels/LevelManager.h"

#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LevelTableText.h"
#include "platform/app/Log.h"

namespace qv {
namespace {

constexpr const char* kListName = "LevelConfig";
constexpr const char* kListLog = "LevelManager.LoadLevelConfigByCSV: ";

void ListWarning(const std::string& what) { Log::Warning(kListLog + what); }
void ListError(const std::string& what) { Log::Error(kListLog + what); }

}  // namespace

LevelManager::LevelManager(TableReader reader) : m_reader(std::move(reader)) {
    // Calling an empty std::function throws, so a null reader is replaced here and the calls below
    // need no check.
    if (!m_reader) m_reader = [](const std::string&) { return std::optional<std::string>(); };
}

void LevelManager::Start() {
    if (m_listRead) return;
    const auto text = m_reader(kListName);
    LoadLevelConfigByCSV(text ? *text : std::string());
}

void LevelManager::LoadLevelConfigByCSV(std::string_view csv) {
    // Set before the checks, so a faulty list counts as read and Start does not read it again.
    m_listRead = true;
    if (csv.empty()) return ListWarning("CSV data is empty.");
    const std::vector<std::string> lines = SplitTableLines(csv);
    if (lines.size() < 2) {
        ListWarning("CSV is empty by line.");
        return FillStars();
    }
    std::vector<std::string> header;
    for (std::string& cell : SplitCells(lines[0]))
        if (!cell.empty()) header.push_back(std::move(cell));
    // ReadListRow uses cells 0 to 4 without a check of their own; this limit, with its comparison
    // of the row to the header size, keeps those indexes in range.
    if (header.size() <= 4) return ListWarning("CSV data is error.");
    if (header.size() == 5) ListWarning("no country column; the levels have no country.");
    for (std::size_t i = 1; i < lines.size(); ++i) ReadListRow(header, lines[i], static_cast<int>(i + 1));
    FillStars();
}

// Checks the whole row before storing anything, so a refused row leaves no trace. Of two rows with
// the same number or id, the first stays.
bool LevelManager::ReadListRow(const std::vector<std::string>& header, const std::string& line,
                               int lineNumber) {
    const std::vector<std::string> cells = SplitCells(line);
    const std::string where = " (line " + std::to_string(lineNumber) + ": " + line + ")";
    // Empty header cells were dropped but empty row cells count: under five named columns, a row
    // ending in an extra comma has six cells and is refused.
    if (cells.size() != header.size()) return ListError("length is error." + where), false;
    const auto number = ParseInteger(cells[0]);
    const std::string id(TrimSpaces(cells[2]));
    if (!number) return ListError("level number is not an integer" + where), false;
    if (id.empty()) return ListError("level id is empty" + where), false;
    if (m_levelIndex.count(*number)) return ListError("level number occurs twice" + where), false;
    if (continents.count(id)) return ListError("level id " + id + " occurs twice" + where), false;

    m_levelIndex[*number] = levels.size();
    levels.emplace_back(*number, id);
    continents[id] = cells[1];
    countrys[id] = cells.size() > 5 ? cells[5] : std::string();
    auto& texts = LocalizationManager::Current();
    texts.Add(header[3], id, cells[3]);
    texts.Add(header[4], id, cells[4]);
    return true;
}

void LevelManager::FillStars() {
    const auto& progress = ConfigManager::Current().gameData;
    if (!progress) {
        // Still give every level a record, so results can be recorded once a progress record
        // exists (SetStarInfo writes into whatever record is current then).
        Log::Warning("LevelManager: no progress record; every level starts with 0 stars");
    } else {
        // Saved records go in first, so the loop below adds a fresh one just for levels without a
        // saved result.
        for (const StarData& saved : progress->levels) stars[saved.id] = saved;
    }
    for (const auto& [number, id] : levels)
        if (!stars.count(id)) stars.emplace(id, StarData(id));
}

const std::string& LevelManager::operator[](int32_t level) const {
    static const std::string none;
    const auto found = m_levelIndex.find(level);
    return found == m_levelIndex.end() ? none : levels[found->second].second;
}

int LevelManager::Star(int32_t key) const {
    const std::string& id = (*this)[key];
    if (id.empty()) return -1;
    const auto found = stars.find(id);
    return found == stars.end() ? -1 : found->second.star;
}

std::optional<std::string> LevelManager::Continent(const std::string& key) const {
    const auto found = continents.find(key);
    if (found == continents.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> LevelManager::Country(const std::string& key) const {
    const auto found = countrys.find(key);
    if (found == countrys.end()) return std::nullopt;
    return found->second;
}

std::optional<StarData> LevelManager::GetStarInfo(const std::string& id) const {
    const auto found = stars.find(id);
    if (found == stars.end()) return std::nullopt;
    return found->second;
}

void LevelManager::SetStarInfo(const std::string& id, int star) { Record(id, star, true); }

void LevelManager::Success(const std::string& id, int star) { Record(id, star, false); }

void LevelManager::Record(const std::string& id, int star, bool onlyRaise) {
    const auto found = stars.find(id);
    if (found == stars.end()) return;
    // An equal result returns here too, so it does not move the level's record to the end of the
    // progress list.
    if (onlyRaise && found->second.star >= star) return;
    found->second.star = star;
    const auto& progress = ConfigManager::Current().gameData;
    if (!progress) {
        Log::Warning("LevelManager: no progress record; the stars of " + id + " are not kept");
        return;
    }
    auto& won = progress->levels;
    // Runs backwards so that a removal does not shift the entries still to be visited.
    for (std::size_t i = won.size(); i-- > 0;)
        if (won[i].id == id) won.RemoveAt(i);
    won.Add(found->second);
}

int LevelManager::GetCurrentLevel() const {
    const int count = static_cast<int>(levels.size());
    // Star gives -1 for a number that is not listed, so such a k is passed over. With levels 1, 2
    // and 3 holding 3, 1 and 0 stars, k = 0, 1, 2 sees -1, 3, 1, and the count 3 is returned,
    // which here is also the number of the unwon level.
    for (int k = 0; k < count; ++k)
        if (Star(k) == 0) return k;
    return count;
}

void LevelManager::GetLevelInfo(const std::string& id, const LevelCallback& callback) {
    if (!callback) return;
    if (const auto cached = infos.find(id); cached != infos.end()) return callback(cached->second);
    const auto text = id.empty() ? std::nullopt : m_reader(id);
    auto info = text ? ReadLevelTable(*text, id) : std::nullopt;
    if (!info) {
        Log::Warning("LevelManager: level " + id + " has no readable table");
        return callback(nullptr);
    }
    auto shared = std::make_shared<const LevelInfo>(std::move(*info));
    // Stored before the callback runs, so a request for the same id from inside the callback finds
    // the record.
    infos[id] = shared;
    callback(shared);
}

void LevelManager::GetLevelInfo(int32_t level, const LevelCallback& callback) {
    const std::string& id = (*this)[level];
    if (id.empty()) {
        if (callback) callback(nullptr);
        return;
    }
    GetLevelInfo(id, callback);
}

Color LevelManager::HexToColor(std::string_view hex) {
    if (auto colour = TryHexToColor(hex)) return *colour;
    Log::Error("LevelManager.HexToColor: not a colour: " + std::string(hex));
    return Color{1, 1, 1, 1};
}

}  // namespace qv
