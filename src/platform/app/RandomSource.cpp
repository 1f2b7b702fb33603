#include "platform/app/RandomSource.h"

namespace qv {

int RandomSource::Range(int a, int b) {
    if (a >= b) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely: draws past the last whole multiple of `span`
    // are thrown away (rare: span is at most 2^32).
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = 0;
    do {
        draw = m_engine();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % span));
}

uint64_t RandomSource::FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace qv
