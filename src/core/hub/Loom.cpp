#include "core/hub/Loom.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "core/hub/WorkerPool.h"
#include "platform/app/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {

struct DelayedQueueItem {
    double time = 0;      ///< game time it is due at, once stamped
    float delay = 0;
    bool stamped = false; ///< false while queued from a background thread and not yet seen
    std::function<void()> action;
};

// The queues are class-wide rather than inside one Loom, so a background thread never writes
// into a Loom that may have been destroyed meanwhile; whichever Loom updates drains them.
struct Queues {
    std::mutex actionsLock;
    std::vector<std::function<void()>> _actions;
    std::mutex delayedLock;
    std::vector<DelayedQueueItem> _delayed;
};

Queues& Shared() {
    // Never destroyed: a background action may still queue its answer while the process exits.
    static Queues* queues = new Queues;
    return *queues;
}

WorkerPool& Workers() {
    static WorkerPool pool(Loom::maxThreads);
    return pool;
}

void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Loom.Update: a queued action failed: ") + e.what());
    } catch (...) {
        Log::Exception("Loom.Update: a queued action failed with an unknown error");
    }
}

}  // namespace

Loom* Loom::Current() {
    if (Loom* live = _current.Get()) return live;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    // Its creation step makes it current.
    return scene->CreateNode("Loom")->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
    if (!action) {
        Log::Error("Loom.QueueOnMainThread: the action is empty");
        return;
    }
    Queues& q = Shared();
    if (!(time > 0)) {
        if (time != 0)
            Log::Warning("Loom.QueueOnMainThread: the delay " + std::to_string(time) +
                         " is not a positive number; the action runs in the next frame");
        std::lock_guard guard(q.actionsLock);
        q._actions.push_back(std::move(action));
        return;
    }
    DelayedQueueItem item;
    item.delay = time;
    item.action = std::move(action);
    if (std::this_thread::get_id() == s_mainThread.load()) {
        item.time = Time::timeAsDouble() + time;
        item.stamped = true;
    }
    std::lock_guard guard(q.delayedLock);
    q._delayed.push_back(std::move(item));
}

void Loom::RunAsync(std::function<void()> action) {
    if (!action) {
        Log::Error("Loom.RunAsync: the action is empty");
        return;
    }
    // Claim a slot atomically: checking and incrementing apart would let two callers both take
    // the last one.
    for (int running = numThreads.load();;) {
        if (running >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running = numThreads.load();
        } else if (numThreads.compare_exchange_weak(running, running + 1)) {
            break;
        }
    }
    Workers().Submit([action = std::move(action)] {
        struct Release {
            ~Release() { numThreads.fetch_sub(1); }  // also when the action throws
        } release;
        action();
    });
}

void Loom::ResetForTests() {
    Queues& q = Shared();
    {
        std::lock_guard guard(q.actionsLock);
        q._actions.clear();
    }
    std::lock_guard guard(q.delayedLock);
    q._delayed.clear();
}

void Loom::Awake() {
    _current = this;
    s_mainThread.store(std::this_thread::get_id());
}

void Loom::OnDisable() {
    if (_current.Get() == this) _current.Reset();
}

void Loom::Update() {
    Queues& q = Shared();
    // Local lists, not members: an action may destroy this Loom.
    std::vector<std::function<void()>> _currentActions;
    {
        std::lock_guard guard(q.actionsLock);
        _currentActions.swap(q._actions);
    }
    for (const auto& action : _currentActions) RunGuarded(action);

    const double now = Time::timeAsDouble();
    std::vector<DelayedQueueItem> _currentDelayed;
    {
        std::lock_guard guard(q.delayedLock);
        std::vector<DelayedQueueItem> waiting;
        for (DelayedQueueItem& item : q._delayed) {
            if (!item.stamped) {
                item.time = now + item.delay;
                item.stamped = true;
            }
            (item.time <= now ? _currentDelayed : waiting).push_back(std::move(item));
        }
        q._delayed.swap(waiting);
    }
    for (const DelayedQueueItem& item : _currentDelayed) RunGuarded(item.action);
}

}  // namespace qv
