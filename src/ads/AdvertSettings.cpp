/*
 * Builds the advert settings by laying two JSON files over the defaults, the persistent one last
 * so that its values win. Each file may hold just some of the keys, since ReadFile touches only
 * those that are present with the right type.
 */
#include "ads/AdvertSettings.h"

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

// Parsing and the object check come before any assignment, so a missing or malformed file leaves
// `settings` as it was.
void ReadFile(const std::filesystem::path& file, AdvertSettings& settings) {
    const auto text = ReadWholeFile(file);
    if (!text) return;
    try {
        const auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("not an object");
        auto text_of = [&](const char* key, std::string& into) {
            if (json.contains(key) && json[key].is_string()) into = json[key].get<std::string>();
        };
        // Zero is accepted; a negative number or a quoted one such as "6" is ignored and the
        // earlier value stays.
        auto seconds_of = [&](const char* key, float& into) {
            if (json.contains(key) && json[key].is_number() && json[key].get<double>() >= 0) into = json[key].get<float>();
        };
        text_of("appId", settings.appId);
        text_of("appKey", settings.appKey);
        seconds_of("loadSeconds", settings.sdk.loadSeconds);
        seconds_of("videoSeconds", settings.sdk.videoSeconds);
        seconds_of("closeSeconds", settings.sdk.closeSeconds);
        seconds_of("reloadSeconds", settings.sdk.reloadSeconds);
        if (json.contains("cardArt") && json["cardArt"].is_array()) {
            // The list is replaced, not extended: an empty array in the persistent file removes
            // the built-in art.
            settings.sdk.cardArt.clear();
            for (const auto& art : json["cardArt"])
                if (art.is_string()) settings.sdk.cardArt.push_back(art.get<std::string>());
        }
    } catch (const std::exception& e) {
        Log::Warning("AdvertSettings.Load: " + file.string() + " is not usable (" + e.what() + "); its values are skipped");
    }
}

}  // namespace

AdvertSettings AdvertSettings::Load(const std::filesystem::path& resources, const std::filesystem::path& persistent) {
    AdvertSettings settings;
    ReadFile(resources / kBuiltInFile, settings);
    ReadFile(persistent / kFile, settings);
    return settings;
}

AdvertSettings AdvertSettings::Current() {
    const Application* app = Application::Current();
    if (!app) return {};
    return Load(app->ResourcesPath(), app->PersistentDataPath());
}

}  // namespace qv
