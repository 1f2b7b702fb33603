#include "platform/app/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/app/Log.h"

namespace qv {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

/// A temporary name beside `path` that no other writer (thread or process) uses at once.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

bool WriteAllAndSync(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    const auto temp = TemporaryNameFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("FileUtil.WriteFileAtomically: cannot create " + temp.string() + ": " +
                   ErrnoText());
        return false;
    }
    const bool written = WriteAllAndSync(fd, contents);
    const std::string writeError = written ? "" : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::Error("FileUtil.WriteFileAtomically: cannot write " + temp.string() + ": " +
                   (written ? ErrnoText() : writeError));
        ::unlink(temp.c_str());
        return false;
    }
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
    return text.str();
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
