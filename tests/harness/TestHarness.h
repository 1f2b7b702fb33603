#pragma once
// TestHarness: runs the real frame loop headless on the virtual clock, with a fresh temporary
// persistent folder per test (removed afterwards). It makes a headless Application on those
// folders (English locale, fixed random seed) and a scene, both current while it lives. Tests
// step frames and watch the scene.
//
//   TestHarness h;
//   h.StepFrames(10);
//   ASSERT_TRUE(h.StepUntil([&] { return done; }, 600));
//
// Pointer injection: PointerDown/Move/Up queue one happening for the next frame (positions in
// screen pixels, origin bottom-left; finger 0 is the mouse's index too); Tap, Drag, TypeText,
// PressKey and Wheel queue a whole gesture and step the frames it takes.
//
//   h.Tap(270, 480);                          // down, a frame, up, a frame
//   h.Drag({100, 300}, {400, 300}, 10);       // down, 10 frames of moves, up

#include <filesystem>
#include <functional>

#include "harness/TempFolders.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace qv {
class RenderService;
}

namespace qv::test {

class TestHarness {
public:
    /// Seconds per frame of the virtual clock (the headless game runs at 60 frames a second).
    static constexpr float kFrame = 1.0f / 60.0f;

    /// `options` are the launch flags of the run; the harness forces headless and its folders
    /// (a `dataDir` given there is kept: a test may boot twice on one persistent folder).
    explicit TestHarness(LaunchOptions options = {});
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Scene& GetScene() { return *m_scene; }
    Application& GetApp() { return *m_app; }
    /// The persistent data folder: fresh for this test unless the launch options named one.
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    const std::filesystem::path& CacheDir() const { return m_folders.CacheDir(); }

    /// The scene's pointer service (added on first use).
    Input& GetInput();
    /// Gives the scene the headless renderer (off-screen OpenGL, or the software renderer when
    /// `forceSoftware`) at the --window size of `options`, so frames are drawn and can be read
    /// back. Null when no renderer can be had. Without it frames are not drawn.
    RenderService* EnableRendering(bool forceSoftware = false);

    void StepFrames(int frames, float delta = kFrame);
    /// Steps until `done` holds (checked before each frame); false after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float delta = kFrame);

    // ---- pointer injection --------------------------------------------------------------------
    void PointerDown(Vec2 position, int finger = 0, PointerKind kind = PointerKind::Touch);
    void PointerMove(Vec2 position, int finger = 0, PointerKind kind = PointerKind::Touch);
    void PointerUp(Vec2 position, int finger = 0, PointerKind kind = PointerKind::Touch);
    /// Down at (x, y), one frame, up there, one frame.
    void Tap(float x, float y, int finger = 0);
    void Tap(Vec2 position, int finger = 0) { Tap(position.x, position.y, finger); }
    /// Down at `from` and a frame; `frames` (at least 1) evenly spaced moves ending at `to`, a
    /// frame each; up at `to` and a frame.
    void Drag(Vec2 from, Vec2 to, int frames, int finger = 0);
    /// Typed UTF-8 text, then a frame.
    void TypeText(const std::string& text);
    /// A key press, then a frame.
    void PressKey(Key key);
    /// The mouse moves to `position` and turns the wheel by `notches`, then a frame.
    void Wheel(Vec2 position, Vec2 notches);

private:
    TempFolders m_folders;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<Scene> m_scene;
};

}  // namespace qv::test
