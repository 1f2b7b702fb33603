#pragma once
// Routines: C++20 coroutines stepped by the scene's frame, the way long-running game work is
// written. A routine function returns `Routine` and waits with `co_await`:
//
//   Routine Blink(Node* n) {
//       for (;;) { n->SetActive(!n->ActiveSelf()); co_await Seconds{0.2f}; }
//   }
//   auto handle = component->StartRoutine(Blink(node));
//
// Waits: NextFrame{} (the next frame's routine step), Seconds{s} (scaled time), RealSeconds{s}
// (unscaled real time), EndOfFrame{} (after rendering), FixedStep{} (after the next physics
// step), any object with a `bool keepWaiting()` member (checked every frame), another Routine
// (started at once; the caller continues when it ends) or a RoutineHandle (waits for it).
// A started routine runs at once up to its first wait. Routines die with the node of the
// component that started them (deactivating or destroying it), and can be stopped, paused and
// resumed through their handle.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace qv {

class RoutineScheduler;

struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct Seconds {
    float seconds = 0;
};
struct RealSeconds {
    float seconds = 0;
};

/// Waits while the predicate holds true / until it turns true; checked once per frame.
struct WaitWhile {
    std::function<bool()> predicate;
    bool keepWaiting() { return predicate(); }
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool keepWaiting() { return !predicate(); }
};

template <class W>
concept KeepWaitingObject = requires(W& w) {
    { w.keepWaiting() } -> std::convertible_to<bool>;
};

/// Handle of a started routine. Safe to keep after the routine ended (it then reports finished).
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, uint32_t slot, uint32_t generation)
        : m_scheduler(scheduler), m_slot(slot), m_generation(generation) {}

    void Stop() const;
    void Pause() const;
    void Resume() const;
    /// True while the routine has not ended or been stopped (paused routines are running).
    bool IsRunning() const;
    bool IsPaused() const;
    bool IsValid() const { return m_scheduler != nullptr; }

    uint32_t Slot() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }
    bool operator==(const RoutineHandle&) const = default;

private:
    RoutineScheduler* m_scheduler = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Custom, Child };

class Routine;

/// What a suspended routine waits for; filled by its co_await, read by the scheduler.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> keepWaiting;
    std::unique_ptr<Routine> childToStart;  ///< `co_await SomeRoutine()`
    RoutineHandle childHandle;              ///< `co_await handle`
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Awaiter await_transform(NextFrame) { return Set(WaitKind::NextFrame); }
        Awaiter await_transform(EndOfFrame) { return Set(WaitKind::EndOfFrame); }
        Awaiter await_transform(FixedStep) { return Set(WaitKind::FixedStep); }
        Awaiter await_transform(Seconds s) { wait.seconds = s.seconds; return Set(WaitKind::Seconds); }
        Awaiter await_transform(RealSeconds s) {
            wait.seconds = s.seconds;
            return Set(WaitKind::RealSeconds);
        }
        Awaiter await_transform(Routine&& child) {
            wait.childToStart = std::make_unique<Routine>(std::move(child));
            return Set(WaitKind::Child);
        }
        Awaiter await_transform(RoutineHandle handle) {
            wait.childHandle = handle;
            return Set(WaitKind::Child);
        }
        template <KeepWaitingObject W>
        Awaiter await_transform(W&& w) {
            if constexpr (std::is_lvalue_reference_v<W>) {
                auto* p = &w;  // lives in the coroutine frame for the whole wait
                wait.keepWaiting = [p] { return static_cast<bool>(p->keepWaiting()); };
            } else {
                auto p = std::make_shared<std::remove_cvref_t<W>>(std::forward<W>(w));
                wait.keepWaiting = [p] { return static_cast<bool>(p->keepWaiting()); };
            }
            return Set(WaitKind::Custom);
        }

    private:
        Awaiter Set(WaitKind kind) {
            wait.kind = kind;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

}  // namespace qv
