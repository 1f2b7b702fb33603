#pragma once
// TestHarness: runs the real frame loop headless on the virtual clock, with a fresh temporary
// persistent folder per test (removed afterwards). Tests step frames and watch the scene.
//
//   TestHarness h;
//   h.StepFrames(10);
//   ASSERT_TRUE(h.StepUntil([&] { return done; }, 600));

#include <filesystem>
#include <functional>

#include "platform/scene/Scene.h"

namespace qv::test {

class TestHarness {
public:
    /// Seconds per frame of the virtual clock (the headless game runs at 60 frames a second).
    static constexpr float kFrame = 1.0f / 60.0f;

    TestHarness();
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Scene& GetScene() { return *m_scene; }
    /// The fresh persistent data folder of this test (also in QUORVEL_DATA_DIR).
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    const std::filesystem::path& CacheDir() const { return m_cacheDir; }

    void StepFrames(int frames, float delta = kFrame);
    /// Steps until `done` holds (checked before each frame); false after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float delta = kFrame);

private:
    std::filesystem::path m_root, m_dataDir, m_cacheDir;
    std::unique_ptr<Scene> m_scene;
};

}  // namespace qv::test
