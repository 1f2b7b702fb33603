// Pointer scripts: reading and playing many steps at one time (a long recorded check, or a
// hostile script) must stay linear in the number of steps.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "platform/scene/Scene.h"

namespace {

std::string TapsAtOneTime(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "1 tap " + std::to_string(i % 500) + " 20 " + std::to_string(i % 32) + "\n";
    return text;
}

void BM_ParseTapsAtOneTime(benchmark::State& state) {
    const std::string text = TapsAtOneTime(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(qv::ParsePointerScript(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseTapsAtOneTime)->Range(1000, 64000)->Complexity();

// Every tap goes down in one frame and up in a later one.
void BM_PlayTapsAtOneTime(benchmark::State& state) {
    const auto parsed = qv::ParsePointerScript(TapsAtOneTime(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        qv::Scene scene;
        qv::Input input(scene);
        qv::PointerScriptPlayer player(parsed.steps);
        player.Play(1.0, {540, 960}, input);
        player.Play(1.2, {540, 960}, input);
        benchmark::DoNotOptimize(player.Finished());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlayTapsAtOneTime)->Range(1000, 64000)->Complexity();

}  // namespace
