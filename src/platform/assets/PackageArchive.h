#pragma once
// PackageArchive: one asset package (a zip file) opened for reading. The whole file is read
// into memory when it is opened, so the package file on disk is read exactly once; its members
// are then listed and read from that copy.
//
// Each archive sits at a mount point of its own, so two packages holding files of the same name
// never shadow each other. Archives may be opened and dropped in any order; PhysicsFS is set up
// on the first open and shut down after the last archive is gone (see PhysFsSession.h).
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class PhysFsMemoryIo;
class PhysFsSession;

class PackageArchive {
public:
    /// Reads and opens the package file; null with `error` set when it is missing, unreadable
    /// or not a zip archive.
    static std::unique_ptr<PackageArchive> Open(const std::filesystem::path& file, std::string& error);
    /// Opens a package held in memory (`name` is used in error texts only).
    static std::unique_ptr<PackageArchive> OpenBytes(std::vector<uint8_t> bytes, const std::string& name,
                                                     std::string& error);
    ~PackageArchive();
    PackageArchive(const PackageArchive&) = delete;
    PackageArchive& operator=(const PackageArchive&) = delete;

    /// Every file in the package, as paths relative to its root ("a.png", "sub/b.json"), sorted.
    const std::vector<std::string>& Files() const { return m_files; }
    bool Contains(const std::string& file) const;
    /// The bytes of one member; nothing, with `error` set, when it is missing or cannot be read.
    std::optional<std::vector<uint8_t>> Read(const std::string& file, std::string& error) const;
    /// The package's file name as given to Open.
    const std::string& Name() const { return m_name; }

private:
    PackageArchive() = default;

    std::shared_ptr<PhysFsSession> m_session;
    std::unique_ptr<std::vector<uint8_t>> m_bytes;  ///< the package file, mounted in place
    std::unique_ptr<PhysFsMemoryIo> m_io;            ///< the stream over m_bytes, freed after unmounting
    std::string m_mountPoint;
    std::string m_name;
    std::vector<std::string> m_files;
};

}  // namespace qv
