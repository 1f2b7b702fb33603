/*
 * Reads levels and continents from JSON, checks them and answers geometric questions about a
 * build. ReadLevel takes the settings first, then ReadBlock looks up each block's shape and stores
 * its outline already turned and moved into place. ExtentOf, Covers and MeasuredHeight work on
 * those stored outlines alone, so they mean something only after the blocks have been read. A
 * failed read logs its reason and returns false, and may leave the output partly filled.
 */
#include "ReferenceBuild.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

namespace levels {
namespace {

using json = nlohmann::json;

/// The screen scale of the 1080 x 1920 reference screen (world units per block unit) and the
/// height probe's allowance, as the game field measures a tower.
constexpr double kScreenScale = 0.96;
constexpr double kProbeAllowance = 0.05;

bool ReadJson(const std::string& path, json& out, std::ostream& log) {
    std::ifstream in(path);
    if (!in) {
        log << "levels: cannot read " << path << "\n";
        return false;
    }
    // With exceptions switched off, bad text yields a discarded value, which the next check turns
    // into a log line.
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        log << "levels: " << path << " is not JSON\n";
        return false;
    }
    return true;
}

Names ReadNames(const json& j) {
    Names n;
    if (!j.is_object()) return n;
    n.chinese = j.value("Chinese", "");
    n.english = j.value("English", "");
    return n;
}

// The result points into the catalogue, so it holds only while the catalogue lives and its block
// list stays unchanged.
const blocks::BlockShape* FindShape(const blocks::Catalogue& catalogue, const std::string& name) {
    for (const auto& b : catalogue.blocks)
        if (b.name == name) return &b;
    return nullptr;
}

std::vector<Point> Place(const std::vector<Point>& outline, Point at, int degrees) {
    // Rounding to nine decimals makes the sine and cosine of quarter turns exactly 0, 1 or -1, so
    // corners stay on their grid. The point (1, 0) turned by 90 degrees and placed at (2, 3) lands
    // on (2, 4).
    const double a = degrees * M_PI / 180.0, c = std::round(std::cos(a) * 1e9) / 1e9, s = std::round(std::sin(a) * 1e9) / 1e9;
    std::vector<Point> out;
    for (const Point& p : outline) out.push_back({at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c});
    return out;
}

// Even-odd test: a ray runs from the point to the right and each edge it crosses flips the answer.
// Comparing with > at both ends counts a corner shared by two edges once and skips level edges, so
// the division never meets a zero height. Starting j at the last point closes the outline.
bool Inside(const std::vector<Point>& poly, Point p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool ReadBlock(const json& j, const blocks::Catalogue& catalogue, const std::string& where, PlacedBlock& out,
               std::ostream& log) {
    out.block = j.value("block", "");
    const blocks::BlockShape* shape = FindShape(catalogue, out.block);
    if (!shape) {
        log << "levels: " << where << ": no block \"" << out.block << "\" in the catalogue\n";
        return false;
    }
    // A missing position becomes a null value, which fails the array test below with a clear
    // message. An entry that is not an object has already thrown, and ReadLevel catches that.
    const json at = j.value("at", json());
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
        log << "levels: " << where << ": \"at\" must be [x, y]\n";
        return false;
    }
    out.at = {at[0].get<double>(), at[1].get<double>()};
    out.rotation = j.value("rotation", 0);
    if (out.rotation % 90 != 0) {
        log << "levels: " << where << ": rotation must be a quarter turn\n";
        return false;
    }
    // The remainder keeps the sign in C++, so a full turn is added before the second one: -90
    // becomes 270 and 450 becomes 90.
    out.rotation = ((out.rotation % 360) + 360) % 360;
    out.color = j.value("color", "#FFFFFF");
    if (!IsHexColour(out.color)) {
        log << "levels: " << where << ": colour \"" << out.color << "\" is not #RRGGBB\n";
        return false;
    }
    out.event = j.value("event", "");
    out.outline = Place(shape->outline, out.at, out.rotation);
    return true;
}

}  // namespace

