/*
 * Loads the game's data in two stages: records and texts first, then the shipped packages.
 * Everything that is loaded by name ends up in ConfigManager, except texts and fonts, which go to
 * LocalizationManager, and clips, which go to SoundManager. The stages depend on their order,
 * because the text step reads the language from the settings record. Execute logs a standard
 * exception thrown by one stage and skips the stages after it.
 */
#include "core/startup/StartupGameCommand.h"

#include <exception>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "data/SaveLoadManager.h"
#include "data/SoundManager.h"
#include "game/levels/LevelManager.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/sdk/Analytics.h"

namespace qv {

namespace {

/// Sprites of a package go into the cache by name; a later sprite of the same name wins.
void StoreSprites(const AssetList<Sprite>& sprites) {
    auto& config = ConfigManager::Current();
    for (const auto& sprite : sprites)
        if (sprite) config.Set(sprite->Name(), sprite);
}

}  // namespace

void StartupGameCommand::Execute(IMessage&) {
    try {
        Analytics::ProgressionEvent(ProgressionStatus::Start, "game_load", 1);
        auto* resources = APP().GetManager<ResourceManager>();
        if (!resources) throw std::runtime_error("there is no resource loader");
        // Must run before LoadTexts, whose callback dereferences systemSetting without a null
        // check.
        ReadSavedRecords();
        LoadTexts(*resources);
        LoadPackages(*resources);
    } catch (const std::exception& e) {
        Log::Error(std::string("StartupGameCommand---Execute---=") + e.what());
    }
}

void StartupGameCommand::ReadSavedRecords() {
    auto& config = ConfigManager::Current();
    config.systemSetting = std::make_shared<SystemSetting>(
        SaveLoadManager::LoadOrDefault<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder));
    // Reports 1 for "Chinese" and 2 for every other value, an empty language included.
    Analytics::ProgressionEvent(ProgressionStatus::Start, "game_language",
                                config.systemSetting->language == "Chinese" ? 1 : 2);
    config.gameData = std::make_shared<GameData>(
        SaveLoadManager::LoadOrDefault<GameData>(GameData::File, SaveLoadManager::kFolder));
}

void StartupGameCommand::LoadTexts(ResourceManager& resources) {
    resources.LoadAsync<TextAsset>("Config", "Language", [this, &resources](AssetPtr<TextAsset> table) {
        auto& texts = LocalizationManager::Current();
        if (table) {
            texts.AddCSVConfig(table->text);
            // The fonts are asked for inside this callback because their names are the table's
            // languages, known only once the table has been added.
            for (const std::string& language : texts.GetAllLanguage()) {
                resources.LoadAsync<FontAsset>("Font", language, [language](AssetPtr<FontAsset> font) {
                    if (font) LocalizationManager::Current().AddFont(language, font);
                });
            }
        }
        const std::string& language = ConfigManager::Current().systemSetting->language;
        if (language.empty())
            Log::Warning("StartupGameCommand.Execute: the settings name no language; the device's stays");
        else
            texts.SetCurrentLanguage(language);
        // Added after the language has been chosen, and also when the table was not found.
        APP().AddManager<LevelManager>();
    });
}

void StartupGameCommand::LoadPackages(ResourceManager& resources) {
    resources.LoadAsync<Node>(
        "panel",
        [this](AssetList<Node> templates) {
            auto& config = ConfigManager::Current();
            for (const auto& panel : templates)
                if (panel) config.Set(panel->Name(), panel);
            // Sent after the loop, so a receiver finds the panel templates already in the cache.
            APP().SendMessage(GameField::StartUpLoading, std::string("sucess"));
        },
        ResourcePath::ShippedPackage);
    // Reached only when the earlier steps threw nothing; after a failure in them the command stays
    // registered.
    APP().RemoveCommand(this, {Global::Game_StartUp});

    resources.LoadAsync<AudioClip>(
        "music",
        [this](AssetList<AudioClip> clips) {
            if (clips.empty()) return;
            if (auto* sounds = APP().GetManager<SoundManager>()) sounds->Add(clips);
        },
        ResourcePath::ShippedPackage);
    // Both sprite packages write to the cache that also holds the panels and the block list, so an
    // asset name has to be unique across them. If both hold a sprite of one name, the package that
    // answers last decides which is kept.
    resources.LoadAsync<Sprite>("build", StoreSprites, ResourcePath::ShippedPackage);
    resources.LoadAsync<Sprite>("sprite", StoreSprites, ResourcePath::ShippedPackage);
    resources.LoadAsync<Node>(
        "blocks",
        [](AssetList<Node> templates) {
            // An empty answer leaves the key unset instead of storing an empty list.
            if (templates.empty()) return;
            // The list is converted to BlockTemplates because the cache holds std::any, which
            // gives a value back only as the exact type stored.
            ConfigManager::Current().Set(kBlocksKey, BlockTemplates(templates.begin(), templates.end()));
        },
        ResourcePath::ShippedPackage);
}

}  // namespace qv
