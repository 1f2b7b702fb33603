// Writes the common blocks from the catalogue: for each block its body sprite and glint
// (packages/sprite/block_<name>.png, block_<name>_mark.png) and its node template
// (packages/blocks/<name>.json); optionally a contact sheet to look at.
//
//   qv_blocks_tool --catalogue assets/blocks/blocks.json --out <gen> [--contact-sheet sheet.png]

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "BlockArt.h"
#include "BlockCatalogue.h"
#include "BlockTemplate.h"
#include "ContactSheet.h"

namespace fs = std::filesystem;

namespace {

/// Files of ours left over from blocks since removed from the catalogue.
void RemoveStale(const fs::path& dir, const std::string& prefix, const std::string& ext,
                 const std::set<std::string>& keep) {
    // Errors are collected and ignored: a directory that cannot be opened gives an empty loop, and
    // a file that cannot be removed stays.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // `keep` is matched against the whole file name, extension included.
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ext && !keep.count(name)) fs::remove(entry.path(), ec);
    }
}

// Binary mode keeps "\n" as written on every platform. A file that cannot be opened makes the
// write fail too, so it also returns false.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string cataloguePath, outDir, sheetPath;
    // Options are read as key and value pairs, so an unknown key is skipped together with its
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--catalogue") cataloguePath = argv[i + 1];
        else if (key == "--out") outDir = argv[i + 1];
        else if (key == "--contact-sheet") sheetPath = argv[i + 1];
        else std::cerr << "blocks: unknown option " << key << " ignored\n";
    }
    if (cataloguePath.empty() || outDir.empty()) {
        std::cerr << "usage: qv_blocks_tool --catalogue blocks.json --out <dir> [--contact-sheet sheet.png]\n";
        return 2;
    }
    blocks::Catalogue catalogue;
    // Leaves before anything is written or swept, so an unreadable catalogue does not cost the
    // files of an earlier run.
    if (!blocks::ReadCatalogue(cataloguePath, catalogue, std::cerr)) return 1;

    const fs::path spriteDir = fs::path(outDir) / "packages" / "sprite";
    const fs::path templateDir = fs::path(outDir) / "packages" / "blocks";
    std::error_code ec;
    // The error code is not examined; a directory that could not be made shows up as failed writes
    // below.
    fs::create_directories(spriteDir, ec);
    fs::create_directories(templateDir, ec);

    bool ok = true;
    std::set<std::string> sprites, templates;
    for (const blocks::BlockShape& b : catalogue.blocks) {
        const std::string body = blocks::BodySpriteName(b) + ".png";
        // `&=` still evaluates its right side after a failure, so one bad file does not stop the
        // others. The temporary surface lives until the end of the statement, long enough for
        // WritePng.
        ok &= blocks::WritePng(blocks::DrawBody(b, catalogue.pixelsPerUnit).get(), (spriteDir / body).string(), std::cerr);
        sprites.insert(body);
        if (b.mark) {
            const std::string mark = blocks::MarkSpriteName(b) + ".png";
            ok &= blocks::WritePng(blocks::DrawMark(b, catalogue.pixelsPerUnit).get(), (spriteDir / mark).string(), std::cerr);
            sprites.insert(mark);
        }
        const std::string file = b.name + ".json";
        if (!WriteText(templateDir / file, blocks::BuildTemplate(b, catalogue.body).dump(1) + "\n")) {
            std::cerr << "blocks: cannot write " << (templateDir / file).string() << "\n";
            ok = false;
        }
        templates.insert(file);
    }
    // Runs after the loop, when the sets hold every name of this run, failed writes included. A
    // block whose `mark` was switched off loses its old glint file here, and an entry the
    // catalogue reader left out loses its files as well.
    RemoveStale(spriteDir, "block_", ".png", sprites);
    RemoveStale(templateDir, "", ".json", templates);
    if (!sheetPath.empty()) ok &= blocks::WriteContactSheet(catalogue, sheetPath, std::cerr);
    std::cout << "blocks: " << catalogue.blocks.size() << " blocks written\n";
    return ok ? 0 : 1;
}
