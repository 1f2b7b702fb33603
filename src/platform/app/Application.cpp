/*
 * Gathers the program's state at construction: folders first, then what is stored in them, then
 * the screen size. Requests from the game wait in members for the main loop, such as a resize held
 * until TakeResolutionRequest, and the window's size comes back through SetWindowSize.
 * Constructing an object does not make it current; MakeCurrent does.
 */
#include "platform/app/Application.h"

#include <SDL.h>

#include "platform/app/BuildInfo.h"
#include "platform/app/DeviceId.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

Application* g_current = nullptr;

/// Makes the folders before anything reads or writes there, and clears what writes cut short
/// by a kill left behind; returns the paths unchanged.
const AppPaths& PrepareFolders(const AppPaths& paths) {
    EnsureDirectory(paths.persistentData);
    EnsureDirectory(paths.temporaryCache);
    RemoveStaleTemporaryFiles(paths.persistentData);
    return paths;
}

}  // namespace

// Members are initialised in the header's order, whatever the order here. m_options must stay
// ahead of m_paths and m_random, and m_paths ahead of m_deviceId and m_prefs, as each reads the
// earlier one.
Application::Application(LaunchOptions options, const EnvironmentLookup& environment,
                         const std::filesystem::path& executableFolder)
    : m_options(std::move(options)),
      m_paths(PrepareFolders(ResolveAppPaths(m_options, environment, executableFolder))),
      m_language(DetectSystemLanguage(environment)),
      m_deviceId(LoadOrCreateDeviceId(m_paths.persistentData)),
      m_prefs(m_paths.persistentData / kPrefsFileName),
      m_random(m_options.seed ? *m_options.seed : RandomSource::FreshSeed()) {
    SetWindowSize(m_options.windowWidth, m_options.windowHeight);
    Log::Info("Application: Quorvel " + std::string(Version()) + " on " +
              std::string(PlatformName()) + ", language " + SystemLanguageName(m_language) +
              ", data in " + m_paths.persistentData.string() + ", random seed " +
              std::to_string(m_random.Seed()));
}

Application::~Application() {
    m_prefs.Save();
    // Another application may have been made current since; its pointer is left alone.
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

void Application::MakeCurrent() { g_current = this; }

std::string_view Application::Version() const { return build::kVersion; }

std::string_view Application::PlatformName() const { return SDL_GetPlatform(); }

void Application::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Application.SetResolution: refused " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    // A second request before the first is taken replaces it, so the latest one counts.
    m_resolutionRequest = ResolutionRequest{width, height, fullScreen};
}

std::optional<Application::ResolutionRequest> Application::TakeResolutionRequest() {
    auto request = m_resolutionRequest;
    m_resolutionRequest.reset();
    return request;
}

void Application::SetWindowSize(int width, int height) {
    if (width < 1 || height < 1) return;
    // With letterboxing off the canvas is the whole window, whatever its shape.
    m_letterbox = m_options.letterbox ? Letterbox::Fit(width, height) : Letterbox::Whole(width, height);
    m_screenWidth = m_letterbox.canvasWidth;
    m_screenHeight = m_letterbox.canvasHeight;
}

void Application::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;
    // Leaves the letterbox option aside, so the canvas is exactly the size asked for.
    m_letterbox = Letterbox::Whole(width, height);
    m_screenWidth = width;
    m_screenHeight = height;
}

}  // namespace qv
