#include "LevelTables.h"

#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace levels {
namespace {

/// The level list turns every '@' of a name back into a comma; the cells themselves must
/// hold none.
std::string ListCell(std::string text) {
    for (char& c : text)
        if (c == ',') c = '@';
    return text;
}

/// Shortest text of a setting: 3 not 3.000000.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

/// A block entry as a quoted cell, inner quotes doubled. The JSON has no spaces, so its commas
/// are all followed by a doubled quote and the line splits only after the key.
std::string BlockEntry(const PlacedBlock& b) {
    nlohmann::ordered_json entry = {{"block", b.block}, {"color", b.color}};
    if (!b.event.empty()) entry["event"] = b.event;
    std::string cell = "\"";
    for (char c : entry.dump()) {
        cell += c;
        if (c == '"') cell += '"';
    }
    return cell + "\"";
}

}  // namespace

std::string LevelListCsv(const std::vector<Level>& levels) {
    std::string csv = "index,continent,id,Chinese,English,country\n";
    for (const Level& l : levels)
        csv += std::to_string(l.number) + "," + l.continent + "," + l.id + "," + ListCell(l.name.chinese) + "," +
               ListCell(l.name.english) + "," + l.country + "\n";
    return csv;
}

std::string LevelTableCsv(const Level& level, bool slide) {
    std::string csv;
    csv += "id," + level.id + "\n";
    csv += "portrait,1\n";
    csv += "height," + Number(level.height) + "\n";
    csv += "num," + std::to_string(level.blocks.size()) + "\n";
    csv += "similarity," + Number(level.similarity) + "\n";
    csv += "scale," + Number(level.scale) + "\n";
    csv += std::string("slide,") + (slide ? "1" : "0") + "\n";
    csv += "vernier," + Number(level.vernier) + "\n";
    for (const PlacedBlock& b : level.blocks) csv += "fixation," + BlockEntry(b) + "\n";
    return csv;
}

std::string PlaceNamesCsv(const std::vector<Level>& levels, const std::vector<Continent>& continents) {
    std::string csv = "key,Chinese,English\n";
    for (const Continent& c : continents) csv += c.key + "," + ListCell(c.name.chinese) + "," + ListCell(c.name.english) + "\n";
    std::set<std::string> seen;
    for (const Level& l : levels)
        if (seen.insert(l.country).second)
            csv += l.country + "," + ListCell(l.countryName.chinese) + "," + ListCell(l.countryName.english) + "\n";
    return csv;
}

}  // namespace levels
