#pragma once
// TimerEvent: one job of the TimerManager, called on every tick of the manager's timer while it
// is not stopped.

#include <functional>
#include <string>
#include <utility>

namespace qv {

class TimerEvent {
public:
    explicit TimerEvent(std::function<void()> onTick, std::string name = {})
        : m_onTick(std::move(onTick)), m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    bool Stopped() const { return m_stopped; }
    /// Ticks received while not stopped.
    int TickCount() const { return m_tickCount; }

    void Stop() { m_stopped = true; }
    void Resume() { m_stopped = false; }
    /// Calls the job unless stopped.
    void Tick() {
        if (m_stopped) return;
        ++m_tickCount;
        if (m_onTick) m_onTick();
    }

private:
    std::function<void()> m_onTick;
    std::string m_name;
    bool m_stopped = false;
    int m_tickCount = 0;
};

}  // namespace qv
