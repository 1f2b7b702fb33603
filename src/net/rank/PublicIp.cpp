/*
 * Asks each service in turn over blocking HTTP and picks the first IPv4 address out of the first
 * good answer by regular expression.
 */
#include "net/rank/PublicIp.h"

#include <regex>

#include "platform/app/Log.h"
#include "platform/net/HttpClient.h"

namespace qv {

std::string PublicIp::FirstAddress(std::string_view text) {
    static const std::regex address(R"(((25[0-5]|2[0-4]\d|1\d\d|[1-9]\d|\d)\.){3}(25[0-5]|2[0-4]\d|1\d\d|[1-9]\d|[1-9]))");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(text.begin(), text.end(), match, address)) return match.str();
    return {};
}

std::string PublicIp::Find(const std::vector<std::string>& services, long timeoutMs) {
    for (const std::string& url : services) {
        const auto answer = http::HttpClient::GetBlocking(url, timeoutMs);
        if (answer.ok && answer.status < 400) return FirstAddress(answer.body);
        Log::Warning("UIFreeResult.GetPublicIp: " + url + " failed: " +
                     (answer.error.empty() ? "HTTP " + std::to_string(answer.status) : answer.error));
    }
    return {};
}

}  // namespace qv
