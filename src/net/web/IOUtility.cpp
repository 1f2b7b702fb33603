/*
 * Judges folder paths by their text alone, without touching the disk, and deletes files or folder
 * trees while taking file system failures as error codes.
 */
#include "net/web/IOUtility.h"

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

namespace qv {
namespace fs = std::filesystem;

bool IOUtility::IsForbiddenInFileName(char c) {
    // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative and pass for a
    // control character.
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':' || c == '*' || c == '?' ||
           c == '\\' || c == '/';
}

bool IOUtility::CheckCreatable(const std::string& path, bool exception) {
    auto fail = [&](const char* reason) {
        if (exception) throw std::invalid_argument(std::string(reason) + " (Parameter 'path')");
        return false;
    };
    if (path.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return fail("Path cannot be null, empty, or white-spaces only.");
    if (std::regex_search(path, std::regex(R"(^[\\/]{3})"))) return fail("Path cannot start with 3 slashes.");
    std::string p = path;
    // Takes out the colon of a drive prefix, "C:/a" becoming "C/a", so that the character test
    // below refuses only colons elsewhere.
    if (std::regex_search(p, std::regex(R"(^\w:)"))) p = p.substr(0, 1) + p.substr(2);
    // Separators are forbidden inside a name but legal between names, so they go before the test.
    p = std::regex_replace(p, std::regex(R"([\\/])"), "");
    for (char c : p)
        if (IsForbiddenInFileName(c)) return fail("Illegal characters in path.");
    static const std::regex edgeBlank(R"((^\s+\S|\S\s+$))");
    std::size_t start = 0;
    // Walks the untouched path segment by segment: "a/ b" splits into "a" and " b", and the second
    // is refused. Empty segments, as after a trailing slash, pass.
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of("\\/", start);
        const std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (std::regex_search(segment, edgeBlank)) return fail("Directory or file name cannot start or end with white-space.");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

void IOUtility::Delete(const std::string& path, bool ancestor) {
    std::error_code ec;
    const fs::path target(path);
    if (fs::is_regular_file(target, ec)) {
        if (!fs::remove(target, ec)) return;
    }
    fs::path folder = fs::absolute(target, ec);
    if (ec) return;
    // has_relative_path is false for a bare root, which keeps remove_all away from it and also
    // ends the climb below.
    if (fs::is_directory(folder, ec) && folder.has_relative_path()) {
        fs::remove_all(folder, ec);
        if (ec) return;
    }
    if (!ancestor) return;
    for (fs::path up = folder.parent_path(); up.has_relative_path(); up = up.parent_path()) {
        // A level that does not exist is passed over, so the climb also works when the target was
        // already gone. With another file in /a, deleting /a/b/c removes c and b and stops at /a.
        if (!fs::is_directory(up, ec)) continue;
        if (!fs::is_empty(up, ec) || !fs::remove(up, ec)) return;
    }
}

}  // namespace qv
