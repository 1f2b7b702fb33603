/*
 * Lets PhysicsFS read a byte range through a table of callbacks, each finding its object through
 * the opaque pointer. Duplicates share the bytes but keep their own position. The bytes are
 * neither copied nor freed here, so they must outlive the stream and its duplicates.
 */
#include "platform/assets/PhysFsMemoryIo.h"

#include <algorithm>
#include <cstring>

namespace qv {

PhysFsMemoryIo::PhysFsMemoryIo(const uint8_t* data, size_t size, bool ownedByPhysFs)
    : m_io{}, m_data(data), m_size(size), m_ownedByPhysFs(ownedByPhysFs) {
    m_io.version = 0;
    m_io.opaque = this;
    m_io.read = &Read;
    m_io.write = &Write;
    m_io.seek = &Seek;
    m_io.tell = &Tell;
    m_io.length = &Length;
    m_io.duplicate = &Duplicate;
    m_io.flush = &Flush;
    m_io.destroy = &Destroy;
}

PHYSFS_sint64 PhysFsMemoryIo::Read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    PhysFsMemoryIo& self = Of(io);
    // The subtraction cannot wrap, because Seek and this clamp keep the position within the size.
    // With 10 bytes and position 8, a request for 4 gives 2, and the next gives 0.
    const PHYSFS_uint64 n = std::min(length, self.m_size - self.m_position);
    if (n > 0) std::memcpy(buffer, self.m_data + self.m_position, static_cast<size_t>(n));
    self.m_position += n;
    return static_cast<PHYSFS_sint64>(n);
}

PHYSFS_sint64 PhysFsMemoryIo::Write(PHYSFS_Io*, const void*, PHYSFS_uint64) {
    PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
    return -1;
}

int PhysFsMemoryIo::Seek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    PhysFsMemoryIo& self = Of(io);
    if (offset > self.m_size) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    self.m_position = offset;
    return 1;
}

PHYSFS_sint64 PhysFsMemoryIo::Tell(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(Of(io).m_position); }

PHYSFS_sint64 PhysFsMemoryIo::Length(PHYSFS_Io* io) { return static_cast<PHYSFS_sint64>(Of(io).m_size); }

PHYSFS_Io* PhysFsMemoryIo::Duplicate(PHYSFS_Io* io) {
    const PhysFsMemoryIo& self = Of(io);
    // The copy starts at position 0, wherever the original stands.
    auto* copy = new PhysFsMemoryIo(self.m_data, static_cast<size_t>(self.m_size), /*ownedByPhysFs=*/true);
    return copy->Io();
}

int PhysFsMemoryIo::Flush(PHYSFS_Io*) { return 1; }

void PhysFsMemoryIo::Destroy(PHYSFS_Io* io) {
    PhysFsMemoryIo* self = &Of(io);
    // A stream owned by the caller ignores this call; its owner deletes it after unmounting.
    if (self->m_ownedByPhysFs) delete self;
}

}  // namespace qv
