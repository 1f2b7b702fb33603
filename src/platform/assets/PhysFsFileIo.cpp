#include "platform/assets/PhysFsFileIo.h"

#include <physfs.h>

#include <cstdio>
#include <memory>

namespace qv {

namespace {

struct FileStream {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    PHYSFS_sint64 length = 0;
    ~FileStream() {
        if (file) std::fclose(file);
    }
};

FileStream& StreamOf(PHYSFS_Io* io) { return *static_cast<FileStream*>(io->opaque); }

PHYSFS_sint64 Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    FileStream& stream = StreamOf(io);
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), stream.file);
    if (got < length && std::ferror(stream.file)) {
        PHYSFS_setErrorCode(PHYSFS_ERR_IO);
        return -1;
    }
    return static_cast<PHYSFS_sint64>(got);
}

PHYSFS_sint64 Write(PHYSFS_Io*, const void*, PHYSFS_uint64) {
    PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
    return -1;
}

int Seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    if (fseeko(StreamOf(io).file, static_cast<off_t>(offset), SEEK_SET) == 0) return 1;
    PHYSFS_setErrorCode(PHYSFS_ERR_IO);
    return 0;
}

PHYSFS_sint64 Tell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(ftello(StreamOf(io).file)); }

PHYSFS_sint64 Length(PHYSFS_Io* io) { return StreamOf(io).length; }

int Flush(PHYSFS_Io*) { return 1; }

void Destroy(PHYSFS_Io* io) {
    delete static_cast<FileStream*>(io->opaque);
    delete io;
}

PHYSFS_Io* Duplicate(PHYSFS_Io* io);

PHYSFS_Io* MakeIo(const std::filesystem::path& path, std::string& error) {
    auto stream = std::make_unique<FileStream>();
    stream->path = path;
    stream->file = std::fopen(path.c_str(), "rb");
    if (!stream->file) {
        error = "the package file cannot be opened";
        return nullptr;
    }
    if (fseeko(stream->file, 0, SEEK_END) != 0 || (stream->length = ftello(stream->file)) < 0 ||
        fseeko(stream->file, 0, SEEK_SET) != 0) {
        error = "the package file cannot be read";
        return nullptr;
    }
    auto* io = new PHYSFS_Io{};
    io->version = 0;
    io->opaque = stream.release();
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

/// Every member PhysicsFS opens reads through a stream of its own.
PHYSFS_Io* Duplicate(PHYSFS_Io* io) {
    std::string error;
    PHYSFS_Io* copy = MakeIo(StreamOf(io).path, error);
    if (!copy) PHYSFS_setErrorCode(PHYSFS_ERR_IO);
    return copy;
}

}  // namespace

PHYSFS_Io* OpenFileIo(const std::filesystem::path& file, std::string& error) { return MakeIo(file, error); }

}  // namespace qv
