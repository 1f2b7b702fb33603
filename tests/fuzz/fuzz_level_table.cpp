// libFuzzer target for the level tables: a level's "key,value" table (ReadLevelTable) and the
// level list (LevelManager::LoadLevelConfigByCSV). Neither throws; a list keeps only levels it
// can name, and every listed number finds its id.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelTableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    const auto text = qv::fuzz::AsText(data, size);
    try {
        (void)qv::ReadLevelTable(text, "fuzz");
        qv::LevelManager levels(qv::LevelManager::TableReader{});
        levels.LoadLevelConfigByCSV(text);
        for (const auto& [number, id] : levels.GetLevel())
            Require(!levels[number].empty(), "every listed level number finds an id");
    } catch (...) {
        Require(false, "the level readers never throw");
    }
    return 0;
}
