// Derives everything the game reads about the levels from their reference builds
// (assets/levels/<id>.json, continents in _continents.json):
//   Resources/Config/LevelConfig.csv        the level list
//   Resources/Config/<id>.csv               each level's settings and blocks in play order
//   packages/Level/<id>/line_<id>.json|png  the outline with its sensor cells
//   packages/build/album_<id>.png, refer_<id>.png, <continent>.png
//   text/levels.csv                         names of the continent and country keys
//
//   qv_levels_tool --levels assets/levels --catalogue assets/blocks/blocks.json --out <gen>
//                  [--sheet sheet.png]   (every level's pictures side by side, to look at)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelPictures.h"
#include "LevelTables.h"
#include "Outline.h"
#include "ReferenceBuild.h"

namespace fs = std::filesystem;

namespace {

/// Builds taller than this (block units) do not fit the playing height of a tall screen.
constexpr double kSlideHeight = 12.0;
// Holds the level ids of one run, one per line, for RemoveStale to read in the next run.
const char* const kManifest = "levels.manifest";

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A file that could not be opened is caught here too, since its stream is already in a failed
    // state.
    if (out) return true;
    std::cerr << "levels: cannot write " << path.string() << "\n";
    return false;
}

// ListCell would write such a comma as '@' in the place name rows, so ReadLevels refuses the
// country name instead.
bool HasComma(const levels::Names& n) {
    return n.chinese.find(',') != std::string::npos || n.english.find(',') != std::string::npos;
}

/// Reads every level, in level order; false when one is bad or the list has gaps or repeats.
bool ReadLevels(const fs::path& dir, const blocks::Catalogue& catalogue, const std::vector<levels::Continent>& continents,
                std::vector<levels::Level>& out) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json" && entry.path().filename().string()[0] != '_') files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the messages in the same order on every run.
    std::sort(files.begin(), files.end());
    // Problems are collected rather than returned at once, so one run reports as many bad levels
    // as it can.
    bool ok = true;
    for (const fs::path& f : files) {
        levels::Level level;
        if (!levels::ReadLevel(f.string(), catalogue, level, std::cerr)) {
            ok = false;
            continue;
        }
        // The output files and the manifest go by id. Tying the id to the file name also keeps two
        // levels from sharing one, since names in a directory are unique.
        if (f.stem().string() != level.id) {
            std::cerr << "levels: " << f.string() << " holds level \"" << level.id << "\"; the file is named after its id\n";
            ok = false;
        }
        // main later looks up the accent by this key, and an unknown one would silently give an
        // empty colour.
        const bool known = std::any_of(continents.begin(), continents.end(), [&](auto& c) { return c.key == level.continent; });
        if (!known) {
            std::cerr << "levels: " << f.string() << ": continent \"" << level.continent << "\" is not in _continents.json\n";
            ok = false;
        }
        if (HasComma(level.countryName)) {
            std::cerr << "levels: " << f.string() << ": a country name holds a comma\n";
            ok = false;
        }
        out.push_back(std::move(level));
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.number < b.number; });
    // After sorting, position i must hold number i + 1. Numbers 1, 2, 2 fail at the third place
    // and 1, 3 at the second. A level that could not be read is absent here, so it can cause a gap
    // message as well.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i].number != static_cast<int>(i) + 1) {
            std::cerr << "levels: level numbers must run 1, 2, 3 ... without gaps; level " << out[i].id << " has "
                      << out[i].number << "\n";
            ok = false;
        }
    if (out.empty()) std::cerr << "levels: no level in " << dir.string() << "\n";
    return ok && !out.empty();
}

/// Files of levels written last time that are gone now.
void RemoveStale(const fs::path& gen, const std::set<std::string>& ids) {
    // On a first run there is no manifest; the stream fails to open and the loop below ends at
    // once.
    std::ifstream in(gen / kManifest);
    std::error_code ec;
    for (std::string id; std::getline(in, id);) {
        // The empty check is vital: with an empty id, the remove_all below would be aimed at the
        // whole Level folder.
        if (id.empty() || ids.count(id)) continue;
        fs::remove(gen / "Resources" / "Config" / (id + ".csv"), ec);
        fs::remove_all(gen / "packages" / "Level" / id, ec);
        fs::remove(gen / "packages" / "build" / ("album_" + id + ".png"), ec);
        fs::remove(gen / "packages" / "build" / ("refer_" + id + ".png"), ec);
    }
}

}  // namespace

