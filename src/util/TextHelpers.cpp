/*
 * Turns bytes into hex text, a fixed-width time into seconds, and JSON text into a parsed value.
 * Bad input is answered in different ways: a time of the wrong length throws, an unreadable part
 * of it counts as 0, and malformed JSON gives an empty optional.
 */
#include "util/TextHelpers.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace qv {
namespace {

/// The part as a number; 0 when it is not one (as the parser's callers expect).
double PartValue(const std::string& part) {
    double value = 0;
    const char* begin = part.data();
    const char* end = begin + part.size();
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // The whole part must be consumed: "12x" stops at the x and gives 0, as does an empty part.
    return error == std::errc() && ptr == end ? value : 0;
}

}  // namespace

std::vector<uint8_t>& ByteHelper::Flip(std::vector<uint8_t>& data) {
    std::reverse(data.begin(), data.end());
    return data;
}

std::string ByteHelper::Join(const std::vector<uint8_t>& data, const std::string& separator) {
    std::string out;
    char hex[3];
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 25 == 0) out += "\r\n";
        std::snprintf(hex, sizeof hex, "%02X", data[i]);
        out += hex;
        // The separator follows the last byte too: 0A FF with "-" gives "\r\n0A-FF-".
        out += separator;
    }
    return out;
}

float TimeHelper::TimeStringToFloat(const std::string& text) {
    if (text.size() != 12) throw std::invalid_argument(kSyntaxError);
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    // Hours, minutes, seconds, milliseconds; a missing part adds nothing.
    const double weights[] = {3600, 60, 1, 0.001};
    double seconds = 0;
    // "01:02:03:500" gives 3600 + 120 + 3 + 0.5 = 3723.5. Parts after the fourth are ignored.
    for (size_t i = 0; i < parts.size() && i < 4; ++i) seconds += PartValue(parts[i]) * weights[i];
    return static_cast<float>(seconds);
}

std::optional<nlohmann::json> JsonHelper::Deserialize(const std::string& data) {
    // The false turns parse exceptions off; a failure comes back as a discarded value instead.
    nlohmann::json json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace qv
