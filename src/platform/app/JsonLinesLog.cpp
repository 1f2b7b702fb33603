/*
 * Stores JSON objects one per line and reads them back. Append opens the file on each call, first
 * renames it to the .1 name when the new line would push it past m_maxBytes, and then writes at
 * the end. One older file is kept, so each rotation replaces the previous one. ReadAll takes the
 * older file before the current one, which gives the objects oldest first.
 */
#include "platform/app/JsonLinesLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

/// Writes all of `text` with as few calls as the system allows (usually one, so a line is
/// never interleaved with another writer's).
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

/// True when the file is empty or ends with a line break.
bool EndsWholeLine(int fd, off_t size) {
    if (size == 0) return true;
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

void ReadLinesInto(const std::filesystem::path& file, std::vector<nlohmann::json>& out) {
    const auto text = ReadWholeFile(file);
    if (!text) return;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that does not parse becomes a discarded value, which is not
        // an object; cut and blank lines are thus skipped.
        auto object = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (object.is_object()) out.push_back(std::move(object));
    }
}

}  // namespace

std::filesystem::path JsonLinesLog::RotatedFile() const {
    auto rotated = m_file;
    rotated += ".1";
    return rotated;
}

bool JsonLinesLog::Rotate() {
    std::error_code ec;
    std::filesystem::rename(m_file, RotatedFile(), ec);
    if (!ec) return true;
    Log::Error("JsonLinesLog: cannot rotate " + m_file.string() + ": " + ec.message());
    return false;
}

bool JsonLinesLog::Append(const nlohmann::json& object) {
    // dump escapes line breaks inside strings, so an object always fills one line. The replace
    // handler substitutes invalid UTF-8, where the default one would throw.
    const std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    auto fail = [&](const std::string& what) {
        if (!m_failing) Log::Error("JsonLinesLog: cannot " + what + " " + m_file.string() + ": " + std::strerror(errno));
        m_failing = true;
        return false;
    };
    // Read access is needed for EndsWholeLine, which looks at the last byte; O_APPEND puts each
    // write at the current end even when another writer has added to the file.
    int fd = ::open(m_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail("look at");
    }
    // An empty file is not rotated, so a line longer than the limit is still written. With
    // m_maxBytes at 100 and 90 bytes in the file, a line of 10 bytes is appended and one of 11
    // rotates first.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) + line.size() > m_maxBytes) {
        ::close(fd);
        if (!Rotate()) return false;
        fd = ::open(m_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return fail("open");
        // st still describes the renamed file; size 0 makes EndsWholeLine accept the new one.
        st.st_size = 0;
    }
    // A line cut by a kill stays a line of its own, skipped by the reader.
    const bool written = WriteAll(fd, EndsWholeLine(fd, st.st_size) ? line : "\n" + line);
    // close may change errno, which `fail` prints.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        errno = writeErrno;
        return fail("append to");
    }
    // Only the first of several failures in a row is logged through `fail`; a success arms the
    // message again.
    m_failing = false;
    return true;
}

std::vector<nlohmann::json> JsonLinesLog::ReadAll() const {
    std::vector<nlohmann::json> objects;
    ReadLinesInto(RotatedFile(), objects);
    ReadLinesInto(m_file, objects);
    return objects;
}

}  // namespace qv
