#pragma once
// TimerManager: one repeating timer (in game time) that ticks a list of timer events.
//
//   timers->StartTimer(0.5f);
//   timers->AddTimerEvent(std::make_shared<TimerEvent>([] { Blink(); }));
//
// The first tick comes one interval after StartTimer. Main thread only.

#include <memory>
#include <vector>

#include "core/hub/Manager.h"
#include "core/hub/TimerEvent.h"

namespace qv {

class TimerManager : public Manager {
public:
    float Interval() const { return interval; }
    bool Running() const { return run; }

    /// Starts ticking every `interval` seconds. Throws std::logic_error when the timer already
    /// runs; an interval that is not a positive number is logged and the timer stays stopped.
    void StartTimer(float interval);
    void StopTimer();

    /// Adds a timer event; one already in the list (or null) is ignored.
    void AddTimerEvent(const std::shared_ptr<TimerEvent>& timer);
    /// These act only on a timer event in the list.
    void RemoveTimerEvent(const std::shared_ptr<TimerEvent>& timer);
    void StopTimerEvent(const std::shared_ptr<TimerEvent>& timer);
    void ResumeTimerEvent(const std::shared_ptr<TimerEvent>& timer);
    size_t TimerEventCount() const { return objects.size(); }

    /// One tick over the list, in the order added. Events added or removed by a tick take
    /// effect from the next one; a failing event is logged and the others still tick.
    void Run();

private:
    bool Contains(const std::shared_ptr<TimerEvent>& timer) const;

    bool run = false;
    float interval = 0;
    std::vector<std::shared_ptr<TimerEvent>> objects;
};

}  // namespace qv
