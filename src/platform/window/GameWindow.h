#pragma once
// GameWindow: the desktop window and its SDL_Renderer, as a frame service.
//
// In the frame's first step it polls SDL's events: closing the window or pressing Escape (unless
// a text field is editing) asks the application to quit; focus changes and going to or from the background (minimising on a
// desktop) reach the scene's components as application focus and pause. It also applies the
// application's resolution and keep-awake settings and reports the drawable size back (the
// application fits the game's portrait canvas into it, Letterbox.h). In the render step it
// clears to the sky colour; the main loop presents after the frame.
//
// Owns SDL's video subsystem for as long as it lives; the scene owns the service.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/FrameService.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace qv {

class Application;
class Scene;

class GameWindow : public FrameService {
public:
    /// The background every frame starts from: #7CC8F8.
    static constexpr uint8_t kSkyRed = 0x7C, kSkyGreen = 0xC8, kSkyBlue = 0xF8;
    static constexpr const char* kTitle = "Quorvel";

    /// Opens the window at the application's screen size. Null (logged) when SDL's video or
    /// the window cannot be had.
    static std::unique_ptr<GameWindow> Create(Application& app, Scene& scene);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Called with every SDL event after the window has handled it (input modules listen here).
    using EventListener = std::function<void(const SDL_Event&)>;
    void AddEventListener(EventListener listener) { m_listeners.push_back(std::move(listener)); }

    void PollEvents() override;
    void Render() override;
    /// Shows what was drawn this frame (waits for vsync where the renderer has it).
    void Present();

    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }

private:
    GameWindow(Application& app, Scene& scene) : m_app(app), m_scene(scene) {}
    bool Open();
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void SetPaused(bool paused);
    void ApplySettings();

    Application& m_app;
    Scene& m_scene;
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<EventListener> m_listeners;
    bool m_paused = false;
    int m_keepAwakeApplied = -1;  ///< -1: not applied yet
};

}  // namespace qv
