#pragma once
// Application: what the game asks of the running program — its folders, version, the system
// language, the device identifier, the screen, the frame rate, keeping the screen awake, the
// random integer source, preferences, and quitting.
//
// main creates one from the command line and makes it current; game code reaches it through
// Application::Current(). The main loop applies the screen, frame-rate and keep-awake settings
// and reports the screen size back. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/AppPaths.h"
#include "platform/app/Environment.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Letterbox.h"
#include "platform/app/Prefs.h"
#include "platform/app/RandomSource.h"
#include "platform/app/SystemLanguage.h"

namespace qv {

class Application {
public:
    static constexpr int kDefaultTargetFrameRate = 60;
    /// Name of the preferences file inside the persistent data folder.
    static constexpr const char* kPrefsFileName = "prefs.json";

    /// A screen-size request of the game, applied by the main loop at the next frame.
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
    };

    /// Works out the folders (creating the persistent and cache ones), reads the device
    /// identifier and the preferences. Problems are logged; the application still starts.
    explicit Application(LaunchOptions options,
                         const EnvironmentLookup& environment = ProcessEnvironment(),
                         const std::filesystem::path& executableFolder = ExecutableFolder());
    /// Saves the preferences when they changed (the quit-time save).
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The running application; null before one is made current.
    static Application* Current();
    void MakeCurrent();

    const LaunchOptions& Options() const { return m_options; }
    bool IsHeadless() const { return m_options.headless; }

    // ---- folders (absolute) -------------------------------------------------------------------
    const std::filesystem::path& PersistentDataPath() const { return m_paths.persistentData; }
    const std::filesystem::path& TemporaryCachePath() const { return m_paths.temporaryCache; }
    /// Read-only data shipped with the game (asset packages).
    const std::filesystem::path& StreamingAssetsPath() const { return m_paths.streamingAssets; }
    /// Built-in resources (tables, fonts, templates).
    const std::filesystem::path& ResourcesPath() const { return m_paths.resources; }

    // ---- the program and the device -----------------------------------------------------------
    /// The game's version, "major.minor.patch".
    std::string_view Version() const;
    /// "Linux", "Windows", "Android", "iOS" ...
    std::string_view PlatformName() const;
    SystemLanguage Language() const { return m_language; }
    /// Stable across runs on this persistent data folder (see DeviceId.h).
    const std::string& DeviceId() const { return m_deviceId; }

    // ---- screen and frame rate ----------------------------------------------------------------
    /// Size in pixels of the canvas the game lays out and draws on: the part of the window of
    /// the design aspect (Letterbox.h); the whole window when it has that shape.
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    /// The window's drawable area in pixels (--window when headless) and where the canvas sits
    /// in it. Only the platform's window, render and input services look at this.
    const Letterbox& WindowLetterbox() const { return m_letterbox; }
    /// Asks for another window size; the main loop applies it. Sizes below 1 are refused.
    void SetResolution(int width, int height, bool fullScreen);
    /// The pending request, cleared by taking it (the main loop's side).
    std::optional<ResolutionRequest> TakeResolutionRequest();
    /// The window's report of its drawable size: the canvas becomes the part of the design
    /// aspect that fits it. Sizes below 1 are ignored.
    void SetWindowSize(int width, int height);
    /// Sets the canvas to exactly this size, filling a window of the same size (tests that lay
    /// out for a given screen). Sizes below 1 are ignored.
    void SetScreenSize(int width, int height);

    /// Frames per second the windowed loop aims at; 0 or less: as fast as vsync allows.
    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    /// Keeps the screen from dimming and the screensaver from starting while the game runs.
    bool KeepAwake() const { return m_keepAwake; }
    void SetKeepAwake(bool keepAwake) { m_keepAwake = keepAwake; }

    // ---- randomness ---------------------------------------------------------------------------
    /// A uniform integer in [a, b): b is excluded; a >= b gives a. Seeded by --seed.
    int RandomRange(int a, int b) { return m_random.Range(a, b); }
    RandomSource& Random() { return m_random; }

    // ---- preferences and quitting -------------------------------------------------------------
    Prefs& GetPrefs() { return m_prefs; }
    /// Asks the main loop to stop after the current frame.
    void Quit() { m_quitRequested = true; }
    /// The status the process exits with after a normal quit (0 unless something set it).
    void SetExitStatus(int status) { m_exitStatus = status; }
    int ExitStatus() const { return m_exitStatus; }
    bool QuitRequested() const { return m_quitRequested; }

private:
    LaunchOptions m_options;
    int m_exitStatus = 0;
    AppPaths m_paths;
    SystemLanguage m_language;
    std::string m_deviceId;
    Prefs m_prefs;
    RandomSource m_random;
    Letterbox m_letterbox;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::optional<ResolutionRequest> m_resolutionRequest;
    int m_targetFrameRate = kDefaultTargetFrameRate;
    bool m_keepAwake = false;
    bool m_quitRequested = false;
};

}  // namespace qv
