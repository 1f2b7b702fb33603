#pragma once
// Where the ranking goes: the ranking server and the public-address echo services. Read from
// "network.json" in the persistent folder, overridden by the environment (QUORVEL_RANK_URL,
// QUORVEL_IP_ECHO) and then by the flags (--rank-url, --ip-echo). With no ranking address the
// game ranks in-process on this device; with one and no echo services set, the ranking server's
// own echo routes are used.
//
//   { "rankUrl": "http://rank.example.org:8083", "ipEchoUrls": ["http://...", "..."] }

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Environment.h"
#include "platform/app/LaunchOptions.h"

namespace qv {

struct RankingSettings {
    static constexpr const char* kFile = "network.json";
    static constexpr const char* kRoute = "/routineRank/saveAndList";

    /// The ranking server's address; empty: in-process.
    std::string rankUrl;
    std::vector<std::string> ipEchoUrls;

    /// The post's full address: rankUrl followed by kRoute, unless it already ends with it.
    std::string SaveAndListUrl() const;

    static RankingSettings Load(const std::filesystem::path& persistentFolder, const LaunchOptions& options,
                                const EnvironmentLookup& environment = ProcessEnvironment());
    /// The running application's settings (its folder, flags and environment).
    static RankingSettings Current();
};

/// "a,b, c" -> {"a", "b", "c"}; blanks around the parts are dropped, empty parts too.
std::vector<std::string> SplitUrlList(const std::string& list);

}  // namespace qv
