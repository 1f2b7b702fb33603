#include "platform/MainLoop.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBridge.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSetup.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/uirender/UiRendering.h"
#include "platform/window/GameWindow.h"

namespace qv {

namespace {

bool FrameLimitReached(const std::optional<int>& limit, int frames) {
    return limit && frames >= *limit;
}

/// --quit-when-active: asks the application to quit at the end of the first frame in which a
/// node of that name is active. Added before the screenshot recorder, so that frame is the one
/// written as the last frame.
class QuitWhenActiveWatch : public FrameService {
public:
    QuitWhenActiveWatch(Scene& scene, Application& app, std::string nodeName)
        : m_scene(scene), m_app(app), m_nodeName(std::move(nodeName)) {}

    void EndOfFrame() override {
        ++m_frames;
        if (m_seen || !m_scene.Find(m_nodeName)) return;
        m_seen = true;
        Log::Info("MainLoop: '" + m_nodeName + "' is active after " + std::to_string(m_frames) +
                  " frames; quitting");
        m_app.Quit();
    }
    bool Seen() const { return m_seen; }

private:
    Scene& m_scene;
    Application& m_app;
    std::string m_nodeName;
    int m_frames = 0;
    bool m_seen = false;
};

/// Sleeps what is left of this frame's share of a second at the target frame rate.
void KeepToFrameRate(const Application& app, uint64_t frameStart, uint64_t frequency) {
    const int target = app.TargetFrameRate();
    if (target <= 0) return;
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(frequency);
    const double left = 1.0 / target - elapsed;
    if (left > 0.001) SDL_Delay(static_cast<uint32_t>(left * 1000.0));
}

/// The number of frames run, or nothing when no window could be opened.
std::optional<int> RunWindowed(Scene& scene, Application& app) {
    auto created = GameWindow::Create(app, scene);
    if (!created) return std::nullopt;
    GameWindow* window = scene.AddService(std::move(created), ServiceSlot::Window);
    ConnectInputToWindow(Input::Ensure(scene), *window);
    AttachPlatformRendering(scene, app, window, {});
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!app.QuitRequested() && !FrameLimitReached(app.Options().FrameLimit(), frames)) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float delta = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        RunFrame(scene, delta);
        window->Present();
        ++frames;
        KeepToFrameRate(app, now, frequency);
    }
    return frames;
}

/// SDL never picks the dummy audio driver by itself, and the default fails to open without a
/// sound device: headless runs name it before anything starts audio.
void UseDummyAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

std::optional<int> RunHeadless(Scene& scene, Application& app) {
    UseDummyAudio();
    AttachPlatformRendering(scene, app, nullptr, {});  // without a renderer the game still runs, undrawn
    // Nobody sees a headless frame: draw only those read (screenshots, captures) and the last,
    // unless every frame's drawing is asked for.
    RenderService* rendering = scene.GetService<RenderService>();
    if (rendering && !app.Options().drawEveryFrame) rendering->DrawOnlyWhenRead(true);
    const int limit = app.Options().FrameLimit().value_or(LaunchOptions::kDefaultHeadlessFrames);
    int frames = 0;
    while (!app.QuitRequested() && frames < limit) {
        // No window: a resolution request simply becomes the window size drawn off-screen.
        if (auto request = app.TakeResolutionRequest())
            app.SetWindowSize(request->width, request->height);
        RunFrame(scene, kHeadlessFrameSeconds);
        ++frames;
    }
    if (rendering) rendering->DrawIfSkipped();
    return frames;
}

}  // namespace

int RunMainLoop(Scene& scene, Application& app) {
    if (app.Options().script) Input::Ensure(scene).LoadScriptFile(*app.Options().script);
    QuitWhenActiveWatch* watch = nullptr;
    if (const auto& name = app.Options().quitWhenActive)
        watch = scene.AddService(std::make_unique<QuitWhenActiveWatch>(scene, app, *name),
                                 ServiceSlot::QuitWatch);
    const auto frames = app.IsHeadless() ? RunHeadless(scene, app) : RunWindowed(scene, app);
    if (!frames) return 1;
    scene.BroadcastApplicationQuit();
    Log::Info("MainLoop: quit after " + std::to_string(*frames) + " frames");
    if (watch && !watch->Seen()) {
        // A scripted run that never reached its node must not look like a success.
        Log::Error("MainLoop: no node named '" + *app.Options().quitWhenActive + "' was active in " +
                   std::to_string(*frames) + " frames");
        return 1;
    }
    return app.ExitStatus();
}

}  // namespace qv
