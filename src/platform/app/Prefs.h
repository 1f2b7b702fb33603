#pragma once
// Prefs: small values kept across runs (tutorial flags, seen flags ...), by key. A key holds one
// value, an integer, a float or a string; setting another kind replaces it.
//
// Kept as one JSON file, written atomically by Save(): at the end of any frame in which a value
// changed (PrefsSaver.h, so a burst of changes is one write) and at quit. A file that cannot be
// read as prefs is logged, set aside as "<file>.damaged" (".damaged.2" ... when that is taken)
// so nothing is lost silently, and read as empty. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace qv {

class Prefs {
public:
    /// Reads `file` when it exists. Nothing is written before Save().
    explicit Prefs(std::filesystem::path file);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    /// Infinite and NaN values cannot be kept in the file: they are refused with a log line.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const { return m_values.count(key) > 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes the values when they changed since the last save. False (logged) when writing
    /// failed; the values stay in memory and a later Save() tries again.
    bool Save();

    bool HasUnsavedChanges() const { return m_dirty; }
    const std::filesystem::path& File() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(const std::string& key, Value value);

    std::filesystem::path m_file;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
};

}  // namespace qv
