#pragma once
// SaveLoadManager: one record per file, in <persistent data folder>/Temp/<folder>/<file>.binary,
// in the binary formatter's form (data/nrbf/SaveFormat.h).
//
//   SaveLoadManager::Save(*config.gameData, GameData::File, SaveLoadManager::kFolder);
//   auto settings = SaveLoadManager::LoadOrDefault<SystemSetting>(SystemSetting::File,
//                                                                 SaveLoadManager::kFolder);
//
// Writes are atomic: a new file is written beside the old one and renamed over it, so a crash
// leaves either the old record or the new one. File and folder names must be plain names (no
// separators, not "." or ".."); anything else is refused with std::invalid_argument.
// Main thread only; the persistent folder comes from the running Application.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/DefaultRecords.h"
#include "data/records/SaveRecord.h"

namespace qv {

/// A save file that cannot be written, or that exists and cannot be read as a record.
class SaveDataError : public std::runtime_error {
public:
    explicit SaveDataError(const std::string& what) : std::runtime_error(what) {}
};

class SaveLoadManager {
public:
    /// The folder every save file of the game lives in.
    static constexpr const char* kFolder = "SaveManager";
    /// Bigger files are not read: no save comes near it, and a huge file is damage.
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

    /// <persistent data folder>/Temp/<folderName>
    static std::filesystem::path FolderPath(const std::string& folderName);
    /// <persistent data folder>/Temp/<folderName>/<fileName>.binary
    static std::filesystem::path FilePath(const std::string& fileName, const std::string& folderName);

    /// Writes the record, creating the folder when missing and replacing an existing file.
    /// Throws SaveDataError when the folder cannot be made or the file cannot be written.
    static void Save(const SaveRecord& saveObject, const std::string& fileName,
                     const std::string& folderName);
    /// Save for a moment the frame must not wait on the disk: the record is encoded here and
    /// written, atomically as ever, on one background writer in the order asked. Save, Load and
    /// the end of the process wait for the writes queued before them. Throws as Save does when
    /// the folder cannot be made or the record cannot be encoded; a write that fails is logged.
    static void SaveInBackground(const SaveRecord& saveObject, const std::string& fileName,
                                 const std::string& folderName);
    /// Returns once every write SaveInBackground queued is on disk (or has failed).
    static void WaitForBackgroundSaves();

    /// The record in the file; nothing when the folder or the file does not exist. Throws
    /// SaveDataError when the file exists but holds no readable record.
    static std::optional<SaveRecord> Load(const std::string& fileName, const std::string& folderName);

    /// Load, also throwing SaveDataError when the file holds another record than T.
    template <class T>
    static std::optional<T> LoadAs(const std::string& fileName, const std::string& folderName) {
        std::optional<SaveRecord> loaded = Load(fileName, folderName);
        if (!loaded) return std::nullopt;
        if (!std::holds_alternative<T>(*loaded)) throw WrongRecord(fileName, folderName, *loaded, SaveRecord(T{}));
        return std::get<T>(std::move(*loaded));
    }

    /// The start-up read: the saved record, or the default record when there is none. A file
    /// that cannot be read (damaged, or holding another record) is moved aside as
    /// "<file>.binary.bad" (kept, never deleted), a warning is logged, and the default record
    /// is returned, so start-up always goes on.
    template <class T>
    static T LoadOrDefault(const std::string& fileName, const std::string& folderName) {
        return LoadOrSetAside<T>(fileName, folderName).value_or(DefaultRecord<T>());
    }

    /// The saved record, or nothing when there is none. A file that cannot be read is first
    /// moved aside byte for byte, as LoadOrDefault does, so nothing written later replaces it.
    template <class T>
    static std::optional<T> LoadOrSetAside(const std::string& fileName, const std::string& folderName) {
        std::optional<SaveRecord> loaded = LoadRecordOrSetAside(fileName, folderName, SaveRecord(T{}));
        if (!loaded) return std::nullopt;
        return std::get<T>(std::move(*loaded));
    }

    /// Deletes the file if it exists (logged when that fails).
    static void DeleteSave(const std::string& fileName, const std::string& folderName);
    /// Deletes the folder with everything in it, if it exists.
    static void DeleteSaveFolder(const std::string& folderName);
    /// Deletes `targetDir` depth first, making each file writable before deleting it. Links
    /// are removed, never followed. False (logged) when something could not be deleted.
    static bool DeleteDirectory(const std::filesystem::path& targetDir);

    /// Renames `file` to "<file>.bad", or "<file>.bad.2", ".bad.3" ... when that name is
    /// taken. The new path, or nothing (logged with the reason, e.g. a folder that cannot be
    /// read) when it could not be moved.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);

private:
    /// The record in the file when it holds one like `wanted`; nothing when there is no file
    /// or it was set aside.
    static std::optional<SaveRecord> LoadRecordOrSetAside(const std::string& fileName,
                                                          const std::string& folderName,
                                                          const SaveRecord& wanted);
    static SaveDataError WrongRecord(const std::string& fileName, const std::string& folderName,
                                     const SaveRecord& found, const SaveRecord& wanted);
};

}  // namespace qv
