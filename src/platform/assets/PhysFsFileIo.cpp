#include "platform/assets/PhysFsFileIo.h"

#include <fcntl.h>
#include <physfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace qv {

namespace {

/// The open package file, shared by every stream over it.
struct OpenFile {
    int fd = -1;
    PHYSFS_sint64 length = 0;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

/// One stream: the shared file and this stream's own position. PhysicsFS opens a stream per
/// member it reads (duplicating the archive's); positional reads let them all share one file
/// descriptor, so opening a member costs no system call of its own.
struct FileStream {
    std::shared_ptr<OpenFile> file;
    PHYSFS_uint64 position = 0;
};

FileStream& StreamOf(PHYSFS_Io* io) { return *static_cast<FileStream*>(io->opaque); }

PHYSFS_sint64 Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    FileStream& stream = StreamOf(io);
    ssize_t got;
    do {
        got = ::pread(stream.file->fd, buffer, static_cast<size_t>(length), static_cast<off_t>(stream.position));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        PHYSFS_setErrorCode(PHYSFS_ERR_IO);
        return -1;
    }
    stream.position += static_cast<PHYSFS_uint64>(got);
    return got;
}

PHYSFS_sint64 Write(PHYSFS_Io*, const void*, PHYSFS_uint64) {
    PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
    return -1;
}

int Seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    FileStream& stream = StreamOf(io);
    if (offset > static_cast<PHYSFS_uint64>(stream.file->length)) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    stream.position = offset;
    return 1;
}

PHYSFS_sint64 Tell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(StreamOf(io).position); }

PHYSFS_sint64 Length(PHYSFS_Io* io) { return StreamOf(io).file->length; }

int Flush(PHYSFS_Io*) { return 1; }

void Destroy(PHYSFS_Io* io) {
    delete static_cast<FileStream*>(io->opaque);
    delete io;
}

PHYSFS_Io* Duplicate(PHYSFS_Io* io);

PHYSFS_Io* MakeIo(std::shared_ptr<OpenFile> file) {
    auto* io = new PHYSFS_Io{};
    io->version = 0;
    io->opaque = new FileStream{std::move(file), 0};
    io->read = Read;
    io->write = Write;
    io->seek = Seek;
    io->tell = Tell;
    io->length = Length;
    io->duplicate = Duplicate;
    io->flush = Flush;
    io->destroy = Destroy;
    return io;
}

PHYSFS_Io* Duplicate(PHYSFS_Io* io) { return MakeIo(StreamOf(io).file); }

}  // namespace

PHYSFS_Io* OpenFileIo(const std::filesystem::path& file, std::string& error) {
    auto open = std::make_shared<OpenFile>();
    open->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (open->fd < 0) {
        error = "the package file cannot be opened";
        return nullptr;
    }
    struct stat info {};
    if (::fstat(open->fd, &info) != 0) {
        error = "the package file cannot be read";
        return nullptr;
    }
    open->length = static_cast<PHYSFS_sint64>(info.st_size);
    return MakeIo(std::move(open));
}

}  // namespace qv
