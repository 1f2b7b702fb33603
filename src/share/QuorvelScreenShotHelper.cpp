/*
 * Saves pictures to the gallery without holding up the main thread. SaveImage checks its input,
 * packs what the work needs into a Job and starts it in the background; SaveInBackground encodes,
 * stages and registers the picture and boils the outcome down to one string. That string is queued
 * back to the main thread, where Report gives it to the subscribers and then to the save's own
 * callback. The handler list is touched on the main thread only, so it has no lock.
 */
#include "share/QuorvelScreenShotHelper.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/hub/Facade.h"
#include "core/hub/Loom.h"
#include "core/hub/Singleton.h"
#include "data/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"
#include "platform/render/Texture.h"
#include "platform/sdk/Gallery.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

/// The gallery is asked at most this often, this far apart, while it answers NOTSAVED.
constexpr int kMaxPolls = 30;
constexpr auto kPollInterval = std::chrono::milliseconds(500);

// Everything one save needs away from the main thread. It is held by shared_ptr, so copying the
// task's lambda copies a pointer and not the pixels.
struct Job {
    Image pixels;
    bool png = false;
    fs::path staged;
    std::string album;
    fs::path picturesFolder;
};

/// Encodes, stages and hands the picture to the gallery; the result to report. Background thread.
std::string SaveInBackground(const Job& job) {
    std::string error;
    const auto bytes = job.png ? EncodePng(job.pixels, &error) : EncodeJpeg(job.pixels, QuorvelScreenShotHelper::kJpegQuality, &error);
    if (!bytes) {
        Log::Error("QuorvelScreenShotHelper.Save: the picture could not be encoded: " + error);
        return QuorvelScreenShotHelper::kDenied;
    }
    // The folder must exist before the write. A failure here reports kDenied like a refusal by the
    // gallery; only the log tells them apart.
    if (!EnsureDirectory(job.staged.parent_path()) || !WriteFileAtomically(job.staged, *bytes)) {
        Log::Error("QuorvelScreenShotHelper.Save: the picture could not be written to " + job.staged.string());
        return QuorvelScreenShotHelper::kDenied;
    }
    Gallery::Registered answer;
    // Any answer but NOTSAVED ends the polling. The pause follows each NOTSAVED, the last one
    // included, so a silent gallery costs 30 * 500 ms = 15 s of waiting plus the calls themselves.
    for (int poll = 1; poll <= kMaxPolls; ++poll) {
        answer = Gallery::AddImageToGallery(job.staged, job.album, job.picturesFolder);
        if (answer.status != Gallery::SaveStatus::NOTSAVED) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    switch (answer.status) {
        case Gallery::SaveStatus::SAVED: {
            // A staged file that cannot be deleted does not turn a successful save into a failure.
            std::error_code ignored;
            fs::remove(job.staged, ignored);  // the gallery has its own copy now
            return answer.picture.string();
        }
        case Gallery::SaveStatus::DENIED:
            Log::Error("QuorvelScreenShotHelper.Save: the gallery refused the picture (" + answer.reason +
                       "); it is kept at " + job.staged.string());
            return QuorvelScreenShotHelper::kDenied;
        // Reached when the last poll still answered NOTSAVED. The staged file is left in place.
        default:
            Log::Error("QuorvelScreenShotHelper.Save: the gallery did not answer; the picture is kept at " +
                       job.staged.string());
            return QuorvelScreenShotHelper::kTimeout;
    }
}

}  // namespace

QuorvelScreenShotHelper& QuorvelScreenShotHelper::Instance() {
    static QuorvelScreenShotHelper instance;
    return instance;
}

// Subscribing here, in the constructor, makes this handler the first in the list, so it runs
// before those added later.
QuorvelScreenShotHelper::QuorvelScreenShotHelper() {
    // The sound manager sits on a floor below and cannot subscribe itself.
    AddOnImageSaved([](const std::string& result) {
        if (auto* sound = Singleton<Facade>::Current().GetManager<SoundManager>()) sound->ImageSaved(result);
    });
}

std::string QuorvelScreenShotHelper::TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below a second is kept; strftime has no field for it.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    char withMillis[40];
    // Padding to three digits keeps the stamp at 17 characters, 14 for date and time and 3 for the
    // milliseconds: 42 ms is written 042.
    std::snprintf(withMillis, sizeof withMillis, "%s%03d", text, static_cast<int>(millis));
    return withMillis;
}

// Input that cannot be saved is reported at once, so the handlers run before this call returns;
// other outcomes arrive later through the queue. Callers must be ready for both.
void QuorvelScreenShotHelper::SaveImage(Image pixels, const std::string& fileName, const std::string& fileType,
                                        const std::string& albumName, SavedHandler done) {
    Log::Info("保存图片到相册 " + fileName);
    const Application* app = Application::Current();
    if (!app || pixels.Empty()) {
        Log::Error("QuorvelScreenShotHelper.Save: nothing to save, or no application to save it for");
        return Report(kDenied, done);
    }
    auto job = std::make_shared<Job>();
    // Any type other than exactly "png" is saved as JPEG with the ending .jpg.
    job->png = fileType == "png";
    // The time in the name keeps pictures of the same name apart.
    const std::string name = fileName + "_" + TimeStamp() + (job->png ? ".png" : ".jpg");
    job->staged = app->PersistentDataPath() / kStagingFolder / name;
    job->album = albumName;
    job->pixels = std::move(pixels);
    // Counted before the work starts and taken off on the main thread just before Report, so a
    // handler that asks Pending no longer sees its own save.
    ++m_pending;
    Loom::Current();  // the queue that brings the result back must exist before the work ends
    Loom::RunAsync([this, job, done] {
        job->picturesFolder = Gallery::PicturesFolder();
        const std::string result = SaveInBackground(*job);
        Loom::QueueOnMainThread([this, result, done] {
            --m_pending;
            Report(result, done);
        });
    });
}

void QuorvelScreenShotHelper::SaveImage(const Texture& texture, const std::string& fileName,
                                        const std::string& fileType, const std::string& albumName, SavedHandler done) {
    SaveImage(texture.Pixels(), fileName, fileType, albumName, std::move(done));
}

void QuorvelScreenShotHelper::Report(const std::string& result, const SavedHandler& done) {
    // A copy: a handler may subscribe or leave while the others run.
    const Handlers handlers = m_imageSaved;
    // Because the list is copied, a handler removed during this round is still called in it, and
    // one added during it waits for the next outcome.
    for (const auto& [id, handler] : handlers) handler(result);
    if (done) done(result);
}

// Each handler gets a fresh number, starting at 1, and numbers of removed handlers are not handed
// out again, so an old id cannot remove a newer handler.
int QuorvelScreenShotHelper::Add(Handlers& handlers, SavedHandler handler) {
    handlers.emplace_back(m_nextId, std::move(handler));
    return m_nextId++;
}

void QuorvelScreenShotHelper::Remove(Handlers& handlers, int id) {
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace qv
