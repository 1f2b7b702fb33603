/*
 * Drives a list of shared timer events from one named repeating invoke. StartTimer schedules Run,
 * which calls Tick on the listed events; StopTimer cancels the schedule but leaves the list, so a
 * later StartTimer carries on with the same events. Events are matched by pointer, so two with
 * equal names stay distinct.
 */
#include "core/hub/TimerManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/app/Log.h"

namespace qv {

namespace {
const std::string kInvokeName = "TimerManager.Run";
}

void TimerManager::StartTimer(float newInterval) {
    if (run) throw std::logic_error("The timer is already running, you just need to add a timer.");
    // The negated comparison rejects NaN too, since NaN > 0 is false; isfinite then rules out
    // infinity.
    if (!(newInterval > 0) || !std::isfinite(newInterval)) {
        Log::Error("TimerManager.StartTimer: the interval " + std::to_string(newInterval) +
                   " is not a positive number; the timer stays stopped");
        return;
    }
    interval = newInterval;
    run = true;
    InvokeRepeating(kInvokeName, [this] { Run(); }, interval, interval);
}

void TimerManager::StopTimer() {
    run = false;
    CancelInvoke(kInvokeName);
}

bool TimerManager::Contains(const std::shared_ptr<TimerEvent>& timer) const {
    return std::find(objects.begin(), objects.end(), timer) != objects.end();
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerEvent>& timer) {
    if (timer && !Contains(timer)) objects.push_back(timer);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerEvent>& timer) {
    if (auto it = std::find(objects.begin(), objects.end(), timer); it != objects.end()) objects.erase(it);
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerEvent>& timer) {
    if (timer && Contains(timer)) timer->Stop();
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerEvent>& timer) {
    if (timer && Contains(timer)) timer->Resume();
}

void TimerManager::Run() {
    // The copied shared pointers keep a removed event alive until the pass ends: it still ticks if
    // its turn is yet to come, whereas a stopped one is skipped at once by Tick.
    const auto snapshot = objects;  // a tick may add or remove events
    for (const auto& timer : snapshot) {
        try {
            timer->Tick();
        } catch (const std::exception& e) {
            Log::Exception("TimerManager.Run: timer event '" + timer->Name() + "' failed: " + e.what());
        }
    }
}

}  // namespace qv
