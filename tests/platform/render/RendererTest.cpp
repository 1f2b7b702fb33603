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
    LogCapture log;
    TestHarness second;
    EXPECT_EQ(second.EnableRendering(), nullptr);
    EXPECT_EQ(log.Count("another scene holds the renderer"), 1);
    EXPECT_EQ(first.Harness().EnableRendering(), first.GetScene().GetService<RenderService>())
        << "asking again returns the scene's own service";
}

TEST(RendererTest, ScreenTargetFollowsTheApplicationsScreenSize) {
    RenderScene scene(200, 200);
    ASSERT_TRUE(scene.Ready());
    scene.AddCamera(1, Color::FromBytes(255, 0, 0));
    scene.Harness().GetApp().SetScreenSize(300, 120);
    scene.Step();
    EXPECT_EQ(Renderer::Current()->ScreenWidth(), 300);
    EXPECT_EQ(Renderer::Current()->ScreenHeight(), 120);
    EXPECT_TRUE(NearColor(scene.Pixel(299, 119), kRed));
}

TEST(RendererTest, ChangedPixelsShowOnceApplied) {
    RenderScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.AddCamera();
    auto sprite = SolidSprite(40, 40, kRed);
    scene.AddSprite(sprite, {0, 0, 0});
    scene.Step();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) sprite->GetTexture()->SetPixel(x, y, kGreen);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kRed)) << "not applied yet";
    sprite->GetTexture()->Apply();
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kGreen));
}

TEST(RendererTest, TexturesOutliveTheRendererAndServeTheNextOne) {
    auto sprite = SolidSprite(40, 40, kBlue);
    {
        RenderScene scene;
        ASSERT_TRUE(scene.Ready());
        scene.AddCamera();
        scene.AddSprite(sprite, {0, 0, 0});
        scene.Step();
        EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kBlue));
    }
    EXPECT_EQ(Renderer::Current(), nullptr);
    RenderScene again;
    ASSERT_TRUE(again.Ready());
    again.AddCamera();
    again.AddSprite(sprite, {0, 0, 0});
    again.Step();
    EXPECT_TRUE(NearColor(again.Pixel(100, 100), kBlue));
}

TEST(RendererTest, CameraDrawersRunInOrderInsideTheCamerasRectangle) {
    RenderScene scene;
    ASSERT_TRUE(scene.Ready());
    Camera* camera = scene.AddCamera();
    camera->SetRect({0, 0, 0.5f, 1});
    std::vector<int> calls;
    camera->AddDrawer(5, [&](Renderer& r, const Camera&) {
        calls.push_back(5);
        r.FillRect({0, 0, 200, 200}, {1, 1, 1, 1});  // clipped to the left half
    });
    const int early = camera->AddDrawer(1, [&](Renderer&, const Camera&) { calls.push_back(1); });
    scene.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 5}));
    EXPECT_TRUE(NearColor(scene.Pixel(50, 100), kWhite));
    EXPECT_FALSE(NearColor(scene.Pixel(150, 100), kWhite));
    camera->RemoveDrawer(early);
    scene.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 5, 5}));
}

}  // namespace
}  // namespace qv::test
