#pragma once
// AppPaths: the four folders the game reads and writes, worked out once at start-up.
//
//   persistent data   --data-dir, else $QUORVEL_DATA_DIR, else $XDG_DATA_HOME/quorvel,
//                     else ~/.local/share/quorvel
//   temporary cache   --cache-dir, else $QUORVEL_CACHE_DIR, else $XDG_CACHE_HOME/quorvel,
//                     else ~/.cache/quorvel
//   built-in resources     <assets>/Resources
//   shipped read-only data <assets>/StreamingAssets
//     where <assets> is $QUORVEL_ASSETS_DIR, else data/ beside the executable (a build folder),
//     else the installed layout's <prefix>/share/quorvel for an executable in <prefix>/games or
//     <prefix>/bin; when neither holds a Resources folder, data/ beside the executable.
//
// Every path is absolute. XDG variables that are empty or relative are ignored, as the XDG
// base-directory rules say.

#include <filesystem>

#include "platform/app/Environment.h"
#include "platform/app/LaunchOptions.h"

namespace qv {

struct AppPaths {
    std::filesystem::path persistentData;
    std::filesystem::path temporaryCache;
    std::filesystem::path resources;
    std::filesystem::path streamingAssets;
};

AppPaths ResolveAppPaths(const LaunchOptions& options, const EnvironmentLookup& environment,
                         const std::filesystem::path& executableFolder);

/// The folder holding the running executable (the current folder when it cannot be told).
std::filesystem::path ExecutableFolder();

}  // namespace qv