bool IsHexColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    // The cast matters for bytes of non-ASCII text, which may be negative as char; isxdigit is
    // undefined for those.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool ReadLevel(const std::string& path, const blocks::Catalogue& catalogue, Level& out, std::ostream& log) {
    json j;
    if (!ReadJson(path, j, log)) return false;
    if (!j.is_object()) {
        log << "levels: " << path << " is not a level\n";
        return false;
    }
    // A default only stands in for a missing key; a key holding the wrong type throws, which is
    // why the whole group is guarded.
    try {
        out.number = j.value("level", 0);
        out.id = j.value("id", "");
        out.name = ReadNames(j.value("name", json()));
        out.continent = j.value("continent", "");
        const json country = j.value("country", json());
        out.country = country.is_object() ? country.value("key", "") : "";
        out.countryName = ReadNames(country);
        out.height = j.value("height", 0.0);
        out.scale = j.value("scale", 1.5);
        out.similarity = j.value("similarity", 0.9);
        out.vernier = j.value("vernier", 0.0);
    } catch (const json::exception& e) {
        log << "levels: " << path << ": " << e.what() << "\n";
        return false;
    }
    // The scale must be above zero before MeasuredHeight divides by it further down.
    if (out.number <= 0 || out.id.empty() || out.continent.empty() || out.country.empty() ||
        out.name.chinese.empty() || out.name.english.empty() || out.scale <= 0 || out.height <= 0) {
        log << "levels: " << path << " needs level, id, both names, continent, country, height and scale\n";
        return false;
    }
    const json list = j.value("blocks", json());
    if (!list.is_array() || list.empty()) {
        log << "levels: " << path << " has no blocks\n";
        return false;
    }
    out.blocks.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        PlacedBlock b;
        const std::string where = path + " block " + std::to_string(i + 1);
        try {
            if (!ReadBlock(list[i], catalogue, where, b, log)) return false;
        } catch (const json::exception& e) {
            log << "levels: " << where << ": " << e.what() << "\n";
            return false;
        }
        out.blocks.push_back(std::move(b));
    }
    const double measured = MeasuredHeight(out);
    // Leaves two percent of slack, so a target of 3 needs a measured height of about 2.94. This
    // must follow the block loop, as the measure comes from the placed outlines.
    if (out.height * 0.98 > measured) {
        log << "levels: " << path << ": target height " << out.height << " m is above the build's " << measured << " m\n";
        return false;
    }
    return true;
}

bool ReadContinents(const std::string& path, std::vector<Continent>& out, std::ostream& log) {
    json j;
    if (!ReadJson(path, j, log)) return false;
    if (!j.is_array()) {
        log << "levels: " << path << " is not a list of continents\n";
        return false;
    }
    for (const json& c : j) {
        // Entries that are not objects are passed over silently, while an object with no key or a
        // bad accent fails the whole read.
        if (!c.is_object()) continue;
        Continent continent{c.value("key", ""), ReadNames(c), c.value("accent", "#2EC4B6")};
        if (continent.key.empty() || !IsHexColour(continent.accent)) {
            log << "levels: " << path << ": a continent needs a key and an #RRGGBB accent\n";
            return false;
        }
        out.push_back(std::move(continent));
    }
    return true;
}

void Extent::Add(Point p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

Extent ExtentOf(const Level& level) {
    // Starts inside out, so the first point sets both corners. A level without blocks would keep
    // that inverted extent.
    Extent e;
    for (const auto& b : level.blocks)
        for (const Point& p : b.outline) e.Add(p);
    return e;
}

bool Covers(const Level& level, Point p) {
    for (const auto& b : level.blocks)
        if (Inside(b.outline, p)) return true;
    return false;
}

double MeasuredHeight(const Level& level) {
    // Counts from the ground at y 0, not from the lowest corner. With scale 1.5 a top at 4 gives 4
    // * 0.96 - 0.05 = 3.79, divided by 0.96 and cut to whole centimetres: 3.94.
    const double top = ExtentOf(level).hi.y * kScreenScale - kProbeAllowance;
    const double unit = 1.5 / level.scale * kScreenScale;
    return std::floor(top / unit * 100) / 100;
}

}  // namespace levels
