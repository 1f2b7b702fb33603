/*
 * Turns save records into files under the persistent folder and back again. Both ways of saving go
 * through Prepare, which checks the names, makes the folder and encodes the record on the calling
 * thread; Save then writes the bytes itself, while SaveInBackground hands them to one shared
 * writer thread. Save, Load, DeleteSave and DeleteSaveFolder first wait until that writer is idle,
 * so none of them works on a file that a queued write is about to replace. LoadRecordOrSetAside
 * builds on Load and turns a failed read into a renamed file, a warning and an empty result.
 */
#include "data/SaveLoadManager.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "data/nrbf/SaveFormat.h"
#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

/// Save names come from code, but they still may not reach outside the save folder.
void CheckPlainName(const std::string& name, const char* operation) {
    // The length 3 is given because the third character searched for is a null, which would
    // otherwise end the literal after the backslash.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
    if (!plain) {
        throw std::invalid_argument(std::string("SaveLoadManager.") + operation + ": '" + name +
                                    "' is not a plain file or folder name");
    }
}

const fs::path& PersistentFolder() {
    const Application* app = Application::Current();
    if (!app) throw std::logic_error("SaveLoadManager: no application is running");
    return app->PersistentDataPath();
}

/// One thread writing queued saves in order; it starts with the first one and drains the queue
/// before the process ends.
class BackgroundWriter {
public:
    static BackgroundWriter& Get() {
        static BackgroundWriter writer;
        return writer;
    }

    void Queue(fs::path file, std::string bytes) {
        std::lock_guard lock(m_mutex);
        // The queue owns both path and bytes, so the writer thread needs nothing from the caller
        // once this returns.
        m_queue.emplace_back(std::move(file), std::move(bytes));
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        // The writer and the callers of Wait sleep on the same condition variable, so all are
        // woken; waking just one could pick a waiter and leave the writer asleep.
        m_changed.notify_all();
    }

    void Wait() {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: Run takes an entry out before writing it, and m_writing
        // covers that gap.
        m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }

    ~BackgroundWriter() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        // Joining lets Run finish the queue first. The thread is joinable only if something was
        // ever queued.
        if (m_thread.joinable()) m_thread.join();
    }

private:
    BackgroundWriter() = default;

    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // A stop request does not cut the queue short: with two saves pending, the loop writes
            // both and returns on its third pass.
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) return;  // stopping, and nothing is left to write
            auto [file, bytes] = std::move(m_queue.front());
            m_queue.pop_front();
            // Set before the mutex is released, so Wait cannot see an empty queue while this entry
            // is still being written.
            m_writing = true;
            // The disk write runs without the mutex, so Queue does not block the calling thread
            // for its duration.
            lock.unlock();
            if (!WriteFileAtomically(file, bytes)) Log::Error("SaveLoadManager.SaveInBackground: cannot write " + file.string());
            lock.lock();
            m_writing = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<fs::path, std::string>> m_queue;
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_thread;
};

/// The file a save goes to, its folder made, and the record's bytes.
std::pair<fs::path, std::string> Prepare(const SaveRecord& saveObject, const std::string& fileName,
                                         const std::string& folderName) {
    fs::path file = SaveLoadManager::FilePath(fileName, folderName);
    // Done on the calling thread even for background saves, so that this failure is thrown to the
    // caller; a failure on the writer thread can only be logged.
    if (!EnsureDirectory(file.parent_path())) {
        throw SaveDataError("SaveLoadManager.Save: cannot create the folder of " + file.string());
    }
    try {
        // The move takes effect only when the pair is built, after encoding has succeeded, so the
        // handler below can still name the file.
        return {std::move(file), nrbf::EncodeRecord(saveObject)};
    } catch (const nrbf::NrbfError& e) {
        throw SaveDataError("SaveLoadManager.Save: " + file.string() + ": " + e.what());
    }
}

}  // namespace

fs::path SaveLoadManager::FolderPath(const std::string& folderName) {
    CheckPlainName(folderName, "FolderPath");
    return PersistentFolder() / "Temp" / folderName;
}

fs::path SaveLoadManager::FilePath(const std::string& fileName, const std::string& folderName) {
    CheckPlainName(fileName, "FilePath");
    // The ending is added to the text of the name, so a dot in it is kept: "a.b" becomes
    // "a.b.binary". FolderPath checks the folder name in turn.
    return FolderPath(folderName) / (fileName + ".binary");
}

void SaveLoadManager::Save(const SaveRecord& saveObject, const std::string& fileName,
                           const std::string& folderName) {
    WaitForBackgroundSaves();  // an older record queued must not land over this one
    const auto [file, bytes] = Prepare(saveObject, fileName, folderName);
    if (!WriteFileAtomically(file, bytes)) {
        throw SaveDataError("SaveLoadManager.Save: cannot write " + file.string());
    }
}

void SaveLoadManager::SaveInBackground(const SaveRecord& saveObject, const std::string& fileName,
                                       const std::string& folderName) {
    // The record is encoded before this returns, so later changes to saveObject do not reach the
    // file.
    auto [file, bytes] = Prepare(saveObject, fileName, folderName);
    BackgroundWriter::Get().Queue(std::move(file), std::move(bytes));
}

void SaveLoadManager::WaitForBackgroundSaves() { BackgroundWriter::Get().Wait(); }

