/*
 * Serves texts, fonts, sprites, audio clips and node templates from two places: loose files under
 * the resources folder and package archives under the streaming folder. Each public form resolves
 * its way first, then calls a BuiltIn helper, which works within the call, or StartPackageLoad,
 * whose coroutine answers later. In between, assets travel as AnyAsset next to an AssetKind and
 * are cast back to T at the edges. Built-in sprites, clips and templates are kept in
 * m_BuiltInCache and package members in their package's decoded map, so repeated requests share
 * one object.
 */
#include "data/ResourceManager.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "data/AssetFiles.h"
#include "data/BuiltInSprites.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/assets/AssetDecoders.h"
#include "platform/assets/PackageArchive.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

namespace qv {

/// A package read from the shipped data, with the assets already made from it.
struct ResourceManager::LoadedPackage {
    std::string name;
    /// Shared with the deferred pictures that read their PNG from it when first shown.
    std::shared_ptr<PackageArchive> archive;
    std::map<std::string, AnyAsset> decoded;  ///< by member file; failures are kept as null
};

namespace {

/// Sub-folder of the shipped data that holds the packages, and their file extension.
constexpr const char* kPackageFolder = "android";
constexpr const char* kPackageExtension = ".pak";

// Has no general body; a type is usable only through a specialization below, which ties it to the
// kind that drives file matching and decoding.
template <class T>
constexpr AssetKind KindOf();
template <>
constexpr AssetKind KindOf<TextAsset>() { return AssetKind::Text; }
template <>
constexpr AssetKind KindOf<FontAsset>() { return AssetKind::Font; }
template <>
constexpr AssetKind KindOf<Sprite>() { return AssetKind::Sprite; }
template <>
constexpr AssetKind KindOf<AudioClip>() { return AssetKind::Audio; }
template <>
constexpr AssetKind KindOf<Node>() { return AssetKind::Template; }

// The cast is not checked at run time; it holds because the list was made for KindOf<T>. Null
// entries stay null, so positions are kept.
template <class T>
AssetList<T> CastList(const ResourceManager::AnyList& list) {
    AssetList<T> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(std::static_pointer_cast<T>(a));
    return out;
}

/// Calls a request's callback; what it throws is logged, never passed to the frame loop.
template <class F, class V>
void Answer(const F& func, V&& value) {
    // An empty callback means nobody wants the answer; calling it would throw
    // std::bad_function_call and be logged as a failure.
    if (!func) return;
    try {
        func(std::forward<V>(value));
    } catch (const std::exception& e) {
        Log::Exception(std::string("ResourceManager.LoadAsync: ---Execute---=") + e.what());
    } catch (...) {
        Log::Exception("ResourceManager.LoadAsync: ---Execute---=unknown error");
    }
}

// Logs the missing application itself, so callers only have to stop on null.
const Application* RunningApp(const char* operation) {
    const Application* app = Application::Current();
    if (!app) Log::Error(std::string("ResourceManager.") + operation + ": no running application");
    return app;
}

bool CheckPath(const std::string& path, const char* operation) {
    if (IsSafeAssetPath(path)) return true;
    Log::Warning(std::string("ResourceManager.") + operation + ": refused the path '" + path +
                 "' (names are relative and without '..')");
    return false;
}

// Logging is all that happens: the asynchronous forms then return without calling their callback.
// `form` is printed only for ways other than PersistentData.
void WarnNotServed(ResourcePath way, const char* operation, const char* form) {
    if (way == ResourcePath::PersistentData)
        Log::Warning(std::string("ResourceManager.") + operation + ": PersistentData is not served; no answer");
    else
        Log::Warning(std::string("ResourceManager.") + operation + ": " + form + " serves BuiltIn only; no answer");
}

bool IsRegularFile(const std::filesystem::path& file) {
    // With the error_code overload, a missing or unreachable file gives false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

/// The member path without its extension ("sub/a.png" -> "sub/a").
std::string MemberAssetPath(const std::string& file) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    // A dot counts only after the last slash: in "v1.2/readme" the last dot is at 2 and the slash
    // at 4, so the path stays whole.
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
}

}  // namespace

// ---- ways -----------------------------------------------------------------------------------------

ResourcePath ResourceManager::Resolve(ResourcePath way) const {
    // Default defers to loadType, and a loadType that is itself Default means BuiltIn, so callers
    // never get Default back.
    if (way != ResourcePath::Default) return way;
    return loadType == ResourcePath::Default ? ResourcePath::BuiltIn : loadType;
}

void ResourceManager::Awake() { InstallBuiltInSpriteLoader(); }

std::vector<std::string> ResourceManager::LoadedPackages() const {
    std::vector<std::string> names;
    for (const auto& [name, package] : m_LoadABs) names.push_back(name);
    return names;
}

// ---- built-in resources ---------------------------------------------------------------------------

namespace {

/// One built-in file as an asset; sprites, clips and templates are read once and kept.
ResourceManager::AnyAsset LoadBuiltInFile(AssetKind kind, const std::filesystem::path& file, const std::string& name,
                                          std::map<std::string, ResourceManager::AnyAsset>& cache) {
    if (kind == AssetKind::Font) return LoadFontFile(name, file);
    // Texts are read from disk again on each load, and fonts have already returned above, so
    // neither enters the cache.
    const bool keep = kind != AssetKind::Text;
    // The kind is part of the key because the cached pointer is later cast without a check; a file
    // loaded under two kinds must not share one entry.
    const std::string key = std::string(AssetKindName(kind)) + ":" + file.string();
    if (keep) {
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) {
        Log::Error("ResourceManager.LoadSync: '" + file.string() + "' cannot be read");
        return nullptr;
    }
    std::string settings;
    if (kind == AssetKind::Sprite) {
        std::vector<uint8_t> settingsBytes;
        // A missing settings file is no error; the decoder then gets an empty settings text.
        if (ReadFileBytes(SpriteSettingsFile(file.string()), settingsBytes))
            settings.assign(settingsBytes.begin(), settingsBytes.end());
    }
    auto asset = DecodeAssetBytes(kind, name, bytes, settings);
    // Failures are not kept, so a later call tries the file again. Package members differ: there a
    // null is remembered.
    if (keep && asset) cache[key] = asset;
    return asset;
}

}  // namespace

ResourceManager::AnyAsset ResourceManager::BuiltInAsset(AssetKind kind, const std::string& path,
                                                        const std::string& asset, const char* operation) {
    // An empty asset name is turned down without a message, while a refused path or name is logged
    // by CheckPath.
    if (asset.empty() || !CheckPath(path, operation) || !CheckPath(asset, operation)) return nullptr;
    const Application* app = RunningApp(operation);
    if (!app) return nullptr;
    // Folder and name are joined with "/"; an empty folder means the bare name.
    const std::string relative = path.empty() ? asset : path + "/" + asset;
    // Only the last part names the asset: "ui/icon" is looked up with its folder, but the result
    // is called "icon".
    const std::string name = std::filesystem::path(asset).filename().string();
    // Extensions are tried in the order AssetExtensions gives them, and the first file that exists
    // decides the result, even when it then fails to decode.
    for (const std::string& ext : AssetExtensions(kind)) {
        const std::filesystem::path file = app->ResourcesPath() / (relative + ext);
        if (IsRegularFile(file)) return LoadBuiltInFile(kind, file, name, m_BuiltInCache);
    }
    return nullptr;  // a missing built-in asset is not an error
}

ResourceManager::AnyList ResourceManager::BuiltInFolder(AssetKind kind, const std::string& path,
                                                        const char* operation) {
    // An empty folder gives an empty list rather than the contents of the resources root, although
    // BuiltInAsset accepts an empty folder for a single name.
    if (path.empty() || !CheckPath(path, operation)) return {};
    const Application* app = RunningApp(operation);
    if (!app) return {};
    std::vector<std::pair<std::string, AssetFile>> files;  // file name, what it holds
    std::error_code ec;
    // The error_code forms keep the walk from throwing: a folder that is missing sets ec, the loop
    // ends at once and the list is empty. Sub-folders are not entered.
    for (std::filesystem::directory_iterator it(app->ResourcesPath() / path, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string fileName = it->path().filename().string();
        if (auto held = ClassifyAssetFile(fileName); held && held->kind == kind) files.emplace_back(fileName, *held);
    }
    // Directory order is unspecified, so sorting by file name gives callers the same sequence on
    // each run and platform.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    AnyList assets;
    for (const auto& [fileName, held] : files) {
        // A file that cannot be read or decoded is left out, so the result can be shorter than the
        // folder's matching files.
        if (auto asset = LoadBuiltInFile(kind, app->ResourcesPath() / path / fileName, held.name, m_BuiltInCache))
            assets.push_back(std::move(asset));
    }
    return assets;
}

ResourceManager::AnyList ResourceManager::BuiltInNamed(AssetKind kind, const std::string& path,
                                                       const std::vector<std::string>& names, const char* operation) {
    AnyList assets;
    assets.reserve(names.size());
    // Each name keeps its slot: a missing asset is null at the index of its name, so callers can
    // pair results with names. BuiltInFolder drops failures instead.
    for (const auto& name : names) assets.push_back(BuiltInAsset(kind, path, name, operation));
    return assets;
}

// ---- packages -------------------------------------------------------------------------------------

ResourceManager::LoadedPackage* ResourceManager::EnsurePackage(const std::string& path) {
    // Only packages that opened are in the map, so a failed open is tried again, and logged again,
    // on the next request.
    if (auto it = m_LoadABs.find(path); it != m_LoadABs.end()) return it->second.get();
    const Application* app = RunningApp("LoadAsync");
    if (!app) return nullptr;
    // Built before the name is checked because the error message prints it; the archive is opened
    // only for an accepted name.
    const std::filesystem::path location = app->StreamingAssetsPath() / kPackageFolder / (path + kPackageExtension);
    std::string error;
    std::unique_ptr<PackageArchive> archive;
    if (path.empty() || !IsSafeAssetPath(path)) error = "refused the package name '" + path + "'";
    else archive = PackageArchive::Open(location, error);
    if (!archive) {
        Log::Error(location.string() + " ERROR_____________ " + error);
        return nullptr;
    }
    auto package = std::make_shared<LoadedPackage>();
    package->name = path;
    package->archive = std::move(archive);
    // The map holds shared pointers, so the returned address stays good when further packages are
    // added; it does not by itself keep the package alive.
    return m_LoadABs.emplace(path, std::move(package)).first->second.get();
}

namespace {

/// A package picture that reads its PNG from the package when its pixels are first needed.
ResourceManager::AnyAsset DeferredPackageSprite(const ResourceManager::LoadedPackage& package, const std::string& file,
                                                const std::string& name, std::span<const uint8_t> header,
                                                const std::string& settings) {
    // Empty settings skip the parser and mean a default SpriteSettings.
    const SpriteSettings parsed = settings.empty() ? SpriteSettings{} : ParseSpriteSettings(settings, name);
    // The reader holds its own share of the archive and copies of the names, not a reference to
    // `package`, because it can run long after this call and must not depend on the LoadedPackage
    // still existing.
    auto read = [archive = package.archive, file, packageName = package.name]() {
        std::string error;
        if (auto bytes = archive->Read(file, error)) return std::move(*bytes);
        // The sprite may have been handed out long before this read, so a failure can only be
        // logged and answered with no bytes.
        Log::Error("ResourceManager: package '" + packageName + "': " + error);
        return std::vector<uint8_t>{};
    };
    return DeferredSprite(header, std::move(read), name, parsed);
}

/// The asset held by one package member, made once; sprites and clips also become known by
/// name to their libraries.
ResourceManager::AnyAsset PackageAsset(ResourceManager::LoadedPackage& package, const std::string& file,
                                       const AssetFile& held) {
    // A null entry counts as found too: a member that failed once is not read or logged again
    // while its package stays loaded.
    if (auto it = package.decoded.find(file); it != package.decoded.end()) return it->second;
    ResourceManager::AnyAsset asset;
    std::string error;
    // A picture reads only its header now and its PNG when first shown: start-up does not
    // grow with the number of pictures a package holds.
    const bool deferred = held.kind == AssetKind::Sprite;
    if (auto bytes = deferred ? package.archive->ReadStart(file, Texture::kPngHeaderBytes, error)
                              : package.archive->Read(file, error)) {
        std::string settings;
        if (held.kind == AssetKind::Sprite) {
            std::string ignored;
            const std::string settingsFile = SpriteSettingsFile(file);
            // A picture without a settings file is normal. If the file exists but cannot be read,
            // the error text is dropped and the picture gets default settings.
            if (package.archive->Contains(settingsFile)) {
                if (auto s = package.archive->Read(settingsFile, ignored)) settings.assign(s->begin(), s->end());
            }
        }
        if (deferred) asset = DeferredPackageSprite(package, file, held.name, *bytes, settings);
        else asset = DecodeAssetBytes(held.kind, held.name, *bytes, settings);
    } else {
        Log::Error("ResourceManager.LoadAsync: package '" + package.name + "': " + error);
    }
    // Reached once per member, as later requests return from `decoded` at the top; the libraries
    // are therefore not told again about an asset they already have.
    if (asset && held.kind == AssetKind::Sprite) SpriteLibrary::Register(std::static_pointer_cast<Sprite>(asset));
    if (asset && held.kind == AssetKind::Audio)
        AudioClipLibrary::Instance().Add(std::static_pointer_cast<AudioClip>(asset));
    package.decoded[file] = asset;
    return asset;
}

ResourceManager::AnyAsset PackageSingle(ResourceManager::LoadedPackage& package, AssetKind kind,
                                        const std::string& asset) {
    std::optional<AssetKind> otherKind;
    // `asset` is compared with the member path without its extension, so "sub/a" finds "sub/a.png"
    // but "a" does not. The first member of the wanted kind wins; one with the same path but
    // another kind is passed over and remembered only for the error message.
    for (const std::string& file : package.archive->Files()) {
        auto held = ClassifyAssetFile(file);
        if (!held || MemberAssetPath(file) != asset) continue;
        if (held->kind == kind) return PackageAsset(package, file, *held);
        otherKind = held->kind;
    }
    if (otherKind)
        Log::Error("ResourceManager.LoadAsync: '" + asset + "' in package '" + package.name + "' is a " +
                   AssetKindName(*otherKind) + ", not a " + AssetKindName(kind));
    else
        Log::Warning("ResourceManager.LoadAsync: package '" + package.name + "' has no " + AssetKindName(kind) +
                     " '" + asset + "'");
    return nullptr;
}

ResourceManager::AnyList PackageFolder(ResourceManager::LoadedPackage& package, AssetKind kind) {
    ResourceManager::AnyList assets;
    // Takes matching members from any folder inside the archive, unlike BuiltInFolder, which reads
    // a single level. Members that fail are left out, so the list holds no nulls.
    for (const std::string& file : package.archive->Files()) {  // sorted by the archive
        auto held = ClassifyAssetFile(file);
        if (!held || held->kind != kind) continue;
        if (auto asset = PackageAsset(package, file, *held)) assets.push_back(std::move(asset));
    }
    return assets;
}

}  // namespace

// Parameters are taken by value so that the coroutine frame owns them; references to the caller's
// strings could dangle once the routine waits for the next frame.
Routine ResourceManager::PackageRoutine(AssetKind kind, std::string path, std::optional<std::string> asset,
                                        std::function<void(AnyList)> answer) {
    // Read at once (a package is read only once per process), answer on a later frame.
    std::shared_ptr<LoadedPackage> package;
    // EnsurePackage returns a bare pointer, so the owning one is copied from the map; it keeps the
    // package alive across the wait even if the map lets go of it.
    if (EnsurePackage(path)) package = m_LoadABs.at(path);
    co_await NextFrame{};
    AnyList result;
    // Members are decoded here, after the wait; only the archive is opened before it. A single
    // request yields exactly one entry, null if the package or asset failed, while a folder
    // request on a failed package yields an empty list. Either way the callback gets an answer.
    if (asset) result.push_back(package ? PackageSingle(*package, kind, *asset) : nullptr);
    else if (package) result = PackageFolder(*package, kind);
    Answer(answer, std::move(result));
}

void ResourceManager::StartPackageLoad(AssetKind kind, const std::string& path, std::optional<std::string> asset,
                                       std::function<void(AnyList)> answer) {
    StartRoutine(PackageRoutine(kind, path, std::move(asset), std::move(answer)));
}

// ---- the typed forms ------------------------------------------------------------------------------

template <class T>
AssetPtr<T> ResourceManager::LoadSync(const std::string& path, const std::string& asset, ResourcePath way) {
    // Packages answer on a later frame, so they cannot be served within a call. With loadType set
    // to ShippedPackage, a request that leaves its way at Default is therefore refused here with
    // null.
    if (Resolve(way) != ResourcePath::BuiltIn) {
        WarnNotServed(Resolve(way), "LoadSync", "LoadSync");
        return nullptr;
    }
    return std::static_pointer_cast<T>(BuiltInAsset(KindOf<T>(), path, asset, "LoadSync"));
}

template <class T>
AssetList<T> ResourceManager::LoadSync(const std::string& path, ResourcePath way) {
    if (Resolve(way) != ResourcePath::BuiltIn) {
        WarnNotServed(Resolve(way), "LoadSync", "LoadSync");
        return {};
    }
    return CastList<T>(BuiltInFolder(KindOf<T>(), path, "LoadSync"));
}

template <class T>
AssetList<T> ResourceManager::LoadSync(const std::string& path, const std::vector<std::string>& names,
                                       ResourcePath way) {
    // A refused way gives an empty list, not one null per name, so check the size before pairing
    // results with names.
    if (Resolve(way) != ResourcePath::BuiltIn) {
        WarnNotServed(Resolve(way), "LoadSync", "LoadSync");
        return {};
    }
    return CastList<T>(BuiltInNamed(KindOf<T>(), path, names, "LoadSync"));
}

template <class T>
void ResourceManager::LoadAsync(const std::string& path, const std::string& asset,
                                std::function<void(AssetPtr<T>)> func, ResourcePath way) {
    switch (Resolve(way)) {
        // For BuiltIn the callback runs before LoadAsync returns; for a package it runs on a later
        // frame. Callers must cope with both orders, for instance when the callback uses state
        // that is set after the call.
        case ResourcePath::BuiltIn:
            // Without a callback nothing is loaded, so such a call does not fill the cache. A
            // package request does its work even then, and the decoded members are kept.
            if (func) Answer(func, std::static_pointer_cast<T>(BuiltInAsset(KindOf<T>(), path, asset, "LoadAsync")));
            return;
        // Here `path` names the package and `asset` the member inside it, whereas for BuiltIn the
        // two are joined into one file path.
        case ResourcePath::ShippedPackage:
            // `func` is captured by copy because the caller's function object may be gone when the
            // routine answers.
            StartPackageLoad(KindOf<T>(), path, asset, [func](AnyList list) {
                Answer(func, list.empty() ? AssetPtr<T>{} : std::static_pointer_cast<T>(list.front()));
            });
            return;
        default: WarnNotServed(Resolve(way), "LoadAsync", "");
    }
}

template <class T>
void ResourceManager::LoadAsync(const std::string& path, std::function<void(AssetList<T>)> func, ResourcePath way) {
    switch (Resolve(way)) {
        case ResourcePath::BuiltIn:
            if (func) Answer(func, CastList<T>(BuiltInFolder(KindOf<T>(), path, "LoadAsync")));
            return;
        case ResourcePath::ShippedPackage:
            // Passing no asset name makes the routine collect all members of the kind through
            // PackageFolder.
            StartPackageLoad(KindOf<T>(), path, std::nullopt,
                             [func](AnyList list) { Answer(func, CastList<T>(list)); });
            return;
        default: WarnNotServed(Resolve(way), "LoadAsync", "");
    }
}

template <class T>
void ResourceManager::LoadAsync(const std::string& path, const std::vector<std::string>& names,
                                std::function<void(AssetList<T>)> func, ResourcePath way) {
    // Lists of names are served from loose files only; a package request ends with the warning,
    // and the callback is not called.
    if (Resolve(way) != ResourcePath::BuiltIn) {
        WarnNotServed(Resolve(way), "LoadAsync", "the named form of LoadAsync");
        return;
    }
    if (func) Answer(func, CastList<T>(BuiltInNamed(KindOf<T>(), path, names, "LoadAsync")));
}

// The template bodies live in this .cpp, so other sources can link only to the types instantiated
// here. One use of the macro emits all six forms for a type; a new asset type needs a line below
// as well as its KindOf specialization. A changed signature must be repeated here, or the
// instantiation no longer matches a template.
#define QV_RESOURCE_MANAGER_FORMS(T)                                                                          \
    template AssetPtr<T> ResourceManager::LoadSync<T>(const std::string&, const std::string&, ResourcePath); \
    template AssetList<T> ResourceManager::LoadSync<T>(const std::string&, ResourcePath);                    \
    template AssetList<T> ResourceManager::LoadSync<T>(const std::string&, const std::vector<std::string>&,  \
                                                       ResourcePath);                                        \
    template void ResourceManager::LoadAsync<T>(const std::string&, const std::string&,                      \
                                                std::function<void(AssetPtr<T>)>, ResourcePath);             \
    template void ResourceManager::LoadAsync<T>(const std::string&, std::function<void(AssetList<T>)>,       \
                                                ResourcePath);                                               \
    template void ResourceManager::LoadAsync<T>(const std::string&, const std::vector<std::string>&,         \
                                                std::function<void(AssetList<T>)>, ResourcePath);

QV_RESOURCE_MANAGER_FORMS(TextAsset)
QV_RESOURCE_MANAGER_FORMS(FontAsset)
QV_RESOURCE_MANAGER_FORMS(Sprite)
QV_RESOURCE_MANAGER_FORMS(AudioClip)
QV_RESOURCE_MANAGER_FORMS(Node)

#undef QV_RESOURCE_MANAGER_FORMS

}  // namespace qv
