#pragma once
// Assets made from file bytes, for loaders that read them out of packages (or off disk): a
// sprite from PNG bytes with its optional settings, an audio clip from WAV or OGG bytes, a node
// template from JSON text. Bad bytes give null and one log line naming the asset.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class AudioClip;
class Node;
class Sprite;

/// The settings file beside a sprite: {"pivot": [x, y], "pixelsPerUnit": 100}; both optional.
struct SpriteSettings {
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
};

/// Reads a sprite settings text; unknown keys and bad values are logged and left at their
/// defaults (`name` names the sprite in the log).
SpriteSettings ParseSpriteSettings(std::string_view json, const std::string& name);

/// The whole picture as a sprite named `name`; null (logged) when the bytes are not an image.
std::shared_ptr<Sprite> DecodeSprite(std::span<const uint8_t> bytes, const std::string& name,
                                     const SpriteSettings& settings = {});
/// The same, read on first use: `header` is the PNG's start (Texture::kPngHeaderBytes suffice)
/// and `read` gives the whole file when the pixels are first needed. A header that is not a
/// PNG's reads and decodes the whole file at once.
std::shared_ptr<Sprite> DeferredSprite(std::span<const uint8_t> header, std::function<std::vector<uint8_t>()> read,
                                       const std::string& name, const SpriteSettings& settings = {});
std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& name);
/// A detached, never active node tree; null (logged) when the text is not a node template.
std::shared_ptr<Node> DecodeTemplate(std::string_view json, const std::string& name);

}  // namespace qv
