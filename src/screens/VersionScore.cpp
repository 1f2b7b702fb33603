/*
 * Folds a dotted version string into one 32-bit score, left to right, stopping at the first part
 * it cannot use; the caller then gets a partial score, and only the log tells it from a complete
 * one.
 */
#include "screens/VersionScore.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/app/Log.h"

namespace qv {

namespace {

void LogBadVersion(std::string_view version, const std::string& problem, int64_t reached) {
    Log::Error("UILoading.Over: version \"" + std::string(version) + "\" " + problem +
               "; reporting the score reached so far, " + std::to_string(reached));
}

}  // namespace

int VersionScore(std::string_view version) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    size_t begin = 0;
    while (true) {
        const size_t dot = version.find('.', begin);
        const std::string_view part =
            version.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        // The value is within 32 bits here, so the product cannot overflow 64 bits. Testing before
        // multiplying leaves the score reached intact for the log and the result.
        if (value * 100 > kMax || value * 100 < kMin) {
            LogBadVersion(version, "is too long to score", value);
            return static_cast<int>(value);
        }
        value *= 100;
        int64_t number = 0;
        const char* first = part.data();
        const char* last = part.data() + part.size();
        const auto [end, error] = std::from_chars(first, last, number);
        // from_chars stops at the first character it cannot use, so the end test is what rejects
        // "11b".
        if (part.empty() || error != std::errc() || end != last) {
            LogBadVersion(version, "has a part that is not a number: \"" + std::string(part) + "\"", value);
            return static_cast<int>(value);
        }
        if (value + number > kMax || value + number < kMin) {
            value /= 100;
            LogBadVersion(version, "is too long to score", value);
            return static_cast<int>(value);
        }
        // A part above 99 runs into the digits before it: 1.100 gives 100 + 100 = 200, the same as
        // 2.0.
        value += number;
        if (dot == std::string_view::npos) return static_cast<int>(value);
        begin = dot + 1;
    }
}

}  // namespace qv
