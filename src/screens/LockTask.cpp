#include "screens/LockTask.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/app/RandomSource.h"

namespace qv {

namespace {

/// Fisher-Yates on our own random source, so a seed gives the same keys on every machine.
template <size_t N>
void Shuffle(std::array<int, N>& values, RandomSource& random) {
    for (int i = static_cast<int>(N) - 1; i > 0; --i)
        std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(random.Range(0, i + 1))]);
}

LockTask Draw(RandomSource& random) {
    LockTask task;
    std::iota(task.keys.begin(), task.keys.end(), 1);
    // The first digits of one shuffle are the numbers to tap; a second shuffle places the keys.
    Shuffle(task.keys, random);
    std::copy_n(task.keys.begin(), LockTask::kLength, task.sequence.begin());
    Shuffle(task.keys, random);
    return task;
}

}  // namespace

LockTask LockTaskMaker::Next(RandomSource& random) {
    LockTask task = Draw(random);
    // 504 orders: a repeat is rare, and one more draw almost never repeats again.
    while (m_last && task.SameAsk(*m_last)) task = Draw(random);
    m_last = task;
    return task;
}

const char* LockNumberKey(int digit) {
    static constexpr const char* kKeys[] = {"lock_num_1", "lock_num_2", "lock_num_3", "lock_num_4", "lock_num_5",
                                            "lock_num_6", "lock_num_7", "lock_num_8", "lock_num_9"};
    if (digit < 1 || digit > 9) return "";
    return kKeys[digit - 1];
}

}  // namespace qv
