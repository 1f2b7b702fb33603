#pragma once
// TweenService: the frame service that advances a scene's tweens, at step 5 of the frame
// (after late updates). Add it once when the scene is set up; TweenService::Of adds one on
// first use otherwise.
//
// Tweens follow scaled time unless made unscaled (Tween::SetUnscaled): at time scale 2 a tween
// of 1 s ends after half a second of real time, at scale 0 it waits.

#include <memory>

#include "platform/anim/TweenPool.h"
#include "platform/scene/FrameService.h"

namespace qv {

class Scene;

class TweenService : public FrameService {
public:
    TweenService() : m_pool(std::make_shared<TweenPool>()) {}

    /// The scene's service, added when it has none. Do not let the first use fall inside
    /// another service's step (the frame is walking the service list then): add the service
    /// when the scene is set up.
    static TweenService& Of(Scene& scene);

    void AfterLateUpdate() override;

    TweenPool& Pool() { return *m_pool; }
    /// Shared with the handles, which outlive the scene safely.
    const std::shared_ptr<TweenPool>& SharedPool() const { return m_pool; }

private:
    std::shared_ptr<TweenPool> m_pool;
};

}  // namespace qv
