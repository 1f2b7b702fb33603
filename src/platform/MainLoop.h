#pragma once
// MainLoop: runs the frames of a scene until the game quits.
//
// Windowed: opens the GameWindow, measures each frame with SDL's performance counter, presents
// after each frame and keeps to the application's target frame rate. Headless: no window; the
// frames are drawn off-screen (platform/render/RenderSetup.h), audio uses SDL's dummy driver,
// and a virtual clock advances exactly 1/60 s per frame. Both stop when the application is asked
// to quit or after --frames N frames (headless runs without it step one frame), then tell the
// scene's components that the application quits.
//
// Pointer input: the scene's Input service (added when missing) hears the window's events, and
// plays the --script file when one was given.
//
// Each frame is qv::RunFrame (platform/scene/Frame.h): the order of a frame lives only there.

namespace qv {

class Application;
class Scene;

/// Seconds per headless frame.
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

/// Runs `scene` until quit; returns the process exit status (0, or 1 when no window opened).
int RunMainLoop(Scene& scene, Application& app);

}  // namespace qv
