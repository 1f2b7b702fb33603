/*
 * Turns a JSON block list into checked `BlockShape` records. ReadCatalogue parses the document and
 * passes each entry to ReadBlock, which works on the outline in a fixed order: read, area,
 * winding, centring, size, each step leaning on the ones before it. Numbers go through NumberIn,
 * which replaces a bad value instead of refusing the entry. A refused entry is logged and skipped,
 * and reading goes on with the next.
 */
#include "BlockCatalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

namespace blocks {
namespace {

using nlohmann::json;

// Names become file names and sprite names, so this set lets in no path separator, dot, space or
// capital.
bool ValidName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

/// A number in [lo, hi], or `fallback` with a log line.
double NumberIn(const json& entry, const char* key, double lo, double hi, double fallback,
                const std::string& where, std::ostream& log) {
    // A missing key takes the fallback silently; the log line is for a value that is present but
    // unusable.
    if (!entry.contains(key)) return fallback;
    const json& v = entry[key];
    // The type test has to come first, since get<double>() throws on a string. Both ends of the
    // range are accepted.
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo && v.get<double>() <= hi)
        return v.get<double>();
    log << "blocks: " << where << ": \"" << key << "\" must be a number in [" << lo << ", " << hi
        << "]; using " << fallback << "\n";
    return fallback;
}

// Points are appended as they pass, so `out` must start empty and can hold part of an outline
// after a false return; the block it belongs to is then dropped.
bool ReadOutline(const json& j, std::vector<Point>& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 256) return false;
    for (const json& p : j) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
        const Point pt{p[0].get<double>(), p[1].get<double>()};
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || std::fabs(pt.x) > 50 || std::fabs(pt.y) > 50) return false;
        out.push_back(pt);
    }
    return true;
}

// Four axis-aligned edges prove a rectangle only because ReadBlock has already refused outlines
// without area: a path folded back along one line would pass this test too.
bool IsAxisAlignedRectangle(const std::vector<Point>& o) {
    if (o.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        const Point& a = o[i];
        const Point& b = o[(i + 1) % 4];
        if (std::fabs(a.x - b.x) > 1e-9 && std::fabs(a.y - b.y) > 1e-9) return false;
    }
    return true;
}

/// Centres the outline's bounding box on the pivot, so sprite and collider share one centre.
void Centre(BlockShape& b, const std::string& where, std::ostream& log) {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Point& p : b.outline) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    b.width = maxX - minX;
    b.height = maxY - minY;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // The size is unaffected by the shift. An outline spanning x 0 to 2 and y 0 to 1 has its
    // centre at (1, 0.5), so its points move by (-1, -0.5) and end up within -1 to 1 and -0.5 to
    // 0.5.
    if (std::fabs(cx) > 1e-6 || std::fabs(cy) > 1e-6) {
        log << "blocks: " << where << ": outline not centred on the pivot; shifted by (" << -cx << ", " << -cy << ")\n";
        for (Point& p : b.outline) p.x -= cx, p.y -= cy;
    }
}

bool ReadBlock(const json& entry, size_t index, BlockShape& b, std::ostream& log) {
    std::string where = "block " + std::to_string(index);
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        log << "blocks: " << where << ": no \"name\"; left out\n";
        return false;
    }
    b.name = entry["name"].get<std::string>();
    where = "block \"" + b.name + "\"";
    if (!ValidName(b.name)) {
        log << "blocks: " << where << ": names use a-z, 0-9 and _ only; left out\n";
        return false;
    }
    if (!entry.contains("outline") || !ReadOutline(entry["outline"], b.outline)) {
        log << "blocks: " << where << ": \"outline\" must be 3 to 256 [x, y] points; left out\n";
        return false;
    }
    const double twice = TwiceArea(b.outline);
    // Comes before the winding test, because the sign of a nearly zero area says nothing about
    // direction.
    if (std::fabs(twice) < 1e-4) {
        log << "blocks: " << where << ": outline has no area; left out\n";
        return false;
    }
    // A negative sum means clockwise; reversing the points keeps the counter-clockwise order that
    // `outline` promises.
    if (twice < 0) std::reverse(b.outline.begin(), b.outline.end());
    Centre(b, where, log);
    // Has to follow Centre, which fills in width and height. A long sliver can have enough area
    // and still be refused here.
    if (b.width < 0.1 || b.height < 0.1) {
        log << "blocks: " << where << ": thinner than 0.1 units; left out\n";
        return false;
    }
    const std::string kind = entry.value("kind", std::string("polygon"));
    b.isBox = kind == "rect" && IsAxisAlignedRectangle(b.outline);
    if (kind == "rect" && !b.isBox) log << "blocks: " << where << ": \"rect\" outline is not a rectangle; using a polygon\n";
    b.material = entry.value("material", std::string("wood"));
    if (b.material != "wood" && b.material != "stone") {
        log << "blocks: " << where << ": unknown material \"" << b.material << "\"; using wood\n";
        b.material = "wood";
    }
    b.density = NumberIn(entry, "density", 0.01, 100, 1, where, log);
    b.friction = NumberIn(entry, "friction", 0, 2, 0.8, where, log);
    b.bounciness = NumberIn(entry, "bounciness", 0, 1, 0, where, log);
    b.mark = entry.value("mark", false);
    return true;
}

}  // namespace

// Shoelace sum over the edges, the last point joining the first. The square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 = 2, twice its area; in reverse order it gives -2. An empty outline
// gives 0.
double TwiceArea(const std::vector<Point>& o) {
    double sum = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const Point& a = o[i];
        const Point& b = o[(i + 1) % o.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

bool ReadCatalogue(const std::string& path, Catalogue& out, std::ostream& log) {
    std::ifstream in(path);
    if (!in) {
        log << "blocks: cannot read the catalogue " << path << "\n";
        return false;
    }
    // With exceptions off, malformed JSON yields a discarded value, which is no object and so ends
    // in the message below.
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("blocks") || !doc["blocks"].is_array()) {
        log << "blocks: " << path << " is not a block catalogue (an object with a \"blocks\" list)\n";
        return false;
    }
    // Reset after the document checks: a false return leaves `out` untouched, and a reused
    // catalogue keeps no earlier blocks.
    out = Catalogue{};
    out.pixelsPerUnit = NumberIn(doc, "pixelsPerUnit", 10, 1000, 100, "catalogue", log);
    if (doc.contains("body") && doc["body"].is_object()) {
        out.body.linearDrag = NumberIn(doc["body"], "linearDrag", 0, 100, 0, "body", log);
        out.body.angularDrag = NumberIn(doc["body"], "angularDrag", 0, 100, 0.05, "body", log);
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < doc["blocks"].size(); ++i) {
        BlockShape b;
        if (!ReadBlock(doc["blocks"][i], i, b, log)) continue;
        // Only accepted entries reach this set, so a refused entry does not use up its name for a
        // later good one.
        if (!seen.insert(b.name).second) {
            log << "blocks: block \"" << b.name << "\" appears twice; the later one is left out\n";
            continue;
        }
        out.blocks.push_back(std::move(b));
    }
    return true;
}

}  // namespace blocks
