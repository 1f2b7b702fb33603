#pragma once
// JsonLinesLog: an append-only log of JSON objects, one per line, bounded on disk. When the file
// would grow past its limit it is rotated to "<file>.1" (replacing the older one) and a new file
// is started, so the log never holds more than about twice the limit.
//
// A kill mid-append can leave a partial last line. The next append starts on a new line, and the
// reader skips every line that is not a whole JSON object, so one cut line never spoils the rest.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

class JsonLinesLog {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1u << 20;

    explicit JsonLinesLog(std::filesystem::path file, std::uintmax_t maxBytes = kDefaultMaxBytes)
        : m_file(std::move(file)), m_maxBytes(maxBytes) {}

    /// Appends one object as a line, rotating first when the file would pass its limit. False
    /// (logged once per run of failures) when it cannot be written; the log is then unchanged.
    bool Append(const nlohmann::json& object);

    /// Every whole object of the rotated file and then the current one, oldest first; lines that
    /// are cut or damaged are skipped.
    std::vector<nlohmann::json> ReadAll() const;

    const std::filesystem::path& File() const { return m_file; }
    std::filesystem::path RotatedFile() const;

private:
    bool Rotate();

    std::filesystem::path m_file;
    std::uintmax_t m_maxBytes;
    bool m_failing = false;
};

}  // namespace qv
