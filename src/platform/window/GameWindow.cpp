/*
 * Runs the desktop window: it opens SDL's video, window and renderer, turns SDL events into calls
 * on the application and the scene, and clears and presents the picture. Create returns a window
 * only if Open got through every step. After that PollEvents empties the event queue and then
 * exchanges settings with the application, Render clears, and Present shows the result once
 * everything else is drawn.
 */
#include "platform/window/GameWindow.h"

#include <SDL.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/Scene.h"

namespace qv {

std::unique_ptr<GameWindow> GameWindow::Create(Application& app, Scene& scene) {
    std::unique_ptr<GameWindow> window(new GameWindow(app, scene));
    // When Open fails partway, the unique_ptr destroys the object here and the destructor releases
    // just what had been obtained.
    if (!window->Open()) return nullptr;
    return window;
}

bool GameWindow::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("GameWindow.Open: no video: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL accepted the start, so the destructor's quit pairs with a start that
    // succeeded.
    m_videoStarted = true;
    m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_app.WindowLetterbox().windowWidth,
                                m_app.WindowLetterbox().windowHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::Error(std::string("GameWindow.Open: no window: ") + SDL_GetError());
        return false;
    }
    // Three attempts, best first: accelerated with vsync, software with vsync, then plain
    // software. Only the failure of the last one is an error.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) {
        Log::Warning(std::string("GameWindow.Open: no accelerated renderer (") + SDL_GetError() +
                     "); drawing in software");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        Log::Error(std::string("GameWindow.Open: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    Log::Info(std::string("GameWindow.Open: ") + SDL_GetCurrentVideoDriver() + " video, " +
              (info.name ? info.name : "unknown") + " renderer");
    // Gives the application the real pixel size before the first frame.
    ApplySettings();
    return true;
}

GameWindow::~GameWindow() {
    // In reverse order of creation: the renderer depends on the window, and both on the video
    // subsystem.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        // A listener must not add another listener from inside this call, since a growing vector
        // would invalidate the loop.
        for (auto& listener : m_listeners) listener(event);
    }
    // After the queue is empty, so a resize or a request made during these events counts in the
    // same frame.
    ApplySettings();
}

void GameWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_app.Quit();
            break;
        case SDL_KEYDOWN:
            // While a text field edits, Escape belongs to it (it gives the old text back).
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat && !SDL_IsTextInputActive())
                m_app.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        default:
            break;
    }
}

void GameWindow::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_app.Quit();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_scene.BroadcastApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_scene.BroadcastApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this ends the pause as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(false);
            break;
        default:
            break;
    }
}

void GameWindow::SetPaused(bool paused) {
    // Minimising sends both the window and the background events on some systems: report once.
    if (paused == m_paused) return;
    m_paused = paused;
    m_scene.BroadcastApplicationPause(paused);
}

void GameWindow::ApplySettings() {
    // Taking the request consumes it, so the window is changed once per request and the user can
    // resize it freely afterwards.
    if (auto request = m_app.TakeResolutionRequest()) {
        // This mode keeps the desktop's resolution, so the requested width and height matter only
        // for a window. Full screen is left before the size is set.
        SDL_SetWindowFullscreen(m_window, request->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!request->fullScreen) SDL_SetWindowSize(m_window, request->width, request->height);
    }
    const int keepAwake = m_app.KeepAwake() ? 1 : 0;
    // The starting -1 equals neither 0 nor 1, so the first call always tells SDL; later ones do so
    // only on a change.
    if (keepAwake != m_keepAwakeApplied) {
        if (keepAwake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        m_keepAwakeApplied = keepAwake;
    }
    // The window's own pixels: the renderer's output size is the canvas texture's while that is
    // the target.
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(m_window, &width, &height);
    // On a high-density display this is larger than the window's nominal size: 540 units at a
    // scale of 2 report 1080 pixels.
    m_app.SetWindowSize(width, height);
}

void GameWindow::Render() {
    // SDL clears with the current draw colour, so it is set again each frame in case other drawing
    // changed it.
    SDL_SetRenderDrawColor(m_renderer, kSkyRed, kSkyGreen, kSkyBlue, 0xFF);
    SDL_RenderClear(m_renderer);
}

void GameWindow::Present() { SDL_RenderPresent(m_renderer); }

}  // namespace qv
