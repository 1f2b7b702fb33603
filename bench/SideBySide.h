#pragma once
// Our physics world and a plain Box2D world timed step by step in the same loop, so their ratio
// is measured in one run; the benchmark's iteration time is ours.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace qv::bench {

struct SideBySideTimes {
    double ours = 0;       ///< seconds, all steps
    double reference = 0;  ///< seconds, all steps
    int64_t steps = 0;

    double OursMicros() const { return steps ? ours / static_cast<double>(steps) * 1e6 : 0; }
    double ReferenceMicros() const { return steps ? reference / static_cast<double>(steps) * 1e6 : 0; }
    double Ratio() const { return reference > 0 ? ours / reference : 0; }
};

/// Runs the benchmark's loop: one step of ours, then one of the plain world, each timed.
template <class StepOurs, class StepPlain>
SideBySideTimes TimeSideBySide(benchmark::State& state, StepOurs stepOurs, StepPlain stepPlain) {
    using Clock = std::chrono::steady_clock;
    SideBySideTimes times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stepOurs();
        const auto t1 = Clock::now();
        stepPlain();
        const auto t2 = Clock::now();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        times.ours += mine;
        times.reference += std::chrono::duration<double>(t2 - t1).count();
        ++times.steps;
        state.SetIterationTime(mine);
    }
    return times;
}

}  // namespace qv::bench
