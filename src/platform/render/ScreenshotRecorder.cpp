/*
 * Counts finished frames and saves some of them as PNG files. The launch options become settings,
 * the constructor prepares the series folder, and each EndOfFrame call then decides whether the
 * frame belongs to the series, is the last one, or both. Either case goes through Write, which
 * logs its own failures.
 */
#include "platform/render/ScreenshotRecorder.h"

#include <string>

#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"
#include "platform/render/Renderer.h"

namespace qv {

ScreenshotRecorder::Settings ScreenshotRecorder::FromOptions(const Application& app) {
    const LaunchOptions& o = app.Options();
    Settings s;
    s.lastFrameFile = o.screenshotFile;
    // Without a folder the interval is ignored, so a positive `every` always comes with a folder
    // from the options.
    s.every = o.screenshotDir ? o.screenshotEvery : 0;
    if (o.screenshotDir) s.everyFolder = *o.screenshotDir;
    s.frameLimit = o.FrameLimit();
    return s;
}

ScreenshotRecorder::ScreenshotRecorder(Application& app, Settings settings)
    : m_app(app), m_settings(std::move(settings)) {
    if (m_settings.every > 0 && !EnsureDirectory(m_settings.everyFolder)) {
        Log::Error("Screenshot: cannot use the folder '" + m_settings.everyFolder.string() +
                   "'; no frame series is written");
        // Zero turns off the series only; the last-frame file is still written.
        m_settings.every = 0;
    }
}

void ScreenshotRecorder::EndOfFrame() {
    ++m_frames;
    // Counting starts at 1, so an interval of 60 first writes at frame 60. The test for zero must
    // come first, or the remainder would divide by zero.
    if (m_settings.every > 0 && m_frames % m_settings.every == 0) {
        std::string number = std::to_string(m_frames);
        // 60 becomes 000060, which keeps names in frame order when sorted. Longer numbers stay
        // whole; without the size test the unsigned subtraction would wrap around.
        if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
        Write(m_settings.everyFolder / ("frame_" + number + ".png"));
    }
    const bool last = (m_settings.frameLimit && m_frames >= *m_settings.frameLimit) || m_app.QuitRequested();
    if (m_settings.lastFrameFile && last && !m_lastWritten) {
        // Set before writing, so a failed write is not retried and later frames cannot replace the
        // file.
        m_lastWritten = true;
        if (Write(*m_settings.lastFrameFile))
            Log::Info("Screenshot: frame " + std::to_string(m_frames) + " written to " +
                      m_settings.lastFrameFile->string());
    }
}

bool ScreenshotRecorder::Write(const std::filesystem::path& path) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Error("Screenshot: nothing is drawn (no renderer); '" + path.string() + "' not written");
        return false;
    }
    if (path.has_parent_path() && !EnsureDirectory(path.parent_path())) return false;
    // What the window shows: the canvas, and the bars around it when it is letterboxed.
    std::string error;
    const auto png = EncodePng(renderer->ReadWindowPixels(), &error);
    if (!png || !WriteFileAtomically(path, *png)) {
        Log::Error("Screenshot: '" + path.string() + "' not written" + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

}  // namespace qv
