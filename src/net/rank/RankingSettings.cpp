/*
 * Builds the ranking settings in layers, each applied over the one before, then fills in echo
 * addresses if no layer supplied any. Load runs the file reader first, so what the file gives is
 * only a starting value for the environment and flag steps after it. Addresses are trimmed on the
 * way in, which makes a blank one count as unset. Nothing is kept between calls: Current reads the
 * file again each time, and SaveAndListUrl derives the posting address from rankUrl on demand.
 */
#include "net/rank/RankingSettings.h"

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// A file that cannot be read or parsed leaves the settings as they were, because parsing finishes
// before the first assignment. A key of the wrong type is skipped without a warning.
void ReadFile(const std::filesystem::path& file, RankingSettings& settings) {
    const auto text = ReadWholeFile(file);
    if (!text) return;
    try {
        const auto json = nlohmann::json::parse(*text);
        if (json.contains("rankUrl") && json["rankUrl"].is_string()) settings.rankUrl = Trim(json["rankUrl"].get<std::string>());
        if (json.contains("ipEchoUrls") && json["ipEchoUrls"].is_array())
            for (const auto& url : json["ipEchoUrls"])
                if (url.is_string() && !Trim(url.get<std::string>()).empty()) settings.ipEchoUrls.push_back(Trim(url.get<std::string>()));
    } catch (const std::exception& e) {
        Log::Warning("RankingSettings.Load: " + file.string() + " is not valid JSON, ranking on this device (" + e.what() + ")");
    }
}

}  // namespace

std::vector<std::string> SplitUrlList(const std::string& list) {
    std::vector<std::string> urls;
    std::size_t start = 0;
    // The bound includes size() because start can land just past a trailing comma: for "a," it
    // becomes 2, where substr still yields an empty part instead of throwing.
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        const std::string part = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty()) urls.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return urls;
}

std::string RankingSettings::SaveAndListUrl() const {
    if (rankUrl.empty()) return {};
    const std::string base = WithoutTrailingSlash(rankUrl);
    const std::string route = kRoute;
    // The length test comes first so that the subtraction cannot wrap for a short base.
    if (base.size() >= route.size() && base.compare(base.size() - route.size(), route.size(), route) == 0) return base;
    return base + route;
}

RankingSettings RankingSettings::Load(const std::filesystem::path& persistentFolder, const LaunchOptions& options,
                                      const EnvironmentLookup& environment) {
    RankingSettings settings;
    ReadFile(persistentFolder / kFile, settings);
    if (auto url = environment("QUORVEL_RANK_URL")) settings.rankUrl = Trim(*url);
    // A variable that is set replaces the file's whole list, even with nothing: "," gives an empty
    // list, which brings in the fallback below unless a flag supplies one.
    if (auto urls = environment("QUORVEL_IP_ECHO")) settings.ipEchoUrls = SplitUrlList(*urls);
    if (options.rankUrl) settings.rankUrl = Trim(*options.rankUrl);
    if (options.ipEchoUrls) settings.ipEchoUrls = SplitUrlList(*options.ipEchoUrls);
    if (settings.ipEchoUrls.empty() && !settings.rankUrl.empty()) {
        // The ranking server answers the three echo routes itself.
        std::string base = WithoutTrailingSlash(settings.rankUrl);
        if (const auto route = base.rfind(kRoute); route != std::string::npos && route + std::string(kRoute).size() == base.size())
            base = base.substr(0, route);
        settings.ipEchoUrls = {base + "/", base + "/cityjson?ie=utf-8", base + "/service/getIpInfo2.php?ip=myip"};
    }
    return settings;
}

RankingSettings RankingSettings::Current() {
    const Application* app = Application::Current();
    if (!app) return {};
    return Load(app->PersistentDataPath(), app->Options());
}

}  // namespace qv
