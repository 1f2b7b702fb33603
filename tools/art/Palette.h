#pragma once
// The game's colours (sRGB), in one place so the whole look can be changed here.

#include <cstdint>

namespace qv::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

/// `c` moved toward black by `amount` (0..1).
constexpr Rgb Darker(Rgb c, double amount) {
    const double k = 1 - amount;
    return {c.r * k, c.g * k, c.b * k};
}
/// `c` moved toward white by `amount` (0..1).
constexpr Rgb Lighter(Rgb c, double amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount};
}
constexpr Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

namespace pal {
inline constexpr Rgb kSkyTop = Hex(0x7CC8F8);
inline constexpr Rgb kSkyBottom = Hex(0xD9F2FF);
inline constexpr Rgb kGrass = Hex(0x7BC950);
inline constexpr Rgb kSoil = Hex(0xA86B3C);
inline constexpr Rgb kStone = Hex(0xC4CCD6);
inline constexpr Rgb kStoneJoint = Hex(0x9AA5B1);
inline constexpr Rgb kOrange = Hex(0xFF9F1C);
inline constexpr Rgb kTeal = Hex(0x2EC4B6);
inline constexpr Rgb kPink = Hex(0xFF6B9A);
inline constexpr Rgb kBlue = Hex(0x3A86FF);
inline constexpr Rgb kYellow = Hex(0xFFD23F);
inline constexpr Rgb kNavy = Hex(0x2B2D42);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);
inline constexpr Rgb kGold = Hex(0xFFC233);
inline constexpr Rgb kGoldRim = Hex(0xE89B00);
inline constexpr Rgb kBlockBase = Hex(0xF4F1EC);
inline constexpr Rgb kRed = Hex(0xE63946);

// Children: warm skin tones, hair and clothes.
inline constexpr Rgb kSkinLight = Hex(0xF6CDA8);
inline constexpr Rgb kSkinWarm = Hex(0xE0A878);
inline constexpr Rgb kCheek = Hex(0xFF8FA3);
inline constexpr Rgb kHairDark = Hex(0x4A3024);
inline constexpr Rgb kHairAuburn = Hex(0x9C4A22);
inline constexpr Rgb kHairBlond = Hex(0xE8B04A);
}  // namespace pal

}  // namespace qv::art
