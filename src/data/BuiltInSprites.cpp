/*
 * Finds built-in sprites on disk by name and decodes them, using the helpers of AssetFiles. A
 * missing file gives null without a log line from here.
 */
#include "data/BuiltInSprites.h"

#include <system_error>
#include <vector>

#include "data/AssetFiles.h"
#include "platform/app/Application.h"
#include "platform/render/Sprite.h"

namespace qv {

std::shared_ptr<Sprite> LoadBuiltInSprite(const std::filesystem::path& resources, const std::string& name) {
    // The empty name needs its own test because IsSafeAssetPath accepts it.
    if (name.empty() || !IsSafeAssetPath(name)) return nullptr;
    const std::filesystem::path file = resources / kBuiltInSpriteFolder / (name + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) return nullptr;
    std::string settings;
    std::vector<uint8_t> settingsBytes;
    // A missing settings file leaves the text empty, which DecodeAssetBytes takes as default
    // settings.
    if (ReadFileBytes(SpriteSettingsFile(file.string()), settingsBytes))
        settings.assign(settingsBytes.begin(), settingsBytes.end());
    return std::static_pointer_cast<Sprite>(DecodeAssetBytes(AssetKind::Sprite, name, bytes, settings));
}

void InstallBuiltInSpriteLoader() {
    SpriteLibrary::SetLoader([](const std::string& name) -> std::shared_ptr<Sprite> {
        // Asked for on each look-up, so the loader can be installed before an application is
        // running.
        const Application* app = Application::Current();
        return app ? LoadBuiltInSprite(app->ResourcesPath(), name) : nullptr;
    });
}

}  // namespace qv
