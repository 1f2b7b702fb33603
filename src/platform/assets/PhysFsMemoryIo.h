#pragma once
// PhysFsMemoryIo: a PhysicsFS stream over bytes the owner keeps alive, for mounting a package
// held in memory. PHYSFS_mountMemory's own stream is never freed by the installed PhysicsFS
// (128 bytes lost per mount); this one is owned by the caller, and the copies PhysicsFS makes of
// it for open files free themselves when closed.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <physfs.h>

namespace qv {

class PhysFsMemoryIo {
public:
    PhysFsMemoryIo(const uint8_t* data, size_t size, bool ownedByPhysFs = false);
    PhysFsMemoryIo(const PhysFsMemoryIo&) = delete;
    PhysFsMemoryIo& operator=(const PhysFsMemoryIo&) = delete;

    /// The stream to give PHYSFS_mountIo; valid while this object lives.
    PHYSFS_Io* Io() { return &m_io; }

private:
    static PhysFsMemoryIo& Of(PHYSFS_Io* io) { return *static_cast<PhysFsMemoryIo*>(io->opaque); }
    static PHYSFS_sint64 Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length);
    static PHYSFS_sint64 Write(PHYSFS_Io* io, const void* buffer, PHYSFS_uint64 length);
    static int Seek(PHYSFS_Io* io, PHYSFS_uint64 offset);
    static PHYSFS_sint64 Tell(PHYSFS_Io* io);
    static PHYSFS_sint64 Length(PHYSFS_Io* io);
    static PHYSFS_Io* Duplicate(PHYSFS_Io* io);
    static int Flush(PHYSFS_Io* io);
    static void Destroy(PHYSFS_Io* io);

    PHYSFS_Io m_io;
    const uint8_t* m_data;
    PHYSFS_uint64 m_size;
    PHYSFS_uint64 m_position = 0;
    bool m_ownedByPhysFs;  ///< a copy made for an open file: PhysicsFS destroys it
};

}  // namespace qv
