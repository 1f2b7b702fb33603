// Where the folders come from: flags, then the game's variables, then XDG, then the home folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/AppPaths.h"

namespace qv::test {
namespace {

// Checks how ResolveAppPaths turns launch options, a table of environment variables and the
// executable's folder into data, cache, resources and streaming-assets folders. The parameterized
// cases cover the order of sources for data and cache: each row holds one environment, an optional
// data flag and the two expected paths. Separate tests cover relative flags and the asset folders.
// The last one builds a real directory tree, because there the answer depends on which folders
// exist on disk.
struct PathsCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::filesystem::path> dataFlag;
    const char* expectedData;
    const char* expectedCache;
};

class AppPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(AppPathsTest, ResolvesFoldersInOrder) {
    LaunchOptions options;
    options.dataDir = GetParam().dataFlag;
    const auto paths =
        ResolveAppPaths(options, EnvironmentFromTable(GetParam().environment), "/opt/quorvel");
    // Paths compare element by element, and a trailing slash adds an empty last element.
    // FlagBeatsEverything therefore also requires the flag's "/flag/d/" to come back with its
    // slash.
    EXPECT_EQ(paths.persistentData, std::filesystem::path(GetParam().expectedData));
    EXPECT_EQ(paths.temporaryCache, std::filesystem::path(GetParam().expectedCache));
}

// XDG and home folders get a "quorvel" subfolder, while the game's variables and the flag name the
// final folder themselves. A relative or empty XDG value counts as unset. Sources are picked per
// folder: in the last row only data has a flag, so cache still falls back to HOME.
INSTANTIATE_TEST_SUITE_P(
    Sources, AppPathsTest,
    ::testing::Values(
        PathsCase{"HomeDefaults", {{"HOME", "/home/kid"}}, std::nullopt,
                  "/home/kid/.local/share/quorvel", "/home/kid/.cache/quorvel"},
        PathsCase{"Xdg",
                  {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
                  std::nullopt, "/x/data/quorvel", "/x/cache/quorvel"},
        PathsCase{"RelativeXdgIgnored",
                  {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", ""}},
                  std::nullopt, "/home/kid/.local/share/quorvel", "/home/kid/.cache/quorvel"},
        PathsCase{"GameVariablesBeatXdg",
                  {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/x/data"},
                   {"QUORVEL_DATA_DIR", "/t/d"}, {"QUORVEL_CACHE_DIR", "/t/c"}},
                  std::nullopt, "/t/d", "/t/c"},
        PathsCase{"FlagBeatsEverything",
                  {{"HOME", "/home/kid"}, {"QUORVEL_DATA_DIR", "/t/d"}},
                  std::filesystem::path("/flag/d/"), "/flag/d/", "/home/kid/.cache/quorvel"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppPathsTest, RelativeFoldersBecomeAbsolute) {
    LaunchOptions options;
    // The ".." is folded away, giving the current folder plus "mine"; no "saves" folder is created
    // for it.
    options.dataDir = "saves/../mine";
    const auto paths = ResolveAppPaths(options, EnvironmentFromTable({{"HOME", "/h"}}), "/opt/q");
    EXPECT_EQ(paths.persistentData, std::filesystem::current_path() / "mine");
}

TEST(AppPathsTest, AssetsBesideTheExecutableOrFromTheVariable) {
    const LaunchOptions options;
    auto paths = ResolveAppPaths(options, EnvironmentFromTable({{"HOME", "/h"}}), "/opt/q");
    EXPECT_EQ(paths.resources, std::filesystem::path("/opt/q/data/Resources"));
    EXPECT_EQ(paths.streamingAssets, std::filesystem::path("/opt/q/data/StreamingAssets"));
    // The variable replaces the whole "/opt/q/data" part, so Resources follows it directly.
    paths = ResolveAppPaths(
        options, EnvironmentFromTable({{"HOME", "/h"}, {"QUORVEL_ASSETS_DIR", "/built/data"}}),
        "/opt/q");
    EXPECT_EQ(paths.resources, std::filesystem::path("/built/data/Resources"));
    EXPECT_EQ(paths.streamingAssets, std::filesystem::path("/built/data/StreamingAssets"));
}

TEST(AppPathsTest, InstalledDataIsFoundUnderThePrefixBesideGamesOrBin) {
    const auto root = std::filesystem::temp_directory_path() / ("quorvel-paths-" + std::to_string(::getpid()));
    // Clears leftovers of an aborted run that had the same process id; an old usr/games/data would
    // make the loop below fail.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "usr/share/quorvel/Resources");
    std::filesystem::create_directories(root / "usr/games");
    std::filesystem::create_directories(root / "usr/bin");
    const LaunchOptions options;
    const auto home = EnvironmentFromTable({{"HOME", "/h"}});
    // The trailing slash matters: parent_path() of "usr/games/" is "usr/games", not "usr", so a
    // plain step up would miss the prefix.
    for (const char* folder : {"usr/games", "usr/bin", "usr/games/"}) {
        const auto paths = ResolveAppPaths(options, home, root / folder);
        EXPECT_EQ(paths.resources, root / "usr/share/quorvel/Resources") << folder;
        EXPECT_EQ(paths.streamingAssets, root / "usr/share/quorvel/StreamingAssets") << folder;
    }
    // A build folder's own data/ comes first.
    std::filesystem::create_directories(root / "usr/games/data/Resources");
    EXPECT_EQ(ResolveAppPaths(options, home, root / "usr/games").resources, root / "usr/games/data/Resources");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qv::test
