// Assets made from bytes: sprites from PNG bytes with their settings, clips from WAV bytes,
// templates from JSON text; bad input gives null (or the defaults) and a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "platform/assets/AssetDecoders.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace qv::test {
namespace {

// Raw bytes or JSON text go straight to the decoders, and the tests look at the finished asset or,
// for bad input, at the null result and the log. Good samples are read from the package sources,
// located relative to this source file, so the source tree must be in place when the tests run.
// Sprite settings differ from the other input: bad values still produce usable settings.
const std::filesystem::path kSources = std::filesystem::path(__FILE__).parent_path() / "../../data/packages";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetDecoders, SpriteFromPngBytesTakesItsSettings) {
    // The settings are pivot x, pivot y and pixels per unit. The picture is 8 pixels wide, so at 4
    // pixels per unit the sprite measures 2 units.
    const auto sprite = DecodeSprite(ReadAll(kSources / "panel/Icon.png"), "Icon", {0.0f, 1.0f, 4.0f});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "Icon");
    EXPECT_EQ(sprite->Rect(), (RectF{0, 0, 8, 4}));
    EXPECT_FLOAT_EQ(sprite->Pivot().x, 0.0f);
    EXPECT_FLOAT_EQ(sprite->Pivot().y, 1.0f);
    EXPECT_FLOAT_EQ(sprite->Size().x, 2.0f);
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
}

TEST(AssetDecoders, BadBytesGiveNothingAndALogLine) {
    LogCapture log;
    const std::vector<uint8_t> garbage(64, 0x11);
    EXPECT_FALSE(DecodeSprite(garbage, "Broken"));
    EXPECT_FALSE(DecodeAudioClip(garbage, "Broken"));
    EXPECT_FALSE(DecodeTemplate("{not json", "Broken"));
    // At least one line per asset; a decoder may log more than one that carries the name.
    EXPECT_GE(log.Count("Broken"), 3);
}

TEST(AssetDecoders, ClipAndTemplateFromBytes) {
    const auto clip = DecodeAudioClip(ReadAll(kSources / "music/Click.wav"), "Click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Click");
    EXPECT_NEAR(clip->Length(), 0.1f, 0.01f);

    const auto node = DecodeTemplate(R"({"name": "Panel", "children": [{"name": "Title"}]})", "Panel");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Name(), "Panel");
    // A decoded template stands alone and belongs to no scene yet.
    EXPECT_EQ(node->GetScene(), nullptr);
    ASSERT_EQ(node->ChildCount(), 1u);
    EXPECT_EQ(node->GetChild(0)->Name(), "Title");
}

struct SettingsCase {
    const char* json;
    SpriteSettings expected;
    int warnings;
};

TEST(AssetDecoders, SpriteSettingsFallBackToDefaultsOnBadValues) {
    // Warnings are counted per fault. The third row has a pivot with one number and a zero scale,
    // so 2; the fourth has a word as pivot, a negative scale and an unknown key, so 3. Text that
    // is no JSON object fails as a whole and warns once.
    const SettingsCase cases[] = {
        {R"({"pivot": [0.25, 0.75], "pixelsPerUnit": 50})", {0.25f, 0.75f, 50.0f}, 0},
        {R"({})", {}, 0},
        {R"({"pivot": [1], "pixelsPerUnit": 0})", {}, 2},
        {R"({"pivot": "middle", "pixelsPerUnit": -3, "scale": 2})", {}, 3},
        {R"([1, 2])", {}, 1},
        {R"(not json)", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each row keeps one row's warnings out of the next count.
        LogCapture log;
        const SpriteSettings s = ParseSpriteSettings(c.json, "Icon");
        EXPECT_FLOAT_EQ(s.pivotX, c.expected.pivotX);
        EXPECT_FLOAT_EQ(s.pivotY, c.expected.pivotY);
        EXPECT_FLOAT_EQ(s.pixelsPerUnit, c.expected.pixelsPerUnit);
        EXPECT_EQ(log.CountOfType(LogType::Warning), c.warnings);
    }
}

}  // namespace
}  // namespace qv::test
