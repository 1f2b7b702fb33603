#pragma once
// A PhysicsFS stream over a file on disk, so a package is mounted where it lies: only its
// directory is read at mount time and each member when it is asked for, instead of the whole
// file being held in memory for the rest of the process.

#include <filesystem>
#include <string>

struct PHYSFS_Io;

namespace qv {

/// A read-only stream over `file`; null, with `error` set, when it cannot be opened. Mounting
/// it hands it to PhysicsFS (destroyed on unmount); otherwise call io->destroy(io).
PHYSFS_Io* OpenFileIo(const std::filesystem::path& file, std::string& error);

}  // namespace qv
