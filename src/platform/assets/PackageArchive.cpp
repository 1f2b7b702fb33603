/*
 * Mounts a zip in PhysicsFS and serves its members as byte vectors. Both ways of opening take a
 * session share, mount the archive under a new mount point and then list its files once into a
 * sorted index. Each read is checked against that index before PhysicsFS opens a handle. The mount
 * point doubles as the sign that a mount exists: a failed mount clears it, and the destructor
 * unmounts only when it is set.
 */
#include "platform/assets/PackageArchive.h"

#include <algorithm>

#include <physfs.h>

#include "platform/assets/PhysFsFileIo.h"
#include "platform/assets/PhysFsMemoryIo.h"
#include "platform/assets/PhysFsSession.h"

namespace qv {

namespace {

/// Every file below `dir` (a PhysicsFS path), as paths relative to `root`.
void ListFiles(const std::string& root, const std::string& dir, std::vector<std::string>& out) {
    char** names = PHYSFS_enumerateFiles(dir.c_str());
    if (!names) return;
    for (char** n = names; *n; ++n) {
        const std::string full = dir + "/" + *n;
        PHYSFS_Stat stat;
        if (!PHYSFS_stat(full.c_str(), &stat)) continue;
        // Folders are walked but not listed themselves. Cutting root and its slash leaves the
        // member name: with root "/package1", "/package1/sub/b.json" loses 10 characters and
        // becomes "sub/b.json".
        if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) ListFiles(root, full, out);
        else if (stat.filetype == PHYSFS_FILETYPE_REGULAR) out.push_back(full.substr(root.size() + 1));
    }
    PHYSFS_freeList(names);
}

/// A member name the archive can be asked for: relative, no "..", no empty parts.
bool IsMemberName(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.back() == '/') return false;
    size_t start = 0;
    // Takes the name one part at a time; after the last slash find gives npos, which min turns
    // into the end of the name. "a//b" fails on its empty second part.
    while (start <= file.size()) {
        const size_t end = std::min(file.find('/', start), file.size());
        const std::string part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return file.find('\\') == std::string::npos;
}

}  // namespace

std::unique_ptr<PackageArchive> PackageArchive::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such package file";
        return nullptr;
    }
    auto session = PhysFsSession::Acquire(error);
    if (!session) return nullptr;
    // Until a mount succeeds the stream belongs to this function, so each early return below
    // destroys it.
    PHYSFS_Io* io = OpenFileIo(file, error);
    if (!io) return nullptr;
    if (io->length(io) == 0) {
        io->destroy(io);
        error = "the package file is empty";
        return nullptr;
    }
    std::unique_ptr<PackageArchive> archive(new PackageArchive());
    archive->m_session = std::move(session);
    archive->m_mountPoint = archive->m_session->NewMountPoint();
    archive->m_name = file.string();
    if (!PHYSFS_mountIo(io, archive->ArchiveName().c_str(), archive->m_mountPoint.c_str(), 1)) {
        error = "not a readable zip archive (" + PhysFsLastError() + ")";
        io->destroy(io);  // not handed over when the mount fails
        archive->m_mountPoint.clear();
        return nullptr;
    }
    archive->ListMembers();
    return archive;
}

std::unique_ptr<PackageArchive> PackageArchive::OpenBytes(std::vector<uint8_t> bytes, const std::string& name,
                                                          std::string& error) {
    auto session = PhysFsSession::Acquire(error);
    if (!session) return nullptr;
    if (bytes.empty()) {
        error = "the package file is empty";
        return nullptr;
    }
    std::unique_ptr<PackageArchive> archive(new PackageArchive());
    archive->m_session = std::move(session);
    // The bytes reach their final place before the stream takes a pointer into them; changing the
    // vector later would leave that pointer dangling.
    archive->m_bytes = std::make_unique<std::vector<uint8_t>>(std::move(bytes));
    archive->m_mountPoint = archive->m_session->NewMountPoint();
    archive->m_name = name;
    // The bytes and the stream over them stay ours (freed after unmounting).
    archive->m_io = std::make_unique<PhysFsMemoryIo>(archive->m_bytes->data(), archive->m_bytes->size());
    // No destroy is needed on failure, unlike in Open: the archive owns this stream and frees it
    // along with the bytes.
    if (!PHYSFS_mountIo(archive->m_io->Io(), archive->ArchiveName().c_str(), archive->m_mountPoint.c_str(), 1)) {
        error = "not a readable zip archive (" + PhysFsLastError() + ")";
        archive->m_mountPoint.clear();  // nothing to unmount
        return nullptr;
    }
    archive->ListMembers();
    return archive;
}

// Gives "package3.zip" for "/package3". Mounting and unmounting must use the same name, and
// substr(1) throws on an empty string, so call this only while the mount point is set.
std::string PackageArchive::ArchiveName() const {
    // The ".zip" name picks the zip reader first; the mount point makes it unique.
    return m_mountPoint.substr(1) + ".zip";
}

void PackageArchive::ListMembers() {
    ListFiles(m_mountPoint, m_mountPoint, m_files);
    // Contains does a binary search and relies on this order.
    std::sort(m_files.begin(), m_files.end());
}

// The body runs before the members are destroyed, so the archive is unmounted while m_io and
// m_bytes still exist. m_session is declared first and therefore released last.
PackageArchive::~PackageArchive() {
    if (!m_mountPoint.empty()) PHYSFS_unmount(ArchiveName().c_str());
}

bool PackageArchive::Contains(const std::string& file) const {
    return std::binary_search(m_files.begin(), m_files.end(), file);
}

std::optional<std::vector<uint8_t>> PackageArchive::Read(const std::string& file, std::string& error) const {
    return ReadMember(file, std::nullopt, error);
}

std::optional<std::vector<uint8_t>> PackageArchive::ReadStart(const std::string& file, size_t count,
                                                              std::string& error) const {
    return ReadMember(file, count, error);
}

std::optional<std::vector<uint8_t>> PackageArchive::ReadMember(const std::string& file, std::optional<size_t> count,
                                                               std::string& error) const {
    if (!IsMemberName(file) || !Contains(file)) {
        error = "no file '" + file + "' in the package";
        return std::nullopt;
    }
    const std::string full = m_mountPoint + "/" + file;
    PHYSFS_File* handle = PHYSFS_openRead(full.c_str());
    if (!handle) {
        error = "'" + file + "' cannot be opened (" + PhysFsLastError() + ")";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    PHYSFS_sint64 length = PHYSFS_fileLength(handle);
    // With a count of 64, a member of 5000 bytes gives 64 and one of 20 gives 20. An empty member
    // gives an empty vector, not nullopt.
    if (count && length > static_cast<PHYSFS_sint64>(*count)) length = static_cast<PHYSFS_sint64>(*count);
    if (length > 0) {
        bytes.resize(static_cast<size_t>(length));
        const PHYSFS_sint64 got = PHYSFS_readBytes(handle, bytes.data(), static_cast<PHYSFS_uint64>(length));
        // A short read fails as a whole, so no partly filled buffer is returned. The error text is
        // taken before the close, which could replace it.
        if (got != length) {
            error = "'" + file + "' cannot be read (" + PhysFsLastError() + ")";
            PHYSFS_close(handle);
            return std::nullopt;
        }
    }
    PHYSFS_close(handle);
    return bytes;
}

}  // namespace qv
