#pragma once
// Loom: the main-thread task queue. Any thread may queue an action for the main thread, at once
// or after a delay of game (scaled) time, and may run an action on a background thread:
//
//   Loom::RunAsync([] {
//       auto result = Crunch();
//       Loom::QueueOnMainThread([result] { Show(result); });
//   });
//
// Queued actions run in the frame update of an enabled Loom, in the order queued; an action
// queued while the queue is being run waits for the next frame. A delayed action runs in the
// first frame whose game time is at or after the time it was queued plus its delay. One queued
// from a background thread has its due time fixed at the next frame (the clock belongs to the
// main thread), so it never runs early and at most a frame late.
//
// At most maxThreads actions run in the background at once; RunAsync waits (sleeping 1 ms at a
// time) for a free slot, so an action that calls RunAsync while every slot is busy can wait
// forever. An action's exception is logged; the other actions still run.

#include <atomic>
#include <functional>
#include <thread>

#include "core/hub/Manager.h"
#include "platform/scene/Object.h"

namespace qv {

class Loom : public Manager {
public:
    static constexpr int maxThreads = 8;

    /// The current Loom; without one (and with a scene running) a node "Loom" carrying a new one
    /// is made. Main thread only.
    static Loom* Current();

    /// Queues `action` for the main thread; `time` > 0 delays it by that many seconds of game time.
    /// Thread-safe.
    static void QueueOnMainThread(std::function<void()> action, float time = 0);
    /// Runs `action` on a background thread. Thread-safe.
    static void RunAsync(std::function<void()> action);
    /// Background actions running or waiting for a thread.
    static int NumThreads() { return numThreads.load(); }

    /// Drops every queued action. Tests only.
    static void ResetForTests();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline std::atomic<int> numThreads{0};
    static inline Ref<Loom> _current;
    /// The thread that made a Loom: actions it queues get their due time at once.
    static inline std::atomic<std::thread::id> s_mainThread{};
};

}  // namespace qv
