/*
 * Saves changed preferences at the end of a frame, as a service of the scene.
 */
#include "platform/PrefsSaver.h"

#include <memory>

#include "platform/app/Prefs.h"
#include "platform/scene/Scene.h"

namespace qv {

PrefsSaver& PrefsSaver::Ensure(Scene& scene, Prefs& prefs) {
    if (auto* saver = scene.GetService<PrefsSaver>()) return *saver;
    return *scene.AddService(std::make_unique<PrefsSaver>(prefs), ServiceSlot::Prefs);
}

void PrefsSaver::EndOfFrame() {
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    // After a failure at frame 0, frames 1 to 300 only count down and frame 301 tries again.
    if (m_prefs.HasUnsavedChanges() && !m_prefs.Save()) m_waitFrames = kRetryFrames;
}

}  // namespace qv
