#pragma once
// PhysFsSession: keeps PhysicsFS initialised while someone needs it. PhysicsFS is process-wide
// state; every package archive holds a share of the session, so it is set up once on the first
// open and shut down only after the last archive has been closed, whatever the order in which
// the process tears things down.

#include <memory>
#include <string>

namespace qv {

class PhysFsSession {
public:
    /// The running session (starting PhysicsFS if needed); null, with `error` set, when
    /// PhysicsFS cannot be initialised.
    static std::shared_ptr<PhysFsSession> Acquire(std::string& error);
    /// A fresh mount point name, never handed out before in this process.
    std::string NewMountPoint();
    ~PhysFsSession();

    PhysFsSession(const PhysFsSession&) = delete;
    PhysFsSession& operator=(const PhysFsSession&) = delete;

private:
    PhysFsSession() = default;
};

/// PhysicsFS's text for its last error on this thread ("unknown error" when none).
std::string PhysFsLastError();

}  // namespace qv
