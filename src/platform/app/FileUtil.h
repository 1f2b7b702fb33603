#pragma once
// FileUtil: the one way the game writes a file. Every file is written to a temporary name in
// the same folder, flushed to disk and renamed over the target, so a crash or a full disk never
// leaves a half-written save: readers see either the old file or the new one, whole.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// Writes `contents` to `path` atomically (temporary name, fsync, rename). The folder must
/// exist. On failure the target is untouched, no temporary file is left, the problem is logged
/// and false is returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

/// The whole file as bytes, or nothing when it does not exist or cannot be read (logged unless
/// it simply does not exist).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// Renames `file` to "<file><suffix>", or "<file><suffix>.2", ".3" ... when that name is taken,
/// so an earlier copy is never replaced. The new path, or nothing (logged with the reason, e.g.
/// a folder that cannot be read) when it could not be moved.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  std::string_view suffix);

/// True for the temporary names WriteFileAtomically makes: "<name>.tmp-<pid>-<n>".
bool IsTemporaryName(std::string_view fileName);

/// Removes, in `dir` and the folders below it, the temporary files (IsTemporaryName) that no
/// running process is still writing: left behind when the game was killed mid-write. Links are
/// not followed. Returns how many were removed (each one logged).
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir);

/// Creates `dir` and its parents when missing. Logs and returns false when that fails or when
/// `dir` is something other than a folder.
bool EnsureDirectory(const std::filesystem::path& dir);

}  // namespace qv
