/*
 * Picks an unused random name under the system's temporary folder, creates the data and cache
 * folders there and removes the whole tree on destruction.
 */
#include "harness/TempFolders.h"

#include <random>
#include <string>

namespace qv::test {

TempFolders::TempFolders() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    do {
        m_root = base / ("quorvel-test-" + std::to_string(rd()));
    } while (std::filesystem::exists(m_root));
    m_dataDir = m_root / "data";
    m_cacheDir = m_root / "cache";
    std::filesystem::create_directories(m_dataDir);
    std::filesystem::create_directories(m_cacheDir);
}

TempFolders::~TempFolders() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

}  // namespace qv::test
