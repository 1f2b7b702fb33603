// The renderer's life in a process: one at a time, following the screen size, re-uploading
// changed textures only when applied, textures outliving it.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSetup.h"

namespace qv::test {
namespace {

TEST(RendererTest, OneRendererPerProcess) {
    RenderScene first;
    ASSERT_TRUE(first.Ready());
    // Capturing starts after the first scene is up, so the count below covers only the refused
    // second request.
    LogCapture log;
    TestHarness second;
    // The scene holding the renderer must still be alive here. The second harness gets null and
    // one log line, while the holder can ask again and gets the service it already has.
    EXPECT_EQ(second.EnableRendering(), nullptr);
    EXPECT_EQ(log.Count("another scene holds the renderer"), 1);
    EXPECT_EQ(first.Harness().EnableRendering(), first.GetScene().GetService<RenderService>())
        << "asking again returns the scene's own service";
}

TEST(RendererTest, ScreenTargetFollowsTheApplicationsScreenSize) {
    RenderScene scene(200, 200);
    ASSERT_TRUE(scene.Ready());
    scene.AddCamera(1, Color::FromBytes(255, 0, 0));
    // The size changes after the scene was built at 200 x 200, and one step must be enough for the
    // renderer to take it over.
    scene.Harness().GetApp().SetScreenSize(300, 120);
    scene.Step();
    EXPECT_EQ(Renderer::Current()->ScreenWidth(), 300);
    EXPECT_EQ(Renderer::Current()->ScreenHeight(), 120);
    // This is the last pixel of a 300 x 120 screen. Its x of 299 lies beyond the old width of 200,
    // so a target that kept its first size could not show red here.
    EXPECT_TRUE(NearColor(scene.Pixel(299, 119), kRed));
}

/// Pixels of the colour in the row (or column) of a window picture through (x, y), top origin.
int RunOf(const Image& image, Color32 color, int x, int y, bool across) {
    // Every match on the whole line is counted, gaps or not, so the result is the length of a run
    // only if the colour appears in one piece. Going across, x is unused; going down, y is unused,
    // and callers pass 0 for it.
    int count = 0;
    for (int i = 0; i < (across ? image.width : image.height); ++i)
        count += NearColor(across ? image.AtTop(i, y) : image.AtTop(x, i), color) ? 1 : 0;
    return count;
}

TEST(RendererTest, LetterboxedCanvasShowsWholeBetweenSkyBarsAndRefitsOnResize) {
    // Both ways of drawing must pass the same pixel checks. The trace names the one that failed,
    // and a failed ASSERT ends the test without trying the other.
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "opengl");
        RenderScene scene(400, 200, software, true);
        ASSERT_TRUE(scene.Ready());
        scene.AddCamera(1, Color::FromBytes(255, 0, 0));
        scene.AddSprite(SolidSprite(40, 40, kGreen), {0, 0, 0});
        scene.Step();
        // The reference is kept through both window changes below, so the same renderer has to
        // live through them.
        Renderer& renderer = *Renderer::Current();
        // A height of 200 gives 200 * 9 / 16 = 112.5, which is expected as 113 whole pixels.
        EXPECT_EQ(renderer.ScreenWidth(), 113) << "the screen is the 9:16 canvas";
        EXPECT_EQ(renderer.ScreenHeight(), 200);
        EXPECT_TRUE(NearColor(scene.Pixel(56, 100), kGreen)) << "reads of the screen read the canvas";

        Image window = renderer.ReadWindowPixels();
        ASSERT_EQ(window.width, 400);
        ASSERT_EQ(window.height, 200);
        const Color32 top{0x7C, 0xC8, 0xF8, 255}, bottom{0xD9, 0xF2, 0xFF, 255};
        // The canvas takes columns 143 to 255 (143 + 113 - 1), so 142 and 256 are the bar pixels
        // touching it, and 0 and 399 are the window's outer edges.
        for (int x : {0, 142, 256, 399}) {
            EXPECT_TRUE(NearColor(window.AtTop(x, 0), top)) << x;
            EXPECT_TRUE(NearColor(window.AtTop(x, 199), bottom)) << x;
        }
        EXPECT_TRUE(NearColor(window.AtTop(143, 0), kRed)) << "the canvas starts at x 143";
        EXPECT_TRUE(NearColor(window.AtTop(255, 199), kRed)) << "and ends at x 255";
        EXPECT_EQ(RunOf(window, kGreen, 0, 100, true), 40) << "the square is drawn one pixel for one";
        // Column 199 is the middle of the canvas in window coordinates: 143 + 56.
        EXPECT_EQ(RunOf(window, kGreen, 199, 0, false), 40);

