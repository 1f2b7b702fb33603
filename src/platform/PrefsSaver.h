#pragma once
// PrefsSaver: writes the preferences at the end of every frame in which they changed, so a
// crash or a kill loses at most that frame's changes, and a burst of changes is one write.
// After a failed write (a full disk, logged by Prefs) it waits a while before trying again
// rather than failing every frame.

#include "platform/scene/FrameService.h"

namespace qv {

class Prefs;
class Scene;

class PrefsSaver : public FrameService {
public:
    /// Frames to wait after a failed write before the next attempt.
    static constexpr int kRetryFrames = 300;

    explicit PrefsSaver(Prefs& prefs) : m_prefs(prefs) {}

    /// The scene's saver for `prefs`, added when missing.
    static PrefsSaver& Ensure(Scene& scene, Prefs& prefs);

    void EndOfFrame() override;

private:
    Prefs& m_prefs;
    int m_waitFrames = 0;
};

}  // namespace qv
