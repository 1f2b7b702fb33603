#pragma once
// AssetFiles: which files hold which kind of asset, and the assets made from their bytes. Shared
// by the resource loader (built-in files and packages) and the built-in sprite look-up.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/ResourceManager.h"

namespace qv {

/// Extensions of the files that hold assets of `kind`, lower case with the dot (".png").
const std::vector<std::string>& AssetExtensions(AssetKind kind);
/// "text", "font", "sprite", "audio clip", "node template": for log lines.
const char* AssetKindName(AssetKind kind);

/// What a file name holds: its kind and asset name ("block.png" is the sprite "block").
/// Nothing for files that hold no asset, sprite settings ("block.sprite.json") among them.
struct AssetFile {
    AssetKind kind;
    std::string name;
};
std::optional<AssetFile> ClassifyAssetFile(const std::string& fileName);
/// The settings file of the sprite held by `spriteFile` ("a/b.png" -> "a/b.sprite.json").
std::string SpriteSettingsFile(const std::string& spriteFile);

/// A folder or asset name a request may use: relative, without "..", "." or "\" parts.
bool IsSafeAssetPath(const std::string& path);

/// The asset of `kind` made from a file's bytes; null (logged) when they cannot be decoded.
/// `settings` is the text of a sprite's settings file, empty when it has none. Fonts cannot be
/// made from bytes; see LoadFontFile.
ResourceManager::AnyAsset DecodeAssetBytes(AssetKind kind, const std::string& name,
                                           std::span<const uint8_t> bytes, const std::string& settings);
/// A font file on disk; "Chinese" and "English" also become the FontLibrary's fonts of those
/// names, so text widgets naming them draw with this file.
std::shared_ptr<FontAsset> LoadFontFile(const std::string& name, const std::filesystem::path& file);

/// Whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& out);

}  // namespace qv
