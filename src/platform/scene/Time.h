#pragma once
// Time: the frame clock the game reads. The scene's frame advances it; game code reads it
// through these functions, as it would read the engine's time.
//
// Scaled time (time, deltaTime) follows the time scale; unscaled time and real time do not.
// During a physics step deltaTime reads as the fixed step.

#include <cstdint>

namespace qv {

struct Clock {
    double time = 0;              ///< scaled seconds since start-up, at the start of this frame
    double unscaledTime = 0;      ///< unscaled seconds since start-up
    double realtime = 0;          ///< real seconds since start-up (virtual in headless runs)
    double fixedTime = 0;         ///< scaled time of the last fixed step
    float deltaTime = 0;          ///< scaled seconds of this frame (the fixed step inside physics)
    float frameDeltaTime = 0;     ///< scaled seconds of this frame, also inside physics
    float unscaledDeltaTime = 0;  ///< unscaled seconds of this frame
    float fixedDeltaTime = 0.02f; ///< simulated seconds per physics step
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame is clamped to this (unscaled)
    double fixedAccumulator = 0;  ///< scaled time not yet simulated
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {

/// The clock of the running scene. Always valid (a default clock before any scene exists).
Clock& CurrentClock();
void SetCurrentClock(Clock* clock);

inline float time() { return static_cast<float>(CurrentClock().time); }
inline double timeAsDouble() { return CurrentClock().time; }
inline float deltaTime() { return CurrentClock().deltaTime; }
inline float unscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
inline float unscaledTime() { return static_cast<float>(CurrentClock().unscaledTime); }
inline float fixedDeltaTime() { return CurrentClock().fixedDeltaTime; }
inline float fixedTime() { return static_cast<float>(CurrentClock().fixedTime); }
inline float timeScale() { return CurrentClock().timeScale; }
/// Negative scales are taken as 0.
void SetTimeScale(float scale);
inline float realtimeSinceStartup() { return static_cast<float>(CurrentClock().realtime); }
inline uint64_t frameCount() { return CurrentClock().frameCount; }

}  // namespace Time

}  // namespace qv
