/*
 * Runs coroutines from a table of reusable slots, addressed from outside by slot and generation.
 * Start steps a routine to its first wait; later RunPass visits the table at a given point of the
 * frame and steps the entries IsDue accepts. After each step AfterSuspend reads the wait left in
 * the promise and records a wake time, starts or links a child, or ends the routine. Ending a
 * child resumes its waiting parent, so Step, AfterSuspend and Finish can call one another in a
 * chain. Entries are therefore found again by index after a coroutine has run.
 */
#include "platform/scene/RoutineScheduler.h"

#include "platform/app/Log.h"
#include "platform/scene/Component.h"

namespace qv {

// ---- RoutineHandle ---------------------------------------------------------------------------

void RoutineHandle::Stop() const {
    if (m_scheduler) m_scheduler->Stop(*this);
}
void RoutineHandle::Pause() const {
    if (m_scheduler) m_scheduler->Pause(*this);
}
void RoutineHandle::Resume() const {
    if (m_scheduler) m_scheduler->Resume(*this);
}
bool RoutineHandle::IsRunning() const { return m_scheduler && m_scheduler->IsRunning(*this); }
bool RoutineHandle::IsPaused() const { return m_scheduler && m_scheduler->IsPaused(*this); }

// ---- RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

int RoutineScheduler::Allocate() {
    int index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<int>(m_entries.size());
        m_entries.emplace_back();
    }
    Entry& e = m_entries[index];
    // The generation survives the reset of the entry, so handles to the slot's earlier routine
    // still fail to match.
    const uint32_t generation = e.generation;
    e = Entry{};
    e.generation = generation;
    e.used = true;
    ++m_live;
    return index;
}

void RoutineScheduler::Free(int index) {
    Entry& e = m_entries[index];
    if (e.coroutine) e.coroutine.destroy();
    e.coroutine = {};
    e.used = false;
    // Invalidates the handles given out for this routine before the slot goes back on the free
    // list.
    ++e.generation;
    e.owner.Reset();
    m_freeSlots.push_back(index);
    --m_live;
}

RoutineHandle RoutineScheduler::HandleOf(int index) const {
    return RoutineHandle(const_cast<RoutineScheduler*>(this), static_cast<uint32_t>(index),
                         m_entries[index].generation);
}

RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle handle) {
    if (handle.Slot() >= m_entries.size()) return nullptr;
    Entry& e = m_entries[handle.Slot()];
    return (e.used && e.generation == handle.Generation()) ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Lookup(handle);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.IsValid()) return {};
    const int index = Allocate();
    Entry& e = m_entries[index];
    e.coroutine = routine.Release();
    e.hasOwner = owner != nullptr;
    e.owner = owner;
    // Taken before the first step: a routine that ends at once frees its slot, and this handle
    // then correctly reads as finished instead of naming a later user of the slot.
    const RoutineHandle handle = HandleOf(index);
    Step(index);
    return handle;
}

void RoutineScheduler::Step(int index) {
    auto coroutine = m_entries[index].coroutine;
    // Drops the previous wait, including its predicate, so that what AfterSuspend reads was set by
    // this resume.
    coroutine.promise().wait = RoutineWait{};
    // While this is set, Stop only leaves a request, because destroying a coroutine that is
    // executing is undefined behaviour. It also keeps the slot from being freed during resume.
    m_entries[index].running = true;
    coroutine.resume();  // may start, stop or free other entries; re-read by index afterwards
    m_entries[index].running = false;
    AfterSuspend(index);
}

void RoutineScheduler::AfterSuspend(int index) {
    Entry& e = m_entries[index];
    auto& promise = e.coroutine.promise();
    // Checked before done(), since a routine that threw is also done and its error would go
    // unlogged. The error stops here: a waiting parent continues as after a normal end.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("Routine: ") + ex.what());
        } catch (...) {
            Log::Exception("Routine: unknown exception");
        }
        Finish(index);
        return;
    }
    if (e.stopRequested || e.coroutine.done()) {
        Finish(index);
        return;
    }
    // IsDue compares these stamps so that a routine is not stepped twice in one pass, and frame
    // waits last until a later frame.
    e.stampPass = m_pass;
    e.stampFrame = m_clock.frameCount;
    RoutineWait& wait = promise.wait;
    switch (wait.kind) {
        // A wait of 0.2 begun at time 5.0 ends in the first later frame whose time has reached
        // 5.2.
        case WaitKind::Seconds: e.wakeTime = m_clock.time + wait.seconds; break;
        case WaitKind::RealSeconds: e.wakeTime = m_clock.realtime + wait.seconds; break;
        case WaitKind::Child: {
            if (wait.childToStart) {
                // Moved out to a local first, because the child may finish inside Step below and
                // resume the parent, which replaces the wait.
                Routine child = std::move(*wait.childToStart);
                wait.childToStart.reset();
                Component* owner = e.hasOwner ? e.owner.Get() : nullptr;
                const int childIndex = Allocate();  // may move m_entries: `e` is stale below
                Entry& c = m_entries[childIndex];
                c.coroutine = child.Release();
                c.hasOwner = owner != nullptr;
                c.owner = owner;
                c.parent = index;
                c.startedByParent = true;
                Step(childIndex);
            } else if (Entry* target = Lookup(wait.childHandle); target && target != &e) {
                target->parent = index;
            } else {
                Step(index);  // waiting for a routine that has already ended
            }
            break;
        }
        default: break;
    }
}

