#pragma once
// PackageArchive: one asset package (a zip file) opened for reading. A package file is mounted
// where it lies: opening reads its directory, and each member is read from the file when it is
// asked for, so a package costs memory only for what is taken out of it. (The file stays open
// while the archive lives; a package held in memory can be opened with OpenBytes.)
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
    /// Opens the package file; null with `error` set when it is missing, unreadable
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
    /// At most the first `count` bytes of one member (fewer when it is shorter): enough to read a
    /// header without inflating the whole member. Nothing, with `error` set, as Read.
    std::optional<std::vector<uint8_t>> ReadStart(const std::string& file, size_t count, std::string& error) const;
    /// The package's file name as given to Open.
    const std::string& Name() const { return m_name; }

private:
    PackageArchive() = default;
    std::string ArchiveName() const;
    void ListMembers();
    /// `count` bytes at most, or the whole member when `count` is empty.
    std::optional<std::vector<uint8_t>> ReadMember(const std::string& file, std::optional<size_t> count,
                                                   std::string& error) const;

    std::shared_ptr<PhysFsSession> m_session;
    std::unique_ptr<std::vector<uint8_t>> m_bytes;  ///< OpenBytes: the package, mounted in place
    std::unique_ptr<PhysFsMemoryIo> m_io;            ///< the stream over m_bytes, freed after unmounting
    std::string m_mountPoint;
    std::string m_name;
    std::vector<std::string> m_files;
};

}  // namespace qv