std::optional<SaveRecord> SaveLoadManager::Load(const std::string& fileName, const std::string& folderName) {
    // Without this, a save queued just before would be missed and the older record, or none,
    // returned.
    WaitForBackgroundSaves();
    const fs::path file = FilePath(fileName, folderName);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, because a missing file may set ec as well, and that is an ordinary empty
    // result, not an error.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) throw SaveDataError("SaveLoadManager.Load: cannot look at " + file.string() + ": " + ec.message());
    if (!fs::is_regular_file(status)) throw SaveDataError("SaveLoadManager.Load: " + file.string() + " is not a file");
    const std::uintmax_t size = fs::file_size(file, ec);
    // Checked before the file is read into memory. The limit is 8 * 1048576 = 8388608 bytes; a
    // file of exactly that size is still read.
    if (ec || size > kMaxFileBytes) {
        throw SaveDataError("SaveLoadManager.Load: " + file.string() + " is too big to be a save (" +
                            std::to_string(size) + " bytes)");
    }
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) throw SaveDataError("SaveLoadManager.Load: cannot read " + file.string());
    try {
        return nrbf::DecodeRecord(*bytes);
    } catch (const nrbf::NrbfError& e) {
        throw SaveDataError("SaveLoadManager.Load: " + file.string() + " is damaged: " + e.what());
    }
}

SaveDataError SaveLoadManager::WrongRecord(const std::string& fileName, const std::string& folderName,
                                           const SaveRecord& found, const SaveRecord& wanted) {
    return SaveDataError("SaveLoadManager.Load: " + FilePath(fileName, folderName).string() +
                         " holds a " + nrbf::RecordClassName(found) + ", not a " +
                         nrbf::RecordClassName(wanted));
}

std::optional<SaveRecord> SaveLoadManager::LoadRecordOrSetAside(const std::string& fileName,
                                                                const std::string& folderName,
                                                                const SaveRecord& wanted) {
    // Outside the try block, so the logic_error for a missing application also reaches the caller
    // instead of being treated as a damaged file.
    const fs::path file = FilePath(fileName, folderName);  // bad names are the caller's error
    try {
        std::optional<SaveRecord> loaded = Load(fileName, folderName);
        // Only the kind of record is compared; the contents of `wanted` play no part. Throwing
        // here sends a mismatch through the same handler as a damaged file.
        if (loaded && loaded->index() != wanted.index()) throw WrongRecord(fileName, folderName, *loaded, wanted);
        return loaded;
    } catch (const std::exception& e) {
        const std::optional<fs::path> aside = SetAside(file);
        Log::Warning(std::string("SaveLoadManager.LoadOrDefault: ") + e.what() + "; the file is " +
                     (aside ? "kept as " + aside->string() : std::string("left in place")) +
                     " and a new " + nrbf::RecordClassName(wanted) + " is used");
        return std::nullopt;
    }
}

std::optional<fs::path> SaveLoadManager::SetAside(const fs::path& file) {
    return SetFileAside(file, ".bad");
}

void SaveLoadManager::DeleteSave(const std::string& fileName, const std::string& folderName) {
    WaitForBackgroundSaves();  // a queued write would bring the file back
    const fs::path file = FilePath(fileName, folderName);
    std::error_code ec;
    fs::remove(file, ec);
    // A file that was not there leaves ec clear, so deleting a missing save logs nothing.
    if (ec) Log::Error("SaveLoadManager.DeleteSave: cannot delete " + file.string() + ": " + ec.message());
}

void SaveLoadManager::DeleteSaveFolder(const std::string& folderName) {
    WaitForBackgroundSaves();
    const fs::path folder = FolderPath(folderName);
    std::error_code ec;
    // symlink_status looks at the entry itself, so a missing folder or a link in its place is not
    // a directory and nothing is deleted.
    if (fs::is_directory(fs::symlink_status(folder, ec))) DeleteDirectory(folder);
}

bool SaveLoadManager::DeleteDirectory(const fs::path& targetDir) {
    bool deletedAll = true;
    std::error_code ec;
    // A link is not listed, so what it points to stays untouched; the remove at the end takes away
    // the link itself.
    if (!fs::is_symlink(fs::symlink_status(targetDir, ec))) {
        fs::directory_iterator it(targetDir, ec);
        // A failed increment sets ec and ends the loop; the check after the loop reports it.
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            const fs::path entry = it->path();
            std::error_code entryError;
            const fs::file_status status = fs::symlink_status(entry, entryError);
            if (fs::is_directory(status)) {
                // With &= the call runs even after an earlier failure, so one stubborn entry does
                // not stop the rest from being deleted.
                deletedAll &= DeleteDirectory(entry);
                continue;
            }
            // Plain again: a read-only file is deleted too. Links are not followed.
            if (!fs::is_symlink(status)) {
                // A failure here is not reported by itself: the remove below overwrites entryError
                // and decides the outcome.
                fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::replace, entryError);
            }
            if (!fs::remove(entry, entryError)) {
                Log::Error("SaveLoadManager.DeleteDirectory: cannot delete " + entry.string() + ": " +
                           entryError.message());
                deletedAll = false;
            }
        }
        if (ec) {
            Log::Error("SaveLoadManager.DeleteDirectory: cannot list " + targetDir.string() + ": " + ec.message());
            deletedAll = false;
        }
    }
    // Tried even when an entry was left behind; the folder is then not empty, so the remove fails
    // and is logged too.
    if (!fs::remove(targetDir, ec)) {
        Log::Error("SaveLoadManager.DeleteDirectory: cannot delete " + targetDir.string() + ": " + ec.message());
        return false;
    }
    return deletedAll;
}

}  // namespace qv
