#pragma once
// TempFolders: a fresh temporary root with empty "data" and "cache" folders, removed when it
// goes away. The harness is built on it; tests of files and folders use it alone.

#include <filesystem>

namespace qv::test {

class TempFolders {
public:
    TempFolders();
    ~TempFolders();
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    const std::filesystem::path& CacheDir() const { return m_cacheDir; }

private:
    std::filesystem::path m_root, m_dataDir, m_cacheDir;
};

}  // namespace qv::test
