// The art the build ships: every sprite the screens name exists in the built data with its
// agreed size (built-in ones as files, the rest inside the "sprite" package), and the block
// effect "Prefab/ToonMagic" loads cleanly and plays a short burst each time it is shown.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct Expected {
    const char* name;
    int width, height;
    bool builtIn;
};

// The names and sizes the screen templates rely on. The two full-screen backgrounds are written
// at half size and stretched over the screen.
constexpr Expected kSprites[] = {
    {"loading_bg", 540, 960, true}, {"logo", 800, 300, true}, {"bar_back", 760, 64, true},
    {"bar_fill", 760, 64, true}, {"load_block_0", 140, 140, true}, {"load_block_1", 140, 140, true},
    {"load_block_2", 140, 140, true}, {"load_block_3", 140, 140, true}, {"load_text_cn", 420, 110, true},
    {"load_text_en", 420, 110, true}, {"sparkle", 96, 96, true}, {"sparkle_ring", 160, 160, true},
    {"bg_home", 540, 960, false}, {"bg_dialog", 920, 1100, false}, {"bg_tip", 420, 160, false},
    {"btn_mode_level", 640, 240, false}, {"btn_mode_free", 640, 240, false},
    {"btn_mode_challenge", 640, 240, false}, {"lang_level_cn", 520, 140, false},
    {"lang_level_en", 520, 140, false}, {"lang_free_cn", 520, 140, false}, {"lang_free_en", 520, 140, false},
    {"lang_challenge_cn", 520, 140, false}, {"lang_challenge_en", 520, 140, false},
    {"btn_setting", 180, 180, false}, {"btn_map", 180, 180, false}, {"btn_back", 180, 180, false},
    {"btn_close", 180, 180, false}, {"btn_ok", 180, 180, false}, {"gender_Boy", 180, 180, false},
    {"gender_Girl", 180, 180, false}, {"icon_Boy", 400, 400, false}, {"icon_Girl", 400, 400, false},
    {"age_0_2", 300, 420, false}, {"age_3_5", 300, 420, false}, {"age_6", 300, 420, false},
    {"btn_age", 360, 140, false}, {"counter_bg", 300, 110, false}, {"icon_star", 96, 96, false},
    {"icon_build", 96, 96, false}, {"star_full", 150, 150, false}, {"star_empty", 150, 150, false},
    {"btn_start", 420, 160, false}, {"btn_cancel", 420, 160, false}, {"Chinese", 120, 80, false},
    {"English", 120, 80, false}, {"white", 16, 16, false},
};

// The build folder: the game's data/ and the generators' gen/ sit beside the tests folder.
// The build folder: the parent of the built data folder the tests are given.
fs::path BuildFolder() { return fs::path(QUORVEL_BUILT_DATA_DIR).parent_path(); }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Little32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t Little16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

/// Width and height from a PNG's header; {0, 0} when the bytes are not a PNG.
std::pair<int, int> PngSize(const std::vector<uint8_t>& png) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return {0, 0};
    return {int(Big32(&png[16])), int(Big32(&png[20]))};
}

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct ZipMember {
    uint32_t crc = 0, size = 0;
};

/// The members of a zip archive by name, read from its central directory.
std::map<std::string, ZipMember> ZipMembers(const std::vector<uint8_t>& zip) {
    std::map<std::string, ZipMember> members;
    if (zip.size() < 22) return members;
    size_t end = zip.size() - 22;
    while (end > 0 && Little32(&zip[end]) != 0x06054b50u) --end;
    if (Little32(&zip[end]) != 0x06054b50u) return members;
    size_t at = Little32(&zip[end + 16]);
    for (int i = 0, n = Little16(&zip[end + 10]); i < n && at + 46 <= zip.size(); ++i) {
        if (Little32(&zip[at]) != 0x02014b50u) break;
        const size_t nameLength = Little16(&zip[at + 28]);
        if (at + 46 + nameLength > zip.size()) break;
        const std::string name(zip.begin() + long(at + 46), zip.begin() + long(at + 46 + nameLength));
        members[name] = {Little32(&zip[at + 16]), Little32(&zip[at + 24])};
        at += 46 + nameLength + Little16(&zip[at + 30]) + Little16(&zip[at + 32]);
    }
    return members;
}

