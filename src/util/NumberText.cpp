#include "util/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/app/Log.h"

namespace qv {

std::string GeneralNumber(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("NumberText.GeneralNumber: " + std::to_string(value) + " is not a figure; showing 0");
        return "0";
    }
    if (value == 0) return "0";  // also -0, which a player should never read
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string general = text;
    if (general.find('e') == std::string::npos) return general;
    // Very large or very small values: the same seven digits, written out in full.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = exponent >= 6 ? 0 : 6 - exponent;
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    general = text;
    if (general.find('.') != std::string::npos) {
        general.erase(general.find_last_not_of('0') + 1);
        if (general.back() == '.') general.pop_back();
    }
    return general;
}

std::string FixedNumber(float value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) {
        Log::Warning("NumberText.FixedNumber: " + std::to_string(value) + " is not a figure; showing 0");
        value = 0;
    }
    // The shortest decimal that reads back as this float ("12.345"), rounded as written: the
    // player sees the figure the game measured, not the float's binary neighbour.
    char text[128];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    std::string shortest(text, written.ptr);
    const auto point = shortest.find('.');
    std::string whole = shortest.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : shortest.substr(point + 1);
    const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        int at = static_cast<int>(digits.size()) - 1;
        for (; at >= 0 && digits[at] == '9'; --at) digits[at] = '0';
        if (at >= 0) ++digits[at];
        else digits.insert(digits.begin(), '1');
    }
    const std::size_t wholeDigits = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, wholeDigits);
    if (decimals > 0) out += "." + digits.substr(wholeDigits);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return value < 0 && !zero ? "-" + out : out;
}

}  // namespace qv
