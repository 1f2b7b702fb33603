// libFuzzer target for the web loader's cache naming: a request's address and form (outside
// input: from the server, a level table or the command line) name the file its body is kept in.
// The name never throws, never leaves the cache folder, never holds a separator or a character
// a file name may not hold, and fits in one file name; local files and binary posts are never
// cached. The folder check never throws unless asked to, and then only std::invalid_argument.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "net/web/IOUtility.h"
#include "net/web/WWWHelper.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    const std::string info(qv::fuzz::AsText(data, size));
    std::optional<fs::path> file;
    try {
        file = qv::WWWHelper::GetCacheFile(info);
        (void)qv::WWWHelper::GetAssetName(info);
    } catch (...) {
        Require(false, "naming a cache file never throws");
    }
    const bool local = info.size() >= 7 && (info.compare(0, 7, "file://") == 0 || info.compare(0, 7, "FILE://") == 0);
    if (local) Require(!file, "a local file is never cached");
    if (file) {
        Require(file->parent_path() == fs::path(qv::WWWHelper::cacheFolder()), "a cache file is in the cache folder");
        const std::string name = file->filename().string();
        Require(!name.empty() && name != "." && name != "..", "a cache file has a plain name");
        Require(name.size() <= 255, "a cache file name fits in one file name");
        for (const char c : name) Require(!qv::IOUtility::IsForbiddenInFileName(c), "a cache file name holds no forbidden character");
    }
    try {
        (void)qv::IOUtility::CheckCreatable(info);
    } catch (...) {
        Require(false, "the folder check without exceptions never throws");
    }
    try {
        (void)qv::IOUtility::CheckCreatable(info, true);
    } catch (const std::invalid_argument&) {
    } catch (...) {
        Require(false, "the folder check throws only std::invalid_argument");
    }
    return 0;
}
