#pragma once
// AttachRendering: gives a scene its render service (and the screenshot recorder when the
// launch flags ask for one).
//
// With a window, it draws through the window's renderer. Headless, it opens SDL's off-screen
// video driver with its OpenGL renderer, drawing into a screen target of the application's
// screen size; without EGL (or with QUORVEL_RENDERER=software in the environment, or
// `forceSoftware`) it falls back to the software renderer on the "dummy" driver.

namespace qv {

class Application;
class GameWindow;
class RenderService;
class Scene;

struct RenderSetupOptions {
    bool forceSoftware = false;
};

/// The scene's render service (an existing one is returned as is). Null, logged, when no
/// renderer can be had or another scene already holds the process's renderer: the game then
/// runs without drawing.
RenderService* AttachRendering(Scene& scene, Application& app, GameWindow* window,
                               RenderSetupOptions options = {});

}  // namespace qv
