#pragma once
// TestHarness: runs the real frame loop headless on the virtual clock, with a fresh temporary
// persistent folder per test (removed afterwards). It makes a headless Application on those
// folders (English locale, fixed random seed) and a scene, both current while it lives. Tests
// step frames and watch the scene.
//
//   TestHarness h;
//   h.StepFrames(10);
//   ASSERT_TRUE(h.StepUntil([&] { return done; }, 600));

#include <filesystem>
#include <functional>

#include "harness/TempFolders.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"

namespace qv {
class RenderService;
}

namespace qv::test {

class TestHarness {
public:
    /// Seconds per frame of the virtual clock (the headless game runs at 60 frames a second).
    static constexpr float kFrame = 1.0f / 60.0f;

    /// `options` are the launch flags of the run; the harness forces headless and its folders.
    explicit TestHarness(LaunchOptions options = {});
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Scene& GetScene() { return *m_scene; }
    Application& GetApp() { return *m_app; }
    /// The fresh persistent data folder of this test.
    const std::filesystem::path& DataDir() const { return m_folders.DataDir(); }
    const std::filesystem::path& CacheDir() const { return m_folders.CacheDir(); }

    /// Gives the scene the headless renderer (off-screen OpenGL, or the software renderer when
    /// `forceSoftware`) at the --window size of `options`, so frames are drawn and can be read
    /// back. Null when no renderer can be had. Without it frames are not drawn.
    RenderService* EnableRendering(bool forceSoftware = false);

    void StepFrames(int frames, float delta = kFrame);
    /// Steps until `done` holds (checked before each frame); false after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float delta = kFrame);

private:
    TempFolders m_folders;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<Scene> m_scene;
};

}  // namespace qv::test
