#pragma once
// Coroutiner: runs one routine on a node of its own ("[Coroutiner Host]", kept across scene
// loads), so the routine lives independently of whoever started it. A wait object itself
// (keepWaiting is true until it is done), with pause, resume and stop.
//
//   auto runner = Coroutiner::Start(LoadSomething());
//   Coroutiner::Invoke([] { Tick(); }, 0, 0.5f);   // now, then every half second of game time

#include <functional>
#include <memory>
#include <optional>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace qv {

class Node;

class Coroutiner : public std::enable_shared_from_this<Coroutiner> {
public:
    /// Starts `routine` on a new host; its first step runs before Start returns. Throws
    /// std::invalid_argument("routine") for an empty routine, std::logic_error without a scene.
    static std::shared_ptr<Coroutiner> Start(Routine routine);
    /// Calls `action` after `time` seconds of game time (at once for 0), then every
    /// `repeatRate` seconds when that is positive, each interval shortened by the overshoot.
    static std::shared_ptr<Coroutiner> Invoke(std::function<void()> action, float time, float repeatRate = 0);
    /// Calls `action` after `delay` seconds of game time (paused time does not count), or after
    /// one frame without a delay.
    static std::shared_ptr<Coroutiner> Delay(std::function<void()> action, std::optional<float> delay = std::nullopt);

    void Pause();
    void Resume();
    /// Ends the routine at once and removes the host.
    void Stop();

    bool isPaused() const { return m_Paused; }
    bool isDone() const { return m_Done; }
    bool keepWaiting() const { return !m_Done; }

private:
    Routine Wrap(Routine inner);

    Ref<Node> m_Host;
    RoutineHandle m_Handle;
    bool m_Paused = false;
    bool m_Done = false;
};

}  // namespace qv
