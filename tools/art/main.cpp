// The art generator: draws every interface sprite with cairo and writes them as PNG files
// (built-in ones and the "sprite" package), plus a contact sheet of the whole set and the
// application icon at the desktop's sizes (DIR/<n>x<n>/apps/quorvel.png, for the package).
//
//   qv_art --builtin DIR --package DIR [--sheet FILE] [--icons DIR]
//
// Output is deterministic; a file whose bytes would not change is left alone, so the data
// step repacks only what really changed.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AppIcon.h"
#include "ContactSheet.h"
#include "FastDecodePng.h"
#include "Sprites.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace qv::art;

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

/// Writes `surface` as PNG (cairo un-premultiplies the alpha), its rows unfiltered, unless the file already holds
/// those bytes; through a temporary name so a failed run leaves no half file.
bool WritePng(cairo_surface_t* surface, const fs::path& path) {
    std::vector<unsigned char> bytes;
    if (cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "art: could not encode %s\n", path.c_str());
        return false;
    }
    if (auto unfiltered = qv::png::Unfiltered(bytes)) bytes = std::move(*unfiltered);
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::vector<unsigned char> previous((std::istreambuf_iterator<char>(old)),
                                                std::istreambuf_iterator<char>());
            if (previous == bytes) return true;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "art: could not write %s\n", temp.c_str());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) std::fprintf(stderr, "art: could not rename %s: %s\n", temp.c_str(), ec.message().c_str());
    return !ec;
}

struct Options {
    fs::path builtin, package, sheet, icons;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--builtin") o.builtin = argv[i + 1];
        else if (key == "--package") o.package = argv[i + 1];
        else if (key == "--sheet") o.sheet = argv[i + 1];
        else if (key == "--icons") o.icons = argv[i + 1];
        else {
            std::fprintf(stderr, "art: unknown option %s\n", key.c_str());
            return false;
        }
    }
    if (argc % 2 == 0 || o.builtin.empty() || o.package.empty()) {
        std::fprintf(stderr, "usage: qv_art --builtin DIR --package DIR [--sheet FILE] [--icons DIR]\n");
        return false;
    }
    return true;
}

bool WriteAppIcons(const fs::path& folder) {
    bool ok = true;
    for (const int size : kAppIconSizes) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        DrawAppIcon(cr, size);
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && ok;
        cairo_destroy(cr);
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        ok = WritePng(surface, folder / box / "apps" / "quorvel.png") && ok;
        cairo_surface_destroy(surface);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    CheckFonts();  // a missing face is reported; the text falls back to the face found

    const SpriteList sprites = AllSprites();
    std::set<std::string> names;
    std::vector<Drawn> drawn;
    bool ok = true;
    for (const SpriteDef& def : sprites) {
        if (!names.insert(def.name).second || def.width <= 0 || def.height <= 0) {
            std::fprintf(stderr, "art: sprite %s is listed twice or has no size; skipped\n", def.name.c_str());
            ok = false;
            continue;
        }
        const int pixelsWide = std::max(1, static_cast<int>(std::lround(def.width * def.resolution)));
        const int pixelsHigh = std::max(1, static_cast<int>(std::lround(def.height * def.resolution)));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, def.resolution, def.resolution);
        def.draw(cr, def.width, def.height);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "art: drawing %s failed: %s\n", def.name.c_str(),
                         cairo_status_to_string(cairo_status(cr)));
            ok = false;
        }
        cairo_destroy(cr);
        const fs::path& dir = def.home == Home::BuiltIn ? options.builtin : options.package;
        ok = WritePng(surface, dir / (def.name + ".png")) && ok;
        drawn.push_back({def.name, surface});
    }
    if (!options.sheet.empty()) {
        cairo_surface_t* sheet = MakeContactSheet(drawn);
        ok = WritePng(sheet, options.sheet) && ok;
        cairo_surface_destroy(sheet);
    }
    for (Drawn& d : drawn) cairo_surface_destroy(d.surface);
    if (!options.icons.empty()) ok = WriteAppIcons(options.icons) && ok;
    std::printf("art: %zu sprites\n", drawn.size());
    return ok ? 0 : 1;
}
