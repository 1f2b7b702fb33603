#pragma once
// CountUp: a shown figure that climbs to a new, higher value over a short time instead of
// jumping, easing out so it slows as it arrives, and lands exactly on the value. A lower value
// is jumped to at once (a tower that lost blocks, a new game). The owner steps it every frame
// and shows Value().

#include <algorithm>

namespace qv {

class CountUp {
public:
    /// Shows `value` at once; any count under way ends.
    void JumpTo(float value) {
        m_from = m_to = m_value = value;
        m_elapsed = m_seconds = 0;
    }

    /// Counts from the value shown now up to `target` over `seconds`. A target below the shown
    /// value, or no time to count in, is jumped to; the target already being counted to keeps
    /// its count going.
    void RiseTo(float target, float seconds) {
        if (target == m_to && Counting()) return;
        if (target <= m_value || seconds <= 0) {
            JumpTo(target);
            return;
        }
        m_from = m_value;
        m_to = target;
        m_elapsed = 0;
        m_seconds = seconds;
    }

    /// Advances the count by `dt` seconds; true when the shown value changed.
    bool Step(float dt) {
        if (!Counting()) return false;
        m_elapsed = std::min(m_elapsed + std::max(dt, 0.0f), m_seconds);
        const float u = m_elapsed / m_seconds;
        const float left = 1 - u;
        const float eased = 1 - left * left * left;
        // The last step lands on the target itself, not on a sum that misses it by a rounding.
        m_value = u >= 1 ? m_to : std::min(m_from + (m_to - m_from) * eased, m_to);
        return true;
    }

    float Value() const { return m_value; }
    float Target() const { return m_to; }
    bool Counting() const { return m_value != m_to; }

private:
    float m_from = 0;
    float m_to = 0;
    float m_value = 0;
    float m_elapsed = 0;
    float m_seconds = 0;
};

}  // namespace qv
