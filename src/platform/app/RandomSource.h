#pragma once
// RandomSource: the game's uniform random integers. Seeded, it gives the same sequence on every
// machine (the engine and the reduction to a range are fixed here, not left to the library).
// Main thread only.

#include <cstdint>
#include <random>

namespace qv {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : m_engine(seed), m_seed(seed) {}

    /// A uniform integer in [a, b): b is excluded. When a >= b, returns a.
    int Range(int a, int b);

    uint64_t Seed() const { return m_seed; }
    /// Restarts the sequence from `seed`.
    void Reseed(uint64_t seed) {
        m_engine.seed(seed);
        m_seed = seed;
    }

    /// A seed from the operating system's entropy source.
    static uint64_t FreshSeed();

private:
    std::mt19937_64 m_engine;
    uint64_t m_seed;
};

}  // namespace qv
