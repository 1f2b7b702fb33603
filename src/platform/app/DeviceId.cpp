/*
 * Keeps one random identifier in a file so that later runs find it again. LoadOrCreateDeviceId
 * returns the stored text when it is well formed; otherwise it tries to set aside whatever holds
 * the name, then makes a new identifier and writes it with a line end, which is trimmed on
 * reading.
 */
#include "platform/app/DeviceId.h"

#include <algorithm>
#include <random>

#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

std::string NewDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    while (id.size() < kDeviceIdLength) {
        // One draw yields eight digits, taken four bits at a time from the low end, so 32 digits
        // need four draws.
        unsigned bits = device();
        for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, bits >>= 4) id += kHex[bits & 15];
    }
    return id;
}

std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsValidDeviceId(std::string_view id) {
    return id.size() == kDeviceIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder) {
    const auto file = folder / kDeviceIdFileName;
    const auto text = ReadWholeFile(file);
    if (text && IsValidDeviceId(TrimLineEnd(*text))) return std::string(TrimLineEnd(*text));
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link, which reads as a missing file
    // above, is noticed here.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
        // The old identifier may still be recoverable by hand: keep the file, never replace it.
        const auto aside = SetFileAside(file, ".damaged");
        Log::Warning("DeviceId.Load: " + file.string() + " is damaged; making a new identifier" +
                     (aside ? ", the file is kept as " + aside->string() : std::string()));
    }
    auto id = NewDeviceId();
    if (!WriteFileAtomically(file, id + "\n"))
        Log::Error("DeviceId.Load: the new identifier could not be kept; it serves this run only");
    return id;
}

}  // namespace qv
