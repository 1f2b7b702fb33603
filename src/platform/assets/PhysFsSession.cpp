#include "platform/assets/PhysFsSession.h"

#include <cstdint>

#include <physfs.h>

#include "platform/app/Log.h"

namespace qv {

namespace {

/// The process's own share: keeps PhysicsFS up from the first use to the end of the process,
/// so it is initialised once. Archives still open at exit hold theirs and outlive it.
std::shared_ptr<PhysFsSession>& ProcessShare() {
    static std::shared_ptr<PhysFsSession> share;
    return share;
}

}  // namespace

std::string PhysFsLastError() {
    const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    const char* text = code == PHYSFS_ERR_OK ? nullptr : PHYSFS_getErrorByCode(code);
    return text ? std::string(text) : std::string("unknown error");
}

std::shared_ptr<PhysFsSession> PhysFsSession::Acquire(std::string& error) {
    auto& share = ProcessShare();
    if (share) return share;
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) {
        error = "PhysicsFS could not start: " + PhysFsLastError();
        Log::Error("PhysFsSession.Acquire: " + error);
        return nullptr;
    }
    share.reset(new PhysFsSession());
    return share;
}

std::string PhysFsSession::NewMountPoint() {
    static uint64_t next = 0;
    return "/package" + std::to_string(++next);
}

PhysFsSession::~PhysFsSession() {
    if (PHYSFS_isInit()) PHYSFS_deinit();
}

}  // namespace qv
