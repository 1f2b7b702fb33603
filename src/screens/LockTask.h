#pragma once
// The grown-up's task of the child lock: three numbers, written as words, to tap in order on nine
// shuffled keys showing the digits 1 to 9. Reading the words (and not the digits) is what a small
// child cannot do; a child tapping keys at random hits the one order in 504.
//
//   LockTaskMaker maker;
//   LockTask task = maker.Next(Application::Current()->Random());
//   // task.keys[slot] is the digit on key `slot`; tap task.sequence[0], [1], [2] in turn.

#include <array>
#include <optional>

namespace qv {

class RandomSource;

struct LockTask {
    static constexpr int kLength = 3;
    static constexpr int kKeys = 9;

    /// The digits (1..9, all different) to tap, in order.
    std::array<int, kLength> sequence{};
    /// The digit shown on each key, a shuffle of 1..9.
    std::array<int, kKeys> keys{};

    bool operator==(const LockTask&) const = default;
    /// Same numbers in the same order: the same task to a grown-up, whatever the keys show.
    bool SameAsk(const LockTask& other) const { return sequence == other.sequence; }
};

/// Draws tasks; never the same numbers twice in a row.
class LockTaskMaker {
public:
    LockTask Next(RandomSource& random);
    /// The task handed out last, if any.
    const std::optional<LockTask>& Last() const { return m_last; }

private:
    std::optional<LockTask> m_last;
};

/// The localisation key of a number's word, "lock_num_1" to "lock_num_9".
const char* LockNumberKey(int digit);

}  // namespace qv
