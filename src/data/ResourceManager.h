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
//   FontAsset     .ttf .ttc .otf
//   Sprite        .png (an optional <name>.sprite.json beside it gives pivot and pixels per unit)
//   AudioClip     .wav .ogg
//   Node          .json (a node template; never active, instantiate it with Scene::Instantiate)
// Sprites and clips read from a package are also made known by name to the SpriteLibrary and
// AudioClipLibrary, so templates that name them find them.
//
// Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Manager.h"
#include "data/ResourcePath.h"

namespace qv {

class Node;
class Sprite;
class AudioClip;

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

    template <class T>
    void LoadAsync(const std::string& path, const std::string& asset,
                   std::function<void(AssetPtr<T>)> func, ResourcePath way = ResourcePath::Default);
    template <class T>
    void LoadAsync(const std::string& path, std::function<void(AssetList<T>)> func,
                   ResourcePath way = ResourcePath::Default);
    template <class T>
    void LoadAsync(const std::string& path, const std::vector<std::string>& names,
                   std::function<void(AssetList<T>)> func, ResourcePath way = ResourcePath::Default);
};

}  // namespace qv