TEST(ShippedArtTest, EverySpriteIsShippedWithItsSize) {
    const fs::path build = BuildFolder();
    const fs::path sprites = build / "data" / "Resources" / "Sprite";
    const fs::path pak = build / "data" / "StreamingAssets" / "android" / "sprite.pak";
    ASSERT_TRUE(fs::is_directory(sprites)) << sprites << " is missing: build the data (qv_data_files) first";
    const auto members = ZipMembers(ReadBytes(pak));
    ASSERT_FALSE(members.empty()) << pak << " is missing or not a zip archive";

    for (const Expected& e : kSprites) {
        SCOPED_TRACE(e.name);
        const std::string file = std::string(e.name) + ".png";
        std::vector<uint8_t> png;
        if (e.builtIn) {
            png = ReadBytes(sprites / file);
            EXPECT_EQ(members.count(file), 0u) << "built-in sprites must not wait for the package";
        } else {
            // The package member is the generated file itself (same checksum and length).
            png = ReadBytes(build / "gen" / "packages" / "sprite" / file);
            const auto member = members.find(file);
            ASSERT_NE(member, members.end()) << "not in the sprite package";
            EXPECT_EQ(member->second.crc, Crc32(png));
            EXPECT_EQ(member->second.size, png.size());
        }
        EXPECT_EQ(PngSize(png), std::make_pair(e.width, e.height));
    }
}

// The largest distance from the effect's centre that any of its glints reaches, in units.
float Reach(const Node& node, const Vec2 centre) {
    float reach = 0;
    if (node.ActiveInHierarchy() && node.Name() != "ToonMagic" && node.Name() != "Burst") {
        const Vec3 p = node.Position();
        const float half = node.LossyScale().x * (node.Name() == "Ring" ? 1.6f : 0.96f) / 2;
        reach = std::hypot(p.x - centre.x, p.y - centre.y) + half;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) reach = std::max(reach, Reach(*node.GetChild(i), centre));
    return reach;
}

TEST(ShippedArtTest, BlockEffectBurstsBrieflyEachTimeItIsShown) {
    TestHarness h;
    LogCapture log;
    const fs::path file = BuildFolder() / "data" / "Resources" / "Prefab" / "ToonMagic.json";
    auto tpl = LoadTemplateFile(file.string());
    ASSERT_TRUE(tpl) << file;
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;

    // As a block carries it: a child of the block's copy, hidden until the block goes.
    Node* block = h.GetScene().AddRoot(std::make_unique<Node>("Move"));
    block->SetPosition({2, 3, 0});
    Node* fx = h.GetScene().Instantiate(*tpl, block);
    fx->SetActive(false);
    h.StepFrames(5);

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        fx->SetActive(true);
        float widest = 0;
        int framesSeen = 0;
        for (int frame = 0; frame < 50; ++frame) {
            h.StepFrames(1);
            const float reach = Reach(*fx, {2, 3});
            widest = std::max(widest, reach);
            framesSeen += reach > 0;
        }
        // About 1.5 units across, visible for about 0.6 s (36 frames), then nothing is left.
        EXPECT_GT(widest * 2, 1.2f);
        EXPECT_LT(widest * 2, 1.8f);
        EXPECT_GE(framesSeen, 30);
        EXPECT_LE(framesSeen, 38);
        EXPECT_EQ(Reach(*fx, {2, 3}), 0);
        fx->SetActive(false);
        h.StepFrames(2);
    }
}

}  // namespace
}  // namespace qv::test
