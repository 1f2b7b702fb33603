// The --screenshot and --screenshot-every flags through the real headless main loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/MainLoop.h"

namespace qv::test {
namespace {

/// Turns the screen red on frame 1 and blue from frame 3 on.
class Painter : public Component {
public:
    // Must be set before the first frame, since Update uses it without a check. Run fills it in
    // before it starts the loop.
    Camera* camera = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        // The colour is set anew in each frame, and frame 2 is still red. The tests read the
        // colour of a picture as proof of which frame it came from.
        camera->SetBackgroundColor(frame >= 3 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1});
    }
};

class ScreenshotTest : public ::testing::Test {
protected:
    // Takes the options by value, so forcing the window to 64 x 48 leaves the caller's copy alone.
    // Returning the harness keeps the scene alive while the test looks at the files.
    std::unique_ptr<TestHarness> Run(LaunchOptions options) {
        options.windowWidth = 64;
        options.windowHeight = 48;
        auto h = std::make_unique<TestHarness>(options);
        Node* node = h->GetScene().CreateNode("Camera");
        auto* painter = node->AddComponent<Painter>();
        // The painter is added before the camera exists, so its pointer is filled in afterwards.
        painter->camera = node->AddComponent<Camera>();
        EXPECT_EQ(RunMainLoop(h->GetScene(), h->GetApp()), 0);
        return h;
    }
    TempFolders folders;
};

TEST_F(ScreenshotTest, LastFrameIsWrittenAsPng) {
    LaunchOptions options;
    options.frames = 4;
    // The test does not create the "shots" folder, so writing the picture has to.
    options.screenshotFile = folders.DataDir() / "shots" / "last.png";
    auto h = Run(options);
    ASSERT_TRUE(std::filesystem::exists(*options.screenshotFile));
    auto shot = Texture::LoadFile(*options.screenshotFile);
    EXPECT_EQ(shot->Width(), 64);
    EXPECT_EQ(shot->Height(), 48);
    // Frame 4 is blue, while a picture taken at frame 1 or 2 would be red.
    EXPECT_TRUE(NearColor(shot->GetPixel(10, 10), kBlue));
}

TEST_F(ScreenshotTest, ALetterboxedWindowIsWrittenWholeWithItsBars) {
    LaunchOptions options;
    options.letterbox = true;  // 64 x 48: a 27 x 48 canvas from x 18
    options.frames = 4;
    options.screenshotFile = folders.DataDir() / "boxed.png";
    auto h = Run(options);
    auto shot = Texture::LoadFile(*options.screenshotFile);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 64) << "skipped frames are drawn, composed, before the read";
    // The canvas covers x 18 to 44, so x 31 is its middle column.
    EXPECT_TRUE(NearColor(shot->GetPixel(31, 24), kBlue));
    // Texture rows count from the bottom, so y 47 is the top row. The two bar checks use opposite
    // sides: x 2 lies in the left bar and x 61 in the right one.
    EXPECT_TRUE(NearColor(shot->GetPixel(2, 47), {0x7C, 0xC8, 0xF8, 255})) << "the bar's top";
    EXPECT_TRUE(NearColor(shot->GetPixel(61, 0), {0xD9, 0xF2, 0xFF, 255})) << "the bar's bottom";
}

TEST_F(ScreenshotTest, HeadlessWithoutFramesWritesItsOneFrame) {
    LaunchOptions options;
    options.screenshotFile = folders.DataDir() / "one.png";
    auto h = Run(options);
    // Red shows that the picture comes from before frame 3. The pixel is the top right corner, so
    // the picture must reach its full 64 x 48.
    EXPECT_TRUE(NearColor(Texture::LoadFile(*options.screenshotFile)->GetPixel(63, 47), kRed));
}

TEST_F(ScreenshotTest, EveryKthFrameGoesIntoTheFolder) {
    LaunchOptions options;
    options.frames = 5;
    options.screenshotEvery = 2;
    options.screenshotDir = folders.DataDir() / "series";
    auto h = Run(options);
    const auto& dir = *options.screenshotDir;
    // With a step of 2 over five frames, numbers 2 and 4 are due. Frame 2 is red and frame 4 blue,
    // so a file holding a neighbouring frame's picture could be noticed.
    EXPECT_TRUE(NearColor(Texture::LoadFile(dir / "frame_000002.png")->GetPixel(0, 0), kRed));
    EXPECT_TRUE(NearColor(Texture::LoadFile(dir / "frame_000004.png")->GetPixel(0, 0), kBlue));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_000001.png"));
    // The last frame gets no file of its own when its number is not a multiple of the step.
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_000005.png"));
}

}  // namespace
}  // namespace qv::test
