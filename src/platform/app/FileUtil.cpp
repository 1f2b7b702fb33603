/*
 * Writes files through a temporary sibling that is renamed over the target, and clears up siblings
 * left by processes that are gone. TemporaryNameFor puts the process id and a counter into the
 * name, IsTemporaryName recognises that form, and WriterOf reads the id back so that WriterIsGone
 * can ask the system about it. These functions must agree on the format, so a change to one means
 * a change to the others.
 */
#include "platform/app/FileUtil.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/app/Log.h"

namespace qv {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

constexpr std::string_view kTemporaryMark = ".tmp-";
// Bounds the search in SetFileAside, so a folder full of earlier copies ends in an error and not
// in an endless loop.
constexpr int kMaxAsideNames = 1000;

/// A temporary name beside `path` that no other writer (thread or process) uses at once.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path) {
    // The process id tells processes apart and the counter tells threads apart: the first write of
    // process 4711, to save.json, goes to save.json.tmp-4711-0.
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string() + std::string(kTemporaryMark) + std::to_string(getpid()) +
                "-" + std::to_string(counter.fetch_add(1));
    // The name stays in the target's folder because rename cannot move a file across file systems.
    return path.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The writer's process id of a temporary name (IsTemporaryName already holds).
long WriterOf(std::string_view fileName) {
    // Splits at the last mark, as IsTemporaryName does. For save.json.tmp-4711-0 the rest is
    // "4711-0", and the part before the dash is the id 4711.
    const auto mark = fileName.rfind(kTemporaryMark);
    const auto digits = fileName.substr(mark + kTemporaryMark.size());
    return std::stol(std::string(digits.substr(0, digits.find('-'))));
}

/// A writer counts as alive unless the system says there is no such process.
bool WriterIsGone(long pid) {
    if (pid == getpid()) return false;
    // kill treats zero and negative ids as groups of processes, and the cast below would change a
    // number too large for pid_t, so neither gets that far.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
    // Signal 0 sends nothing and only checks that the process exists. A failure with EPERM means
    // it exists under another user, so ESRCH alone counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool WriteAllAndSync(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupting signal means trying again, not failure.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The data has to be on disk before the caller renames the file, or a crash could leave the
    // final name on incomplete contents.
    return ::fsync(fd) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    const auto temp = TemporaryNameFor(path);
    // O_EXCL makes open fail when the name already exists, so another file is never overwritten
    // here.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("FileUtil.WriteFileAtomically: cannot create " + temp.string() + ": " +
                   ErrnoText());
        return false;
    }
    const bool written = WriteAllAndSync(fd, contents);
    // Kept now because close may change errno. close can itself report a failed write, which is
    // why its result counts as well.
    const std::string writeError = written ? "" : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::Error("FileUtil.WriteFileAtomically: cannot write " + temp.string() + ": " +
                   (written ? ErrnoText() : writeError));
        ::unlink(temp.c_str());
        return false;
    }
    // rename replaces an existing target in one step; up to this point the target has not been
    // touched.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("FileUtil.WriteFileAtomically: cannot rename " + temp.string() + " to " +
                   path.string() + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("FileUtil.ReadWholeFile: cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("FileUtil.ReadWholeFile: cannot read " + path.string());
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt: inserting nothing sets failbit on `text`
    // alone, which is not tested.
    return text.str();
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  std::string_view suffix) {
    namespace fs = std::filesystem;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        fs::path aside = file;
        aside += std::string(suffix) + (n == 1 ? std::string() : "." + std::to_string(n));
        std::error_code ec;
        // Does not follow links, so a dangling link counts as a taken name; treated as free, it
        // would be replaced by the rename.
        const fs::file_type type = fs::symlink_status(aside, ec).type();
        // Tested before ec, because a library may also set ec for a name that simply does not
        // exist.
        if (type == fs::file_type::not_found) {
            fs::rename(file, aside, ec);
            if (!ec) return aside;
            Log::Error("FileUtil.SetFileAside: cannot rename " + file.string() + " to " +
                       aside.string() + ": " + ec.message());
            return std::nullopt;
        }
        if (ec) {
            // The folder cannot be looked into: no other name would fare better.
            Log::Error("FileUtil.SetFileAside: cannot set " + file.string() + " aside: " + ec.message());
            return std::nullopt;
        }
    }
    Log::Error("FileUtil.SetFileAside: every name for setting " + file.string() + " aside is taken");
    return std::nullopt;
}

bool IsTemporaryName(std::string_view fileName) {
    const auto mark = fileName.rfind(kTemporaryMark);
    // A mark at position 0 would leave no target name in front of it.
    if (mark == std::string_view::npos || mark == 0) return false;
    const auto rest = fileName.substr(mark + kTemporaryMark.size());
    const auto dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
           AllDigits(rest.substr(dash + 1));
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    // Trouble with the walk itself goes to ec and ends the loop, while trouble with one entry goes
    // to entryError and the walk carries on.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        // is_regular_file looks through a link at its target, so links need a test of their own.
        // The name test must also come before WriterOf, which relies on the mark being there.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError) || !IsTemporaryName(name))
            continue;
        if (!WriterIsGone(WriterOf(name))) continue;
        if (fs::remove(it->path(), entryError)) {
            Log::Info("FileUtil: removed " + it->path().string() + ", left by an interrupted write");
            ++removed;
        } else {
            Log::Warning("FileUtil: cannot remove " + it->path().string() + ": " + entryError.message());
        }
    }
    if (ec) Log::Warning("FileUtil: cannot look through " + dir.string() + ": " + ec.message());
    return removed;
}

bool EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        Log::Error("FileUtil.EnsureDirectory: cannot create folder " + dir.string() +
                   (ec ? ": " + ec.message() : ": a file is in the way"));
        return false;
    }
    return true;
}

}  // namespace qv
