// The --demo-ui scene renders headless: its sprites, buttons, texts and widgets show where they
// were put (540 x 960 screen: half the reference's units).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/render/Renderer.h"
#include "platform/uirender/UiDemo.h"

namespace qv::test {
namespace {

// Compares red, green and blue one by one, each within the tolerance, and leaves alpha out. The
// test draws the demo scene, reads the screen back once and checks colours in that picture through
// this function.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(UiDemoTest, ShowsSpritesAndEveryWidget) {
    LogCapture log;
    LaunchOptions o;
    o.windowWidth = 540;
    o.windowHeight = 960;
    TestHarness h(o);
    // Rendering is switched on before the scene is built; a machine that cannot do it skips the
    // test instead of failing.
    if (!h.EnableRendering()) GTEST_SKIP() << "no headless renderer on this machine";
    BuildUiDemo(h.GetScene());
    h.StepFrames(3);
    const Image shot = Renderer::Current()->ReadPixels({0, 0, 540, 960});
    // Counts y from the top of the picture, unlike the interface's own upward y.
    auto at = [&](int x, int yFromTop) { return shot.AtTop(x, yFromTop); };
    // True if one pixel in the box matches, with x1 and y1 left out. It suits text, where the
    // exact pixels of a glyph are hard to foretell.
    auto anyNear = [&](int x0, int y0, int x1, int y1, Color32 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Near(at(x, y), c, 10)) return true;
        return false;
    };
    const Color32 navy{0x2B, 0x2D, 0x42, 255}, white{255, 255, 255, 255};
    EXPECT_TRUE(anyNear(130, 55, 410, 105, navy)) << "the English title";
    EXPECT_TRUE(anyNear(160, 115, 380, 150, navy)) << "the Chinese subtitle";
    EXPECT_TRUE(Near(at(60, 440), {0xFF, 0x9F, 0x1C, 255}, 6)) << "the orange Play button";
    EXPECT_TRUE(anyNear(80, 455, 140, 490, white)) << "its white label";
    EXPECT_TRUE(Near(at(100, 385), {0xFF, 0xC2, 0x33, 255}, 6)) << "the gold part of the filled bar";
    EXPECT_TRUE(Near(at(440, 385), {0xC4, 0xCC, 0xD6, 255}, 6)) << "the empty part of the bar";
    // A wider tolerance than for the flat colours above.
    EXPECT_TRUE(Near(at(130, 325), {0xFF, 0x9F, 0x1C, 255}, 40)) << "the orange block at the tower's foot";
    EXPECT_EQ(log.Count("no sprite named"), 0);
    EXPECT_EQ(log.Count("font"), 0) << "both fonts found";
}

}  // namespace
}  // namespace qv::test
