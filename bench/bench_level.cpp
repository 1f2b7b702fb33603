// Level field benchmarks on the headless drawing path (off-screen OpenGL): the frame in which the
// countdown ends and the build is judged (the picture of the tower, the result record, the
// result screen asked for) must stay a frame, under 16 ms, so nothing stutters as the stars
// come; beside it, an ordinary frame of the same field for comparison. The tower is the Eiffel
// Tower, rebuilt by the automatic builder through the touch path.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <memory>

#include "core/hub/GameField.h"
#include "flows/FlowSupport.h"
#include "game/autoplay/LevelBuilder.h"
#include "game/field/LevelPortraitController.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

LevelPortraitController* LevelField(GameHarness& game) {
    for (const auto& root : game.Frames().GetScene().Roots())
        if (root->Name() == "LevelPortraitGame") return root->GetComponent<LevelPortraitController>();
    return nullptr;
}

/// The game with the tower built and judged once, drawn from the start.
std::unique_ptr<GameHarness> JudgedTower(benchmark::State& state) {
    auto game = DrawnGameAtHome(state);
    if (!game) return nullptr;
    auto* builder = game->Frames().GetScene().CreateNode("LevelBuilder")->AddComponent<LevelBuilder>();
    builder->levels = {"eiffel_tower"};
    if (!game->Frames().StepUntil([&] { return builder->Done(); }, 60 * 240) || !builder->Runs()[0].result) {
        state.SkipWithError("the tower was not judged");
        return nullptr;
    }
    return game;
}

void BM_LevelJudgingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto game = JudgedTower(state);
    if (!game) return;
    LevelPortraitController* field = LevelField(*game);
    int judged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The countdown again, a hair before its end: the next frame judges.
        field->stateFlag = 1;
        field->gameEnd = false;
        field->over = false;
        field->waitCountDownTime = LevelPortraitController::kCountdownSeconds - 1e-4f;
        state.ResumeTiming();
        game->Frames().StepFrames(1);
        judged += field->stateFlag == 2;
    }
    state.counters["judged"] = judged;
    state.counters["height_m"] = field->Height;
}
BENCHMARK(BM_LevelJudgingFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_LevelCapture(benchmark::State& state) {
    LogCapture quiet;
    auto game = JudgedTower(state);
    if (!game) return;
    LevelPortraitController* field = LevelField(*game);
    for (auto _ : state) benchmark::DoNotOptimize(field->GetCapture());
}
BENCHMARK(BM_LevelCapture)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_LevelFieldFrame(benchmark::State& state) {
    LogCapture quiet;
    auto game = JudgedTower(state);
    if (!game) return;
    for (auto _ : state) game->Frames().StepFrames(1);
}
BENCHMARK(BM_LevelFieldFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace qv::test
