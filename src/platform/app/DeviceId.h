#pragma once
// DeviceId: the device's stable identifier, a random hex string made on the first run and kept
// in the file "device_id" of the persistent data folder. The ranking server tells players
// apart by it, so it must not change between runs.

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

/// Characters in an identifier: 128 random bits as lower-case hex.
inline constexpr size_t kDeviceIdLength = 32;

/// Name of the identifier's file inside the persistent data folder.
inline constexpr const char* kDeviceIdFileName = "device_id";

/// Reads the identifier kept in `folder`, or makes and keeps a new one when there is none or
/// the file is damaged (logged). When it cannot be kept (logged), the new one still serves
/// this run.
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder);

/// True for a well-formed identifier: kDeviceIdLength lower-case hex digits.
bool IsValidDeviceId(std::string_view id);

}  // namespace qv
