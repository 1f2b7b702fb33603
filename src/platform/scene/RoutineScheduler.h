#pragma once
// RoutineScheduler: runs the routines of one scene at the frame's routine points.
//
// A wait is checked only at a pass of the frame that begins after the wait was set, so a
// routine never resumes twice in one pass and NextFrame always means the next frame. Routines
// started while a pass runs are not stepped by that pass.

#include <cstdint>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Time.h"

namespace qv {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Clock& clock) : m_clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` and runs it up to its first wait. `owner` may be null (a routine of no
    /// component, ended only by its handle). An invalid routine gives an invalid handle.
    RoutineHandle Start(Routine routine, Component* owner);

    void Stop(RoutineHandle handle);
    void Pause(RoutineHandle handle);
    void Resume(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    bool IsPaused(RoutineHandle handle) const;

    /// Stops every routine started by `owner` (its node was deactivated or destroyed).
    void StopAllOwnedBy(const Component* owner);
    void StopAll();

    /// Frame points: after each physics step, the routine step after frame updates, and the end
    /// of the frame after rendering.
    void RunFixedStepWaits() { RunPass(Point::FixedStep); }
    void RunFrameWaits() { RunPass(Point::Frame); }
    void RunEndOfFrameWaits() { RunPass(Point::EndOfFrame); }

    /// Routines not yet ended.
    size_t Count() const { return m_live; }

private:
    enum class Point { FixedStep, Frame, EndOfFrame };

    struct Entry {
        Routine::Handle coroutine;
        Ref<Component> owner;
        bool hasOwner = false;
        uint32_t generation = 1;
        bool used = false;
        bool paused = false;
        bool running = false;
        bool stopRequested = false;
        uint64_t stampPass = 0;   ///< pass counter when the current wait began
        uint64_t stampFrame = 0;  ///< frame count when the current wait began
        double wakeTime = 0;      ///< Seconds / RealSeconds deadline
        int parent = -1;          ///< entry waiting for this one to end
        bool startedByParent = false;  ///< started by the parent's `co_await`: ends with it
    };

    void RunPass(Point point);
    bool IsDue(const Entry& e, Point point, uint64_t pass) const;
    int Allocate();
    Entry* Lookup(RoutineHandle handle);
    const Entry* Lookup(RoutineHandle handle) const;
    RoutineHandle HandleOf(int index) const;
    /// Resumes entry `index` and deals with what it does next (wait, child, end).
    void Step(int index);
    void AfterSuspend(int index);
    void Finish(int index);
    void ReleaseChildren(int index);
    void Free(int index);

    Clock& m_clock;
    std::vector<Entry> m_entries;
    std::vector<int> m_freeSlots;
    uint64_t m_pass = 1;
    size_t m_live = 0;
};

}  // namespace qv
