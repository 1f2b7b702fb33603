#pragma once
// Helpers for the common-block tests: the catalogue as the tests read it, the templates and
// sprites the block generator drew from it, and building blocks into a headless world.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PlatformComponents.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {

/// The block scale of a 1080 x 1920 screen (m_Scale): world units per template unit. One
/// metre of tower height in free mode is one template unit at this scale.
inline constexpr float kGameScale = 0.96f;

/// Tray slots stand W / 2 apart and blocks there are scaled by m_Scale, so in template units
/// the slots are 4.21875 / 1.5 apart on a tall screen (the narrowest case).
inline constexpr float kSlotSpacing = 4.21875f / 1.5f;

struct CatalogueBlock {
    std::string name;
    std::string kind;
    Vec2 size;
    std::vector<Vec2> outline;
    bool mark = false;
    friend void PrintTo(const CatalogueBlock& b, std::ostream* os) { *os << b.name; }
};

inline std::filesystem::path GenDir() { return QUORVEL_GEN_DIR; }
inline std::filesystem::path TemplatePath(const std::string& name) {
    return GenDir() / "packages" / "blocks" / (name + ".json");
}
inline std::filesystem::path SpritePath(const std::string& sprite) {
    return GenDir() / "packages" / "sprite" / (sprite + ".png");
}

inline const std::vector<CatalogueBlock>& Catalogue() {
    static const std::vector<CatalogueBlock> blocks = [] {
        std::vector<CatalogueBlock> out;
        std::ifstream in(QUORVEL_BLOCK_CATALOGUE);
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("blocks")) return out;
        for (const auto& b : doc["blocks"]) {
            CatalogueBlock c;
            c.name = b.value("name", "");
            c.kind = b.value("kind", "polygon");
            c.mark = b.value("mark", false);
            for (const auto& p : b["outline"]) c.outline.push_back({p[0].get<float>(), p[1].get<float>()});
            c.size = {b["size"][0].get<float>(), b["size"][1].get<float>()};
            out.push_back(c);
        }
        return out;
    }();
    return blocks;
}

inline const CatalogueBlock* FindBlock(const std::string& name) {
    for (const auto& b : Catalogue())
        if (b.name == name) return &b;
    return nullptr;
}

inline std::vector<std::string> BlockNames() {
    std::vector<std::string> names;
    for (const auto& b : Catalogue()) names.push_back(b.name);
    return names;
}

/// The generated template of a block; null when it is missing.
inline std::unique_ptr<Node> LoadBlockTemplate(const std::string& name) {
    RegisterPlatformComponents();
    return LoadTemplateFile(TemplatePath(name).string());
}

}  // namespace qv::test
