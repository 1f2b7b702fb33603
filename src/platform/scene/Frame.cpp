/*
 * Runs one frame: events, clock, physics, component updates, drawing, then clean-up. AdvanceClock
 * feeds scaled time into the clock's accumulator and RunPhysics spends it in fixed steps, so a
 * frame may hold none, one or several. Both write deltaTime, which lets code read the same field
 * inside and outside a fixed step.
 */
#include "platform/scene/Frame.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace qv {

namespace {

/// Calls `step` on every service by index: a step may add a service (one made on first use).
template <class Step>
void ForEachService(Scene& scene, Step step) {
    for (size_t i = 0; i < scene.Services().size(); ++i) step(*scene.Services()[i]);
}

void AdvanceClock(Clock& clock, float unscaledDelta) {
    // Real time takes the whole delta, before the clamp that limits the other times.
    clock.realtime += unscaledDelta;
    const float delta = std::clamp(unscaledDelta, 0.0f, clock.maximumDeltaTime);
    clock.unscaledDeltaTime = delta;
    clock.unscaledTime += delta;
    // With a delta of 0.1 and a timeScale of 0.5, time and the accumulator gain 0.05 while
    // unscaledTime gains 0.1.
    clock.frameDeltaTime = delta * clock.timeScale;
    clock.deltaTime = clock.frameDeltaTime;
    clock.time += clock.frameDeltaTime;
    clock.fixedAccumulator += clock.frameDeltaTime;
    ++clock.frameCount;
}

void RunPhysics(Scene& scene, Clock& clock) {
    // A small tolerance keeps float drift from dropping a step (0.02 s each, exact in decimal).
    constexpr double kTolerance = 1e-7;
    // With steps of 0.02, an accumulated 0.05 runs two steps and leaves 0.01 for the next frame.
    while (clock.fixedAccumulator + kTolerance >= clock.fixedDeltaTime) {
        clock.fixedAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        clock.deltaTime = clock.fixedDeltaTime;
        scene.RunFixedUpdates();
        ForEachService(scene, [&](FrameService& s) { s.StepPhysics(clock.fixedDeltaTime); });
        ForEachService(scene, [](FrameService& s) { s.DispatchPhysicsEvents(); });
        scene.Routines().RunFixedStepWaits();
        clock.inFixedStep = false;
        // Restored after each step, so that Update sees the frame's delta again and not the fixed
        // one.
        clock.deltaTime = clock.frameDeltaTime;
    }
    // The tolerance can let a step take slightly more than was accumulated.
    if (clock.fixedAccumulator < 0) clock.fixedAccumulator = 0;
}

}  // namespace

void RunFrame(Scene& scene, float unscaledDelta) {
    scene.MakeCurrent();
    Clock& clock = scene.GetClock();
    scene.OrderServices();
    // Runs before AdvanceClock, so event handlers still see the previous frame's clock.
    ForEachService(scene, [](FrameService& s) { s.PollEvents(); });  // 1
    AdvanceClock(clock, unscaledDelta);
    RunPhysics(scene, clock);                                          // 2
    scene.RunStarts();                                                 // 3
    scene.RunUpdates();
    scene.Routines().RunFrameWaits();                                  // 4
    scene.RunInvokes();
    scene.RunLateUpdates();                                            // 5
    ForEachService(scene, [](FrameService& s) { s.AfterLateUpdate(); });
    ForEachService(scene, [](FrameService& s) { s.Render(); });      // 6
    scene.Routines().RunEndOfFrameWaits();                             // 7
    ForEachService(scene, [](FrameService& s) { s.EndOfFrame(); });
    scene.FlushDestroyed();
}

}  // namespace qv
