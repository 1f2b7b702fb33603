#pragma once
// QuorvelScreenShotHelper: saves pictures into the photo gallery's album (platform/sdk/Gallery.h).
//
// A save takes the pixels on the main thread and does everything slow on a background thread:
// encoding (JPEG, or PNG for the type "png"), writing the picture whole into the folder
// "ShareCards" of the persistent folder (temporary name, then rename), and asking the gallery
// to take it, polling while it answers NOTSAVED (at most 30 times, half a second apart). The
// outcome comes back through the main-thread queue (Loom) to the subscribers of the event and
// to the save's own callback: the picture's path in the gallery, or "DENIED" / "TIMEOUT".
// A refused picture is never lost: it stays in "ShareCards" and the log says where and why;
// a picture taken by the gallery is removed from there.
//
//   QuorvelScreenShotHelper::Instance().SaveImage(std::move(card), QuorvelScreenShotHelper::TimeStamp());
//
// Main thread only (except the work it starts itself).

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Image.h"

namespace qv {

class Texture;

class QuorvelScreenShotHelper {
public:
    static constexpr const char* kAlbum = "QuorvelImage";
    static constexpr const char* kStagingFolder = "ShareCards";
    static constexpr const char* kDenied = "DENIED";
    static constexpr const char* kTimeout = "TIMEOUT";
    static constexpr int kJpegQuality = 92;

    /// What a save reports: the gallery picture's path, or kDenied / kTimeout.
    using SavedHandler = std::function<void(const std::string& result)>;

    /// The one saver. On first use it also hands every outcome to the sound manager's
    /// ImageSaved log line.
    static QuorvelScreenShotHelper& Instance();

    /// The local time as "yyyyMMddHHmmssfff", the name callers give their pictures.
    static std::string TimeStamp();

    /// Saves `pixels` as described above; reported through OnImageSaved and `done`.
    void SaveImage(Image pixels, const std::string& fileName, const std::string& fileType = "jpg",
                   const std::string& albumName = kAlbum, SavedHandler done = {});
    void SaveImage(const Texture& texture, const std::string& fileName, const std::string& fileType = "jpg",
                   const std::string& albumName = kAlbum, SavedHandler done = {});
    int AddOnImageSaved(SavedHandler handler) { return Add(m_imageSaved, std::move(handler)); }
    void RemoveOnImageSaved(int id) { Remove(m_imageSaved, id); }

    /// Saves started and not reported yet.
    int Pending() const { return m_pending.load(); }

private:
    using Handlers = std::vector<std::pair<int, SavedHandler>>;

    QuorvelScreenShotHelper();
    int Add(Handlers& handlers, SavedHandler handler);
    static void Remove(Handlers& handlers, int id);
    void Report(const std::string& result, const SavedHandler& done);

    Handlers m_imageSaved;
    int m_nextId = 1;
    std::atomic<int> m_pending{0};
};

}  // namespace qv
