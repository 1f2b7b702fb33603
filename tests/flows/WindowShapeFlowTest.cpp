// The game in windows of other shapes than its portrait canvas, as a player meets it: the canvas
// shown whole in the middle with sky bars beside or above it (soil below it), taps landing where the player
// sees the buttons, a resize at run time fitting it again.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv::test {
namespace {

GameBootOptions WindowOf(int width, int height) {
    GameBootOptions options;
    options.launch.letterbox = true;
    options.launch.windowWidth = width;
    options.launch.windowHeight = height;
    options.beforeBoot = [](const std::filesystem::path&) { SaveReturningPlayer(); };
    return options;
}

const Letterbox& Box() { return Application::Current()->WindowLetterbox(); }

/// Where in the window (pixels, bottom-left origin) the player sees the widget's centre.
Vec2 SeenAt(GameHarness& game, const std::string& panel, const std::string& path) {
    Node* node = game.Find(panel, path);
    auto* rect = node ? node->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {-1, -1};
    return rect->ScreenRect().Center() + Vec2(static_cast<float>(Box().canvasX), static_cast<float>(Box().canvasY));
}

/// A finger taps the window at `at`, the way a player's touch arrives, and the game runs on.
void TapWindow(GameHarness& game, Vec2 at) {
    char line[64];
    std::snprintf(line, sizeof line, "0 tap %.1f %.1f\n", at.x, at.y);
    ASSERT_TRUE(game.Frames().GetInput().LoadScriptText(line, "window tap"));
    game.Frames().StepFrames(15);
}

/// The window as shown, bars included, at a point with a bottom-left origin.
Color32 WindowPixel(const Image& window, Vec2 at) {
    return window.AtTop(static_cast<int>(at.x), window.height - 1 - static_cast<int>(at.y));
}

bool Near(Color32 a, Color32 b) {
    auto off = [](int x, int y) { return x - y > 3 || y - x > 3; };
    return !off(a.r, b.r) && !off(a.g, b.g) && !off(a.b, b.b);
}

constexpr Color32 kSkyTop{0x7C, 0xC8, 0xF8, 255}, kSkyBottom{0xD9, 0xF2, 0xFF, 255};

TEST(WindowShapeFlow, LandscapeWindowShowsThePortraitCanvasAndTapsLandWhereSeen) {
    GameHarness game(WindowOf(1920, 1080));
    ASSERT_TRUE(game.Booted());
    ASSERT_TRUE(game.Frames().EnableRendering());
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    EXPECT_EQ(Application::Current()->ScreenWidth(), 608) << "the game lays out on its portrait canvas";
    EXPECT_EQ(Application::Current()->ScreenHeight(), 1080);

    game.Frames().StepFrames(1);
    const Vec2 levelButton = SeenAt(game, "UIHome", "btn_levelmode/btn");
    Renderer& renderer = *Renderer::Current();
    const Image window = renderer.ReadWindowPixels();
    ASSERT_EQ(window.width, 1920);
    ASSERT_EQ(window.height, 1080);
    const Vec2 onCanvas = levelButton - Vec2(656, 0);
    EXPECT_EQ(WindowPixel(window, levelButton),
              renderer.ReadPixels({static_cast<int>(onCanvas.x), static_cast<int>(onCanvas.y), 1, 1}).AtTop(0, 0))
        << "the window shows the canvas one pixel for one in its middle";
    for (float x : {5.0f, 1914.0f}) {
        EXPECT_TRUE(Near(WindowPixel(window, {x, 1079}), kSkyTop)) << "bars start at the sky's top colour";
        EXPECT_TRUE(Near(WindowPixel(window, {x, 0}), kSkyBottom)) << "and end at its bottom colour";
    }

    TapWindow(game, {100, levelButton.y});
    EXPECT_FALSE(game.Showing("UILevel")) << "a tap on a bar at the button's height reaches nothing";
    TapWindow(game, levelButton);
    ASSERT_TRUE(game.StepUntilShowing("UILevel", 300)) << "the tap lands on the button the player sees";

    // The player drags the window tall and thin: the canvas fits again, the taps follow it.
    Application::Current()->SetWindowSize(600, 1300);
    game.Frames().StepFrames(2);
    EXPECT_EQ(Application::Current()->ScreenWidth(), 600);
    EXPECT_EQ(Application::Current()->ScreenHeight(), 1067);
    const Image tall = renderer.ReadWindowPixels();
    ASSERT_EQ(tall.height, 1300);
    EXPECT_TRUE(Near(WindowPixel(tall, {300, 1299}), kSkyTop)) << "the bar above the canvas";
    EXPECT_TRUE(Near(WindowPixel(tall, {300, 0}), {0xA8, 0x6B, 0x3C, 255})) << "the soil below, under the ground";
    TapWindow(game, SeenAt(game, "UILevel", "Top/btns/btn_home"));
    ASSERT_TRUE(game.StepUntilShowing("UIHome", 300));

    // Back to the portrait shape: no bars, the window is the canvas.
    Application::Current()->SetWindowSize(540, 960);
    game.Frames().StepFrames(2);
    EXPECT_FALSE(Box().Boxed());
    EXPECT_EQ(renderer.ReadWindowPixels().width, 540);
    TapWindow(game, SeenAt(game, "UIHome", "btn_levelmode/btn"));
    EXPECT_TRUE(game.StepUntilShowing("UILevel", 300));
}

}  // namespace
}  // namespace qv::test
