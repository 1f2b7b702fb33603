/*
 * Works out the game's folders by trying sources in a fixed order and normalising the one chosen.
 * ResolveAppPaths asks UserFolder for the data and cache folders, then takes the assets folder
 * from the environment or looks for it around the executable. Paths are only computed here; no
 * folder is created.
 */
#include "platform/app/AppPaths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/app/Log.h"

namespace qv {

namespace {

constexpr const char* kAppFolder = "quorvel";

std::filesystem::path Absolute(const std::filesystem::path& path) {
    // With an error code a failure gives back the normalised input instead of throwing.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
    // A variable that is set but empty counts as unset, so the search moves on to the next source.
    auto value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

std::filesystem::path HomeFolder(const EnvironmentLookup& environment) {
    if (auto home = NonEmpty(environment, "HOME")) return *home;
    // No HOME (a service, a stripped environment): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A result of 0 with `found` null means the user has no entry, so both are checked. The
    // strings live in `buffer`; returning a path copies the folder out before it goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    auto fallback = std::filesystem::temp_directory_path();
    Log::Warning("AppPaths.HomeFolder: no home folder known; using " + fallback.string());
    return fallback;
}

/// The override, else the game's environment variable, else the XDG folder, else the default
/// below the home folder.
std::filesystem::path UserFolder(const std::optional<std::filesystem::path>& flag,
                                 const EnvironmentLookup& environment, const char* gameVariable,
                                 const char* xdgVariable, const char* homeDefault) {
    if (flag) return Absolute(*flag);
    // The flag and the game's variable name the folder itself and may be relative: "saves" run
    // from /tmp gives /tmp/saves. An XDG folder is shared between programs, so /x becomes
    // /x/quorvel.
    if (auto value = NonEmpty(environment, gameVariable)) return Absolute(*value);
    if (auto xdg = NonEmpty(environment, xdgVariable)) {
        if (std::filesystem::path(*xdg).is_absolute()) return Absolute(*xdg) / kAppFolder;
        Log::Warning(std::string("AppPaths.UserFolder: ignoring relative ") + xdgVariable + "=" +
                     *xdg);
    }
    return Absolute(HomeFolder(environment) / homeDefault / kAppFolder);
}

bool IsFolder(const std::filesystem::path& path) {
    // A missing or unreadable path answers false rather than throwing.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

/// The shipped data: beside the executable in a build folder, under the prefix's share folder
/// once installed (the same whatever the prefix, and in an unpacked package too).
std::filesystem::path ShippedDataFolder(const std::filesystem::path& executableFolder) {
    const auto beside = executableFolder / "data";
    // Looks for Resources inside, so a bare data folder beside the executable does not hide an
    // installed one.
    if (IsFolder(beside / "Resources")) return beside;
    // "/usr/games/" (as SDL gives it) and "/usr/games" are the same folder.
    const auto folder = executableFolder.has_filename() ? executableFolder : executableFolder.parent_path();
    // For /usr/games/ the step above drops the trailing slash, so the parent here is /usr and the
    // result /usr/share/quorvel. Without it the parent would be /usr/games.
    const auto installed = folder.parent_path() / "share" / kAppFolder;
    if (IsFolder(installed / "Resources")) return installed;
    return beside;
}

}  // namespace

AppPaths ResolveAppPaths(const LaunchOptions& options, const EnvironmentLookup& environment,
                         const std::filesystem::path& executableFolder) {
    AppPaths paths;
    paths.persistentData = UserFolder(options.dataDir, environment, "QUORVEL_DATA_DIR",
                                      "XDG_DATA_HOME", ".local/share");
    paths.temporaryCache = UserFolder(options.cacheDir, environment, "QUORVEL_CACHE_DIR",
                                      "XDG_CACHE_HOME", ".cache");
    const auto assetsOverride = NonEmpty(environment, "QUORVEL_ASSETS_DIR");
    // An override is taken as given, with no check for Resources, and the search around the
    // executable is then skipped.
    const auto assets = Absolute(assetsOverride ? std::filesystem::path(*assetsOverride)
                                                : ShippedDataFolder(Absolute(executableFolder)));
    paths.resources = assets / "Resources";
    paths.streamingAssets = assets / "StreamingAssets";
    return paths;
}

std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) {
        Log::Warning(std::string("AppPaths.ExecutableFolder: ") + SDL_GetError() +
                     "; using the current folder");
        return Absolute(".");
    }
    // SDL hands over a string the caller must free; the path takes its copy first.
    std::filesystem::path folder(base);
    SDL_free(base);
    return Absolute(folder);
}

}  // namespace qv
