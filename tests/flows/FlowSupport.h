#pragma once
// Small helpers of the flow tests: a returning player's saves, and a record of what the game
// said through the hub while it booted.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Facade.h"
#include "data/SaveLoadManager.h"

namespace qv::test {

/// Saves a player who has already answered the first-run questions, and English settings.
class GameHarness;

/// With the environment variable `variable` naming a file, draws the game and writes what the
/// player sees (540 x 960) there as PNG, to look at by eye; nothing otherwise.
void WriteScreenIfAsked(GameHarness& game, const char* variable);

inline void SaveReturningPlayer(Gender gender = Gender::Girl, Age age = Age::Age3_5) {
    SystemSetting settings;
    settings.language = "English";
    SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    UserData user;
    user.userID = "flow-test";
    user.gender = gender;
    user.age = age;
    SaveLoadManager::Save(user, UserData::File, SaveLoadManager::kFolder);
}

/// The id of level `number` in the built level list ("" when there is none).
inline std::string BuiltLevelId(int number) {
    std::ifstream list(std::filesystem::path(QUORVEL_BUILT_DATA_DIR) / "Resources/Config/LevelConfig.csv");
    std::string line;
    std::getline(list, line);  // the header
    while (std::getline(list, line)) {
        std::stringstream cells(line);
        std::string n, continent, id;
        if (std::getline(cells, n, ',') && std::getline(cells, continent, ',') && std::getline(cells, id, ',') &&
            n == std::to_string(number))
            return id;
    }
    return {};
}

/// Every message of the given names, in the order sent, with what the game held at that moment
/// (`note` runs as each one arrives). Register it inside GameBootOptions::beforeBoot: the hub
/// starts clean at every boot.
class MessageLog {
public:
    struct Entry {
        std::string name;
        std::string body;  ///< a string body, else the asset of a PanelMsg, else ""
        std::string note;
    };

    MessageLog(std::vector<std::string> names, std::function<std::string()> note = {});
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    /// Forgets what was recorded so far.
    void Clear() { m_entries.clear(); }
    /// Position of the first entry of `name` (with `body` when given); -1 when none.
    int IndexOf(const std::string& name, const std::string& body = {}) const;

private:
    DelMessageDelivery Delivery();

    std::vector<std::string> m_names;
    std::function<std::string()> m_note;
    std::vector<Entry> m_entries;
};

}  // namespace qv::test
