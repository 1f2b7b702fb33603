#pragma once
// ResourceManager: the one way the game obtains assets: text tables, fonts, sprites, audio clips
// and node templates. A request names a folder, optionally an asset, the asset type and a load
// way (ResourcePath). BuiltIn reads data/Resources/<folder>/<asset>.<ext> and answers at once;
// ShippedPackage reads the package android/<folder>.pak of the shipped data once (kept for the
// rest of the process) and answers on a later frame; PersistentData is not served.
//
//   auto* resources = Facade::Current().GetManager<ResourceManager>();
//   auto table = resources->LoadSync<TextAsset>("Config", "Language");
//   resources->LoadAsync<Node>("panel", [](AssetList<Node> templates) { ... },
//                              ResourcePath::ShippedPackage);
//
// Asset types and the files that hold them (the asset's name is the file name without its
// extension):
//   TextAsset     .csv .txt
//   FontAsset     .ttf .ttc .otf (built-in only; loading "Chinese" or "English" also points the
//                 FontLibrary's font of that name at the file)
//   Sprite        .png (an optional <name>.sprite.json beside it gives pivot and pixels per unit)
//   AudioClip     .wav .ogg
//   Node          .json (a node template; never active, instantiate it with Scene::Instantiate)
// Sprites and clips read from a package are also made known by name to the SpriteLibrary and
// AudioClipLibrary, so templates that name them find them. Lists of a folder are in file-name
// order. Folder and asset names are relative: an absolute name or one with ".." is refused
// (logged) and gives nothing.
//
// Failures: a missing built-in asset gives nothing without a log; a package that cannot be read
// is logged at error level and answers with nothing; an asset of another type than asked for
// in a package is logged and gives nothing. An exception thrown by a callback is logged.
//
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hub/Manager.h"
#include "data/ResourcePath.h"

namespace qv {

class Node;
class Sprite;
class AudioClip;
class Routine;

/// A text table or any other text file.
struct TextAsset {
    std::string name;
    std::string text;
};

/// A font file; the text widgets open it by path at the size they need.
struct FontAsset {
    std::string name;
    std::filesystem::path file;
};

template <class T>
using AssetPtr = std::shared_ptr<T>;
template <class T>
using AssetList = std::vector<std::shared_ptr<T>>;

/// The kinds of asset the loader serves, one per asset type.
enum class AssetKind { Text, Font, Sprite, Audio, Template };

class ResourceManager : public Manager {
public:
    /// The way used when a caller passes Default.
    ResourcePath loadType = ResourcePath::BuiltIn;

    /// The asset `asset` of folder `path`; null when missing or when the way is not BuiltIn.
    template <class T>
    AssetPtr<T> LoadSync(const std::string& path, const std::string& asset,
                         ResourcePath way = ResourcePath::Default);
    /// Every asset of type T in folder `path` (BuiltIn only; empty otherwise).
    template <class T>
    AssetList<T> LoadSync(const std::string& path, ResourcePath way = ResourcePath::Default);
    /// The named assets of folder `path`, one entry per name (null when missing), in order.
    template <class T>
    AssetList<T> LoadSync(const std::string& path, const std::vector<std::string>& names,
                          ResourcePath way = ResourcePath::Default);

    /// BuiltIn: calls `func` before returning. ShippedPackage: reads package `path` (once per
    /// process) and calls `func` on a later frame, with null when the package or the asset is
    /// missing. PersistentData: no call.
    template <class T>
    void LoadAsync(const std::string& path, const std::string& asset,
                   std::function<void(AssetPtr<T>)> func, ResourcePath way = ResourcePath::Default);
    /// The folder form: every asset of type T of folder or package `path`, as above (an empty
    /// list when the package cannot be read).
    template <class T>
    void LoadAsync(const std::string& path, std::function<void(AssetList<T>)> func,
                   ResourcePath way = ResourcePath::Default);
    /// The named form: BuiltIn only (calls `func` at once); no call for the other ways.
    template <class T>
    void LoadAsync(const std::string& path, const std::vector<std::string>& names,
                   std::function<void(AssetList<T>)> func, ResourcePath way = ResourcePath::Default);

    /// Creation step: installs the SpriteLibrary look-up of built-in sprites (BuiltInSprites.h).
    void Awake() override;

    /// Package names read so far (m_LoadABs), for tests and diagnostics.
    std::vector<std::string> LoadedPackages() const;

    struct LoadedPackage;
    using AnyAsset = std::shared_ptr<void>;
    using AnyList = std::vector<AnyAsset>;

private:
    ResourcePath Resolve(ResourcePath way) const;
    AnyAsset BuiltInAsset(AssetKind kind, const std::string& path, const std::string& asset,
                          const char* operation);
    AnyList BuiltInFolder(AssetKind kind, const std::string& path, const char* operation);
    AnyList BuiltInNamed(AssetKind kind, const std::string& path, const std::vector<std::string>& names,
                         const char* operation);
    /// Starts the package routine; `asset` empty-optional for the folder form.
    void StartPackageLoad(AssetKind kind, const std::string& path, std::optional<std::string> asset,
                          std::function<void(AnyList)> answer);
    Routine PackageRoutine(AssetKind kind, std::string path, std::optional<std::string> asset,
                           std::function<void(AnyList)> answer);
    /// m_LoadABs' entry for `path`, reading the package file when it is not there yet.
    LoadedPackage* EnsurePackage(const std::string& path);

    /// Packages read so far; never emptied.
    std::map<std::string, std::shared_ptr<LoadedPackage>> m_LoadABs;
    /// Built-in sprites, clips and templates already read, by kind and file.
    std::map<std::string, AnyAsset> m_BuiltInCache;
};

}  // namespace qv
