// libFuzzer target for prefs.json. Reading never throws; a file that is read is either kept
// (its values saved and read back unchanged) or refused and set aside, so nothing is lost.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/Prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    static const fs::path folder = fs::temp_directory_path() / ("quorvel-fuzz-prefs-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        qv::Prefs prefs(file);
        const bool setAside = fs::exists(folder / "prefs.json.damaged");
        Require(setAside != fs::exists(file), "a file is either read in place or set aside");
        prefs.SetString("fuzz.marker", "x");  // a change, so Save writes
        Require(prefs.Save(), "the values read can be saved");
        qv::Prefs again(file);
        Require(!fs::exists(folder / "prefs.json.damaged.2"), "a saved file reads back without damage");
        Require(again.GetString("fuzz.marker") == "x", "the saved values read back");
    } catch (...) {
        Require(false, "reading prefs never throws");
    }
    return 0;
}
