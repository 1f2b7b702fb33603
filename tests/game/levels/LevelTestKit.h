#pragma once
// Helpers for the shipped-level tests: the level tables as the built data folder holds them,
// the reference builds they were derived from, and the generated templates.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Math.h"

namespace qv::test {

inline std::filesystem::path BuiltConfigDir() { return std::filesystem::path(QUORVEL_BUILT_DATA_DIR) / "Resources" / "Config"; }
inline std::filesystem::path LevelGenDir() { return QUORVEL_GEN_DIR; }

inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A table of the built-in "Config" folder, as the level manager reads it.
inline std::optional<std::string> ReadBuiltTable(const std::string& name) {
    return ReadWholeFile(BuiltConfigDir() / (name + ".csv"));
}

/// One block of a reference build, in block units above the ground's centre.
struct ReferenceBlock {
    std::string block;
    Vec2 at;
    float rotation = 0;
};

struct ReferenceBuild {
    std::string id;
    float height = 0;
    float scale = 1.5f;
    std::vector<ReferenceBlock> blocks;
    friend void PrintTo(const ReferenceBuild& b, std::ostream* os) { *os << b.id; }
};

/// Every reference build (assets/levels/<id>.json), in file-name order.
inline std::vector<ReferenceBuild> ReferenceBuilds() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_LEVEL_SOURCES))
        if (entry.path().extension() == ".json" && entry.path().filename().string()[0] != '_') files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ReferenceBuild> builds;
    for (const auto& f : files) {
        const auto text = ReadWholeFile(f);
        const auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (!doc.is_object()) continue;
        ReferenceBuild b{doc.value("id", ""), doc.value("height", 0.0f), doc.value("scale", 1.5f), {}};
        for (const auto& j : doc.value("blocks", nlohmann::json::array()))
            b.blocks.push_back({j.value("block", ""), {j["at"][0].get<float>(), j["at"][1].get<float>()}, j.value("rotation", 0.0f)});
        builds.push_back(std::move(b));
    }
    return builds;
}

}  // namespace qv::test
