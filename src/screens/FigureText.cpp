#include "screens/FigureText.h"

#include <cmath>
#include <cstdio>

#include "platform/app/Log.h"

namespace qv {

std::string GeneralNumber(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("FigureText.GeneralNumber: " + std::to_string(value) + " is not a figure; showing 0");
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

}  // namespace qv
