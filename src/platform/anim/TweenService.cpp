/*
 * Finds or adds a scene's tween service and, after late updates, steps its pool with the current
 * clock's scaled and unscaled times and frame number.
 */
#include "platform/anim/TweenService.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

TweenService& TweenService::Of(Scene& scene) {
    if (auto* service = scene.GetService<TweenService>()) return *service;
    return *scene.AddService(std::make_unique<TweenService>(), ServiceSlot::Tweens);
}

void TweenService::AfterLateUpdate() {
    const Clock& clock = Time::CurrentClock();
    m_pool->Step(clock.frameDeltaTime, clock.unscaledDeltaTime, clock.frameCount);
}

}  // namespace qv
