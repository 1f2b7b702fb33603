#pragma once
// SystemSetting: the player's sound and language settings, saved whole in "SystemSetting".
// Field order is the order in the file.

#include <string>

namespace qv {

struct SystemSetting {
    /// File name of the record in the save folder (not stored in the record).
    static constexpr const char* File = "SystemSetting";

    float MusicVolume = 0.3f;
    float SfxVolume = 1.0f;
    /// "Chinese" or "English"; empty until the loading screen fills it on the first run.
    std::string language;
    bool childLock = true;

    bool operator==(const SystemSetting&) const = default;
};

}  // namespace qv
