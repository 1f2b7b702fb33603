/*
 * Turns the raw bytes or JSON text of an asset into the object the game uses: a sprite, an audio
 * clip or a node tree. Sprites take two inputs, the picture and a SpriteSettings, which
 * ParseSpriteSettings reads from JSON beforehand. Bad settings only cost a warning and a default,
 * while a picture that cannot be used gives a null sprite.
 */
#include "platform/assets/AssetDecoders.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateJson.h"

namespace qv {

namespace {

// The kind is tested first because get<double> throws on a value that is not a number or boolean.
bool IsFinite(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

}  // namespace

SpriteSettings ParseSpriteSettings(std::string_view json, const std::string& name) {
    SpriteSettings settings;
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("SpriteSettings.Parse: the settings of sprite '" + name + "' are not a JSON object; defaults used");
        return settings;
    }
    // Each key stands alone: a bad pivot keeps its default while a good pixelsPerUnit beside it is
    // still applied.
    for (const auto& [key, value] : doc.items()) {
        if (key == "pivot") {
            // Both coordinates are checked before either is stored, so a pivot is never half
            // replaced.
            if (value.is_array() && value.size() == 2 && IsFinite(value[0]) && IsFinite(value[1])) {
                settings.pivotX = value[0].get<float>();
                settings.pivotY = value[1].get<float>();
            } else {
                Log::Warning("SpriteSettings.Parse: sprite '" + name + "': pivot must be [x, y]; centre used");
            }
        } else if (key == "pixelsPerUnit") {
            if (IsFinite(value) && value.get<double>() > 0) settings.pixelsPerUnit = value.get<float>();
            else Log::Warning("SpriteSettings.Parse: sprite '" + name + "': pixelsPerUnit must be above 0; 100 used");
        } else {
            Log::Warning("SpriteSettings.Parse: sprite '" + name + "': unknown key '" + key + "' ignored");
        }
    }
    return settings;
}

// The bytes are copied into the texture's own buffer, so the caller may release them after the
// call.
std::shared_ptr<Sprite> DecodeSprite(std::span<const uint8_t> bytes, const std::string& name,
                                     const SpriteSettings& settings) {
    // Decoded when first drawn: a package holds many pictures and a screen shows a few.
    auto texture = Texture::LoadEncoded(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
    if (!texture->PixelsEncoded() && texture->IsPlaceholder()) return nullptr;  // LoadBytes logged why
    // Measured in a separate statement because the next one moves the texture away, and the order
    // in which arguments are evaluated is not fixed.
    const RectF rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Sprite::Create(std::move(texture), rect, {settings.pivotX, settings.pivotY}, settings.pixelsPerUnit, name);
}

// Like DecodeSprite, but takes only the header bytes and a callback that supplies data. The size
// is asked for at once, to build the rectangle.
std::shared_ptr<Sprite> DeferredSprite(std::span<const uint8_t> header, std::function<std::vector<uint8_t>()> read,
                                       const std::string& name, const SpriteSettings& settings) {
    auto texture = Texture::LoadDeferred(header, std::move(read), name);
    if (!texture->PixelsEncoded() && texture->IsPlaceholder()) return nullptr;  // LoadBytes logged why
    const RectF rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Sprite::Create(std::move(texture), rect, {settings.pivotX, settings.pivotY}, settings.pixelsPerUnit, name);
}

std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& name) {
    return AudioClip::LoadMemory(bytes.data(), bytes.size(), name);
}

// A null result from LoadTemplate stays a null pointer, so callers need to check for it.
std::shared_ptr<Node> DecodeTemplate(std::string_view json, const std::string& name) {
    return std::shared_ptr<Node>(LoadTemplate(json, name));
}

}  // namespace qv
