/*
 * Finds the user's pictures folder and copies pictures into its albums. AddImageToGallery reads
 * the whole source into memory, lets WriteNewFile put it under a temporary name, then offers
 * MoveWithoutReplacing one numbered name after another until one is free. The helpers report
 * failure as false, with the cause in `reason` or errno. The only state shared between calls is
 * the atomic counter behind the temporary names.
 */
#include "platform/sdk/Gallery.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/app/FileUtil.h"

namespace qv::Gallery {

namespace fs = std::filesystem;

namespace {

/// Names never repeat within the process, whichever thread asks.
std::atomic<unsigned> s_temporaryCounter{0};

std::string Errno() { return std::strerror(errno); }

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

/// What `xdg-user-dir PICTURES` says; empty when the tool is missing or says nothing.
std::string AskXdgUserDir() {
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen("xdg-user-dir PICTURES 2>/dev/null", "r"), &pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) out += buffer.data();
    // The tool ends its answer with a newline, which would otherwise become part of the folder's
    // name.
    return Trimmed(out);
}

/// Writes `bytes` to a new file `path` (never an existing one) and flushes it to disk.
bool WriteNewFile(const fs::path& path, const std::string& bytes, std::string& reason) {
    // O_EXCL makes the open fail when the name exists, even as a symbolic link; O_CLOEXEC keeps
    // the descriptor out of programs this process starts meanwhile, such as the shell behind
    // popen.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + path.string() + ": " + Errno();
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        // One call may take fewer bytes than asked: if 4096 of 10000 go out, the next round offers
        // the remaining 5904.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = "cannot write " + path.string() + ": " + Errno();
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        reason = "cannot finish " + path.string() + ": " + Errno();
        return false;
    }
    return true;
}

/// Moves `from` to `to` only when nothing is at `to`; false with errno EEXIST when taken.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean the flag is not supported; any other, EEXIST among them, goes back to
    // the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that kind of rename: a hard link refuses a taken name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

fs::path PicturesFolder(const EnvironmentLookup& environment) {
    // A relative path is passed over, since its meaning would change with the working directory.
    if (auto chosen = environment("QUORVEL_PICTURES_DIR"); chosen && fs::path(*chosen).is_absolute()) return *chosen;
    const auto home = environment("HOME");
    // xdg-user-dir answers the home folder itself when no pictures folder is configured.
    if (const std::string xdg = AskXdgUserDir();
        !xdg.empty() && fs::path(xdg).is_absolute() && (!home || fs::path(xdg) != fs::path(*home)))
        return xdg;
    if (home && fs::path(*home).is_absolute()) return fs::path(*home) / "Pictures";
    return {};
}

Registered AddImageToGallery(const fs::path& file, const std::string& album, const fs::path& picturesFolder) {
    Registered result;
    // Stays DENIED until a move succeeds, so each early return has only to give its reason.
    result.status = SaveStatus::DENIED;
    if (picturesFolder.empty()) {
        result.reason = "there is no pictures folder (no HOME)";
        return result;
    }
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        result.reason = "cannot read " + file.string();
        return result;
    }
    const fs::path folder = picturesFolder / album;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        result.reason = "cannot make the album folder " + folder.string() + ": " + (error ? error.message() : "not a folder");
        return result;
    }
    // Placed in the album folder itself because neither a rename nor a hard link can cross file
    // systems. The process id keeps processes apart and the counter threads, as in
    // "name.jpg.tmp-4321-0".
    const fs::path temporary = folder / (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(s_temporaryCounter.fetch_add(1)));
    if (!WriteNewFile(temporary, *bytes, result.reason)) {
        ::unlink(temporary.c_str());
        return result;
    }
    const std::string stem = file.stem().string(), extension = file.extension().string();
    // The first round tries the plain name, the last one "name-999.jpg". Trying the move itself,
    // with no separate look beforehand, leaves no gap in which another thread could take the name.
    for (int n = 1; n < 1000; ++n) {
        const fs::path target = folder / (stem + (n > 1 ? "-" + std::to_string(n) : "") + extension);
        if (MoveWithoutReplacing(temporary, target)) {
            result.status = SaveStatus::SAVED;
            result.picture = target;
            return result;
        }
        if (errno != EEXIST) {
            result.reason = "cannot name " + target.string() + ": " + Errno();
            break;
        }
    }
    // Still empty only when the loop ran out of numbers; another error has already set it.
    if (result.reason.empty()) result.reason = "every name for " + stem + " is taken";
    ::unlink(temporary.c_str());
    return result;
}

}  // namespace qv::Gallery