// Returns 2 for missing options, 1 for bad input or a failed write, and 0 when everything was
// written.
int main(int argc, char** argv) {
    std::string levelDir, cataloguePath, outDir, sheetPath;
    // Options come in pairs of key and value, so a last key without its value is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--levels") levelDir = argv[i + 1];
        else if (key == "--catalogue") cataloguePath = argv[i + 1];
        else if (key == "--out") outDir = argv[i + 1];
        else if (key == "--sheet") sheetPath = argv[i + 1];
        else std::cerr << "levels: unknown option " << key << " ignored\n";
    }
    if (levelDir.empty() || cataloguePath.empty() || outDir.empty()) {
        std::cerr << "usage: qv_levels_tool --levels <dir> --catalogue blocks.json --out <dir>\n";
        return 2;
    }
    blocks::Catalogue catalogue;
    if (!blocks::ReadCatalogue(cataloguePath, catalogue, std::cerr)) return 1;
    std::vector<levels::Continent> continents;
    if (!levels::ReadContinents((fs::path(levelDir) / "_continents.json").string(), continents, std::cerr)) return 1;
    std::vector<levels::Level> list;
    if (!ReadLevels(levelDir, catalogue, continents, list)) return 1;

    // All input has been read and checked by now, so a bad level stops the run before any earlier
    // output is removed or replaced.
    const fs::path gen(outDir), config = gen / "Resources" / "Config", build = gen / "packages" / "build";
    // Directory errors are not checked here; they surface when a file inside cannot be written.
    std::error_code ec;
    fs::create_directories(config, ec);
    fs::create_directories(build, ec);
    fs::create_directories(gen / "text", ec);
    std::set<std::string> ids;
    for (const auto& l : list) ids.insert(l.id);
    // Has to run before the manifest is rewritten at the end, or the ids of the last run would be
    // lost.
    RemoveStale(gen, ids);

    bool ok = WriteText(config / "LevelConfig.csv", levels::LevelListCsv(list));
    // Unlike &&, this form still runs the write after an earlier failure, so one bad file does not
    // hold back the rest.
    ok &= WriteText(gen / "text" / "levels.csv", levels::PlaceNamesCsv(list, continents));
    std::map<std::string, std::string> accents;
    for (const auto& c : continents) accents[c.key] = c.accent;
    std::string manifest;
    std::vector<levels::Surface> sheet;
    for (const levels::Level& level : list) {
        // The top is measured from the ground: exactly 12 units still does not slide, 12.5 does.
        const bool slide = levels::ExtentOf(level).hi.y > kSlideHeight;
        ok &= WriteText(config / (level.id + ".csv"), levels::LevelTableCsv(level, slide));
        const fs::path package = gen / "packages" / "Level" / level.id;
        fs::create_directories(package, ec);
        const auto cells = levels::OutlineCells(level);
        ok &= WriteText(package / ("line_" + level.id + ".json"), levels::OutlineTemplate(level, cells).dump(1) + "\n");
        levels::Surface line = levels::DrawLine(level);
        levels::Surface album = levels::DrawAlbum(level, catalogue, accents[level.continent]);
        levels::Surface refer = levels::DrawRefer(level, catalogue);
        ok &= levels::WritePng(line.get(), (package / ("line_" + level.id + ".png")).string(), std::cerr);
        ok &= levels::WritePng(album.get(), (build / ("album_" + level.id + ".png")).string(), std::cerr);
        ok &= levels::WritePng(refer.get(), (build / ("refer_" + level.id + ".png")).string(), std::cerr);
        // The surfaces are moved only after being written, since a moved-from pointer is null.
        // Three pictures per level put two levels in each contact sheet row of six.
        sheet.push_back(std::move(album));
        sheet.push_back(std::move(refer));
        sheet.push_back(std::move(line));
        manifest += level.id + "\n";
    }
    // Each continent's badge shows its first building.
    for (const levels::Continent& c : continents) {
        // The list is sorted by number, so this finds the continent's lowest numbered level.
        const auto first = std::find_if(list.begin(), list.end(), [&](auto& l) { return l.continent == c.key; });
        if (first == list.end()) {
            std::cerr << "levels: continent " << c.key << " has no level; its badge is left out\n";
            continue;
        }
        levels::Surface badge = levels::DrawContinentBadge(*first, c.accent);
        ok &= levels::WritePng(badge.get(), (build / (c.key + ".png")).string(), std::cerr);
        sheet.push_back(std::move(badge));
    }
    if (!sheetPath.empty()) {
        // These pointers are only borrowed; the sheet vector keeps owning the surfaces while the
        // contact sheet is drawn.
        std::vector<cairo_surface_t*> pictures;
        for (const auto& s : sheet) pictures.push_back(s.get());
        ok &= levels::WritePng(levels::ContactSheet(pictures, 6, 240).get(), sheetPath, std::cerr);
    }
    // Written even when a file above failed, so the next run still knows which levels may have
    // left files behind.
    ok &= WriteText(gen / kManifest, manifest);
    std::cout << "levels: " << list.size() << " levels written\n";
    return ok ? 0 : 1;
}