void RoutineScheduler::Finish(int index) {
    // Read before Free, which gives the slot up for reuse.
    const int parent = m_entries[index].parent;
    ReleaseChildren(index);
    Free(index);
    if (parent < 0 || !m_entries[parent].used) return;
    Entry& p = m_entries[parent];
    // A parent that no longer waits for a child must not be woken by this one.
    if (p.coroutine.promise().wait.kind != WaitKind::Child) return;
    if (p.paused || p.running) {
        // Continue at the next frame once it may run again.
        p.coroutine.promise().wait.kind = WaitKind::NextFrame;
        p.stampPass = m_pass;
        p.stampFrame = m_clock.frameCount;
        return;
    }
    // The parent goes on within the same call, so awaiting a child that ends at once costs no
    // frame.
    Step(parent);
}

void RoutineScheduler::ReleaseChildren(int index) {
    // A routine started by `co_await` ends with its caller; one merely awaited by handle goes on.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& c = m_entries[i];
        if (!c.used || c.parent != index) continue;
        // Unlinked before Stop, so that stopping the child does not touch the entry of the caller
        // that is ending.
        c.parent = -1;
        if (c.startedByParent) Stop(HandleOf(static_cast<int>(i)));
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Lookup(handle);
    if (!e) return;
    const int index = static_cast<int>(handle.Slot());
    if (e->running) {
        e->stopRequested = true;  // it ends when it next suspends
        return;
    }
    ReleaseChildren(index);
    const int parent = m_entries[index].parent;
    Free(index);
    if (parent >= 0 && m_entries[parent].used) {
        // Unlike Finish, stopping does not run the parent here; it is set to continue in the next
        // frame.
        Entry& p = m_entries[parent];
        p.coroutine.promise().wait.kind = WaitKind::NextFrame;
        p.stampPass = m_pass;
        p.stampFrame = m_clock.frameCount;
    }
}

void RoutineScheduler::Pause(RoutineHandle handle) {
    if (Entry* e = Lookup(handle)) e->paused = true;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
    if (Entry* e = Lookup(handle)) e->paused = false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // Pausing does not matter here, but a routine asked to stop counts as ended even before it
    // next suspends.
    const Entry* e = Lookup(handle);
    return e && !e->stopRequested;
}

bool RoutineScheduler::IsPaused(RoutineHandle handle) const {
    const Entry* e = Lookup(handle);
    return e && e->paused;
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        // A routine of this component that is executing right now is only marked and ends at its
        // next suspension.
        if (e.used && e.hasOwner && e.owner.Get() == owner) Stop(HandleOf(static_cast<int>(i)));
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].used) Stop(HandleOf(static_cast<int>(i)));
    }
}

bool RoutineScheduler::IsDue(const Entry& e, Point point, uint64_t pass) const {
    // A routine that suspended during this pass carries its number and is left out. One that waits
    // for FixedStep in pass 7 is due in a FixedStep pass 8, even within the same frame.
    if (!e.used || e.paused || e.running || e.stampPass >= pass) return false;
    const RoutineWait& wait = e.coroutine.promise().wait;
    const bool laterFrame = m_clock.frameCount > e.stampFrame;
    switch (point) {
        case Point::FixedStep: return wait.kind == WaitKind::FixedStep;
        case Point::EndOfFrame: return wait.kind == WaitKind::EndOfFrame;
        case Point::Frame:
            switch (wait.kind) {
                case WaitKind::NextFrame: return laterFrame;
                case WaitKind::Seconds: return laterFrame && m_clock.time >= e.wakeTime;
                case WaitKind::RealSeconds: return laterFrame && m_clock.realtime >= e.wakeTime;
                // The predicate is called only once a later frame has come, so it is not tested in
                // the frame where the wait began.
                case WaitKind::Custom: return laterFrame && !wait.keepWaiting();
                // Child waits end up here: they are ended by Finish or Stop, not by a pass.
                default: return false;
            }
    }
    return false;
}

void RoutineScheduler::RunPass(Point point) {
    const uint64_t pass = ++m_pass;
    // Slots added during the pass lie beyond this count and wait for the next pass; reused slots
    // below it are held back by their pass stamp.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.used) continue;
        // Tested before IsDue, so a paused or waiting routine is also cleared away once its owner
        // has been freed.
        if (e.hasOwner && !e.owner) {  // its component is gone
            Stop(HandleOf(static_cast<int>(i)));
            continue;
        }
        if (IsDue(e, point, pass)) Step(static_cast<int>(i));
    }
}

}  // namespace qv
