#pragma once
// ScreenshotRecorder: the --screenshot and --screenshot-every flags. At the end of each frame
// it writes the whole screen as PNG: every K-th frame into a folder (frame_000060.png ...), and
// the last frame of the run to a file. The last frame is the one that reaches the --frames
// limit (headless runs without it stop after one) or the one in which the game asked to quit.

#include <filesystem>
#include <optional>

#include "platform/scene/FrameService.h"

namespace qv {

class Application;

class ScreenshotRecorder : public FrameService {
public:
    struct Settings {
        std::optional<std::filesystem::path> lastFrameFile;
        int every = 0;  ///< 0: no series
        std::filesystem::path everyFolder;
        std::optional<int> frameLimit;  ///< the run's last frame, when known
    };

    /// The settings the application's launch options ask for.
    static Settings FromOptions(const Application& app);

    ScreenshotRecorder(Application& app, Settings settings);

    void EndOfFrame() override;

    int FramesSeen() const { return m_frames; }

private:
    bool Write(const std::filesystem::path& path);

    Application& m_app;
    Settings m_settings;
    int m_frames = 0;
    bool m_lastWritten = false;
};

}  // namespace qv
