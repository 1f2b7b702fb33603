/*
 * Maps file names to asset kinds and turns file contents into assets. ClassifyAssetFile compares a
 * name's extension with the table in AssetExtensions, and DecodeAssetBytes picks the decoder for
 * the kind found. Fonts take a separate road through LoadFontFile, since they are kept as a path
 * and not as bytes. The path helpers work on text alone and never touch the disk.
 */
#include "data/AssetFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/app/Log.h"
#include "platform/assets/AssetDecoders.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/uirender/FontLibrary.h"

namespace qv {

namespace {

constexpr const char* kSpriteSettingsSuffix = ".sprite.json";

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first; without it the subtraction would wrap around for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A kind listed here needs a row in the AssetExtensions table, since table.at throws
// std::out_of_range for a missing one.
constexpr AssetKind kAllKinds[] = {AssetKind::Text, AssetKind::Font, AssetKind::Sprite, AssetKind::Audio,
                                   AssetKind::Template};

}  // namespace

const std::vector<std::string>& AssetExtensions(AssetKind kind) {
    // Built once on the first call, so the references handed out stay valid until the program
    // ends.
    static const std::map<AssetKind, std::vector<std::string>> table = {
        {AssetKind::Text, {".csv", ".txt"}},          {AssetKind::Font, {".ttf", ".ttc", ".otf"}},
        {AssetKind::Sprite, {".png"}},                {AssetKind::Audio, {".wav", ".ogg"}},
        {AssetKind::Template, {".json"}},
    };
    return table.at(kind);
}

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return "text";
        case AssetKind::Font: return "font";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Audio: return "audio clip";
        case AssetKind::Template: return "node template";
    }
    return "asset";
}

// Matches without regard to case but keeps the case of the name: "ui/Block.PNG" becomes the base
// "Block.PNG" and the extension ".png", which gives the sprite "Block".
std::optional<AssetFile> ClassifyAssetFile(const std::string& fileName) {
    const std::string base = std::filesystem::path(fileName).filename().string();
    const std::string lower = Lower(base);
    // Without this test "block.sprite.json" would pass as a node template named "block.sprite".
    if (EndsWith(lower, kSpriteSettingsSuffix)) return std::nullopt;
    const size_t dot = base.rfind('.');
    // A dot at position 0, as in ".png", would leave an empty asset name.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string ext = lower.substr(dot);
    for (AssetKind kind : kAllKinds) {
        const auto& exts = AssetExtensions(kind);
        if (std::find(exts.begin(), exts.end(), ext) != exts.end()) return AssetFile{kind, base.substr(0, dot)};
    }
    return std::nullopt;
}

std::string SpriteSettingsFile(const std::string& spriteFile) {
    const size_t dot = spriteFile.rfind('.');
    const size_t slash = spriteFile.rfind('/');
    // A dot counts only after the last slash: in "a.b/c" the dot is at 1 and the slash at 3, so
    // the result is "a.b/c.sprite.json".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? spriteFile.substr(0, dot) : spriteFile) + kSpriteSettingsSuffix;
}

bool IsSafeAssetPath(const std::string& path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The loop also runs when start equals the size, so "a/" is refused for its empty last part,
    // just as "a//b" is for its middle one.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

ResourceManager::AnyAsset DecodeAssetBytes(AssetKind kind, const std::string& name, std::span<const uint8_t> bytes,
                                           const std::string& settings) {
    switch (kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(TextAsset{name, std::string(bytes.begin(), bytes.end())});
        case AssetKind::Sprite: {
            // Without a settings text the sprite is decoded with default settings.
            const SpriteSettings parsed = settings.empty() ? SpriteSettings{} : ParseSpriteSettings(settings, name);
            return DecodeSprite(bytes, name, parsed);
        }
        case AssetKind::Audio: return DecodeAudioClip(bytes, name);
        case AssetKind::Template:
            return DecodeTemplate(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
        case AssetKind::Font:
            Log::Error("ResourceManager.Load: the font '" + name + "' is not a file on disk; fonts are built-in only");
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<FontAsset> LoadFontFile(const std::string& name, const std::filesystem::path& file) {
    // Fonts of other names are returned as assets but not passed to the FontLibrary.
    if (name == FontLibrary::kChinese || name == FontLibrary::kEnglish) FontLibrary::Instance().SetBuiltInFile(name, file);
    return std::make_shared<FontAsset>(FontAsset{name, file});
}

// Replaces what `out` held before; a file that cannot be opened leaves it unchanged, and an empty
// file gives true with no bytes.
bool ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace qv