        scene.Harness().GetApp().SetWindowSize(200, 400);  // the window is dragged tall
        scene.Step();
        window = renderer.ReadWindowPixels();
        ASSERT_EQ(window.height, 400);
        // Now the width limits the canvas: 200 * 16 / 9 = 355.6, expected as 356. The remaining 44
        // rows split into bars of 22, so the canvas starts at y 22.
        EXPECT_EQ(renderer.ScreenHeight(), 356);
        EXPECT_TRUE(NearColor(window.AtTop(100, 0), top)) << "the bar above the canvas";
        EXPECT_TRUE(NearColor(window.AtTop(100, 399), {0xA8, 0x6B, 0x3C, 255})) << "the soil below it";
        EXPECT_TRUE(NearColor(window.AtTop(0, 22), kRed)) << "the canvas from y 22 down";
        // The square should grow with the canvas height, to about 40 * 356 / 200 = 71 pixels. Its
        // edges may round differently in the two directions, hence the tolerance of one below.
        const int across = RunOf(window, kGreen, 0, 200, true), down = RunOf(window, kGreen, 100, 0, false);
        EXPECT_GT(across, 40) << "the camera shows the same height of the world, larger";
        EXPECT_NEAR(across, down, 1) << "a square stays square";

        // 225 / 400 is exactly 9 / 16, so the canvas fills the window and its corner pixel already
        // shows the camera's background.
        scene.Harness().GetApp().SetWindowSize(225, 400);  // the portrait shape: no bars
        scene.Step();
        EXPECT_EQ(renderer.ReadWindowPixels().width, 225);
        EXPECT_TRUE(NearColor(scene.Pixel(0, 0), kRed));
    }
}

TEST(RendererTest, ChangedPixelsShowOnceApplied) {
    RenderScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.AddCamera();
    auto sprite = SolidSprite(40, 40, kRed);
    scene.AddSprite(sprite, {0, 0, 0});
    // This first step draws the red picture, so the renderer already holds a copy when the pixels
    // change below.
    scene.Step();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) sprite->GetTexture()->SetPixel(x, y, kGreen);
    // A frame is drawn between the change and Apply on purpose: without it, the test could not
    // tell an upload caused by SetPixel from one caused by Apply.
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kRed)) << "not applied yet";
    sprite->GetTexture()->Apply();
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kGreen));
}

TEST(RendererTest, TexturesOutliveTheRendererAndServeTheNextOne) {
    // The sprite is created outside the inner scope, so this pointer keeps it and its texture
    // alive when the first scene goes.
    auto sprite = SolidSprite(40, 40, kBlue);
    {
        RenderScene scene;
        ASSERT_TRUE(scene.Ready());
        scene.AddCamera();
        scene.AddSprite(sprite, {0, 0, 0});
        scene.Step();
        EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kBlue));
    }
    // The end of the scope has destroyed the scene, and the renderer must go with it, or the next
    // scene could not get one.
    EXPECT_EQ(Renderer::Current(), nullptr);
    RenderScene again;
    ASSERT_TRUE(again.Ready());
    again.AddCamera();
    again.AddSprite(sprite, {0, 0, 0});
    // The test neither changes the texture nor calls Apply for the second renderer, which
    // therefore has to fetch the pixels by itself.
    again.Step();
    EXPECT_TRUE(NearColor(again.Pixel(100, 100), kBlue));
}

TEST(RendererTest, CameraDrawersRunInOrderInsideTheCamerasRectangle) {
    RenderScene scene;
    ASSERT_TRUE(scene.Ready());
    Camera* camera = scene.AddCamera();
    // The rectangle is given in fractions of the screen: the full height, but only the left half
    // of the width.
    camera->SetRect({0, 0, 0.5f, 1});
    std::vector<int> calls;
    // The drawer numbered 5 is added before the one numbered 1, so the expected order {1, 5} can
    // come only from the numbers, not from the order of adding.
    camera->AddDrawer(5, [&](Renderer& r, const Camera&) {
        calls.push_back(5);
        r.FillRect({0, 0, 200, 200}, {1, 1, 1, 1});  // clipped to the left half
    });
    // AddDrawer returns the handle that RemoveDrawer needs later.
    const int early = camera->AddDrawer(1, [&](Renderer&, const Camera&) { calls.push_back(1); });
    scene.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 5}));
    EXPECT_TRUE(NearColor(scene.Pixel(50, 100), kWhite));
    // The drawer fills a 200 pixel wide area, so x 150 would be white too if the camera's
    // rectangle did not clip it.
    EXPECT_FALSE(NearColor(scene.Pixel(150, 100), kWhite));
    camera->RemoveDrawer(early);
    scene.Step();
    // The list is not cleared between frames: the first adds 1 and 5, the second only 5, because
    // drawer 1 is gone.
    EXPECT_EQ(calls, (std::vector<int>{1, 5, 5}));
}

}  // namespace
}  // namespace qv::test
