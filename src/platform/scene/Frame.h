#pragma once
// The frame: the one place where the order of a frame is written down.
//
//  1. platform events (services' PollEvents)
//  2. physics: scaled time is accumulated; for each fixed step of fixedDeltaTime:
//     FixedUpdate of components, the world step, contact and trigger dispatch, then routines
//     waiting for a physics step
//  3. Start of new components, then Update
//  4. routines (next frame, seconds, real seconds, custom waits) and invokes
//  5. LateUpdate, then services' AfterLateUpdate (tweens, follow-up work)
//  6. render
//  7. routines waiting for the end of the frame, services' EndOfFrame, deferred destroys

namespace qv {

class Scene;

/// Runs one frame of `scene` that lasted `unscaledDelta` seconds (clamped to the clock's
/// maximumDeltaTime). The scene is made current first.
void RunFrame(Scene& scene, float unscaledDelta);

}  // namespace qv
