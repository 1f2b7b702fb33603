#pragma once
// The start shared by the benchmarks that play the real game: a returning player booted headless
// and drawn, stepped to the home screen.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"

namespace qv::test {

/// The game at home, drawn; null (reported to the benchmark) when it cannot draw or never
/// reaches home.
inline std::unique_ptr<GameHarness> DrawnGameAtHome(benchmark::State& state) {
    GameBootOptions options;
    options.beforeBoot = [](const std::filesystem::path&) { SaveReturningPlayer(); };
    auto game = std::make_unique<GameHarness>(options);
    if (!game->Frames().EnableRendering()) {
        state.SkipWithError("no headless renderer");
        return nullptr;
    }
    if (!game->StepUntilShowing("UIHome")) {
        state.SkipWithError("the game did not reach home");
        return nullptr;
    }
    return game;
}

}  // namespace qv::test
