// The level list in the real game booted headless and drawn at 540 x 960: opening it the first
// time (the panel made, every row built from the level table, one frame drawn), and one frame
// while a finger drags the list up and down over about three rows (scrolling, clipping, the
// rows' star animations, drawing every visible row). Targets: opening under 50 ms; a scrolling frame under 3 ms.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <memory>
#include <string>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/scene/Node.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

constexpr const char* kList = "UILevel";

/// A returning player at home, drawn headless; null (reported) on any failure.
std::unique_ptr<GameHarness> HomeGame(benchmark::State& state) {
    auto game = DrawnGameAtHome(state);
    if (!game) return nullptr;
    game->Frames().StepFrames(30);
    return game;
}

/// What the home screen's Levels button does, then the frame that builds and draws the list.
void OpenList(GameHarness& game) {
    Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kList, kList));
    Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string("UIHome"));
    game.Frames().StepFrames(1);
}

int Rows(GameHarness& game) {
    Node* content = game.Find(kList, "Scroll View/Viewport/Content");
    return content ? static_cast<int>(content->ChildCount()) - 3 : 0;
}

void BM_LevelListOpen(benchmark::State& state) {
    LogCapture quiet;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = HomeGame(state);
        if (!game) return;
        state.ResumeTiming();
        OpenList(*game);
        state.PauseTiming();
        rows = Rows(*game);
        if (!game->Showing(kList) || rows <= 0) {
            state.SkipWithError("the list did not open with its rows");
            return;
        }
        game.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LevelListOpen)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_LevelListScrollFrame(benchmark::State& state) {
    LogCapture quiet;
    auto game = HomeGame(state);
    if (!game) return;
    OpenList(*game);
    const int rows = Rows(*game);
    if (rows <= 0) {
        state.SkipWithError("the list has no rows");
        return;
    }
    game->Frames().StepFrames(90);  // the star animations of the first showing have played
    // The finger goes down in the middle of the list and moves 24 px a frame, turning near the
    // ends of the window.
    TestHarness& frames = game->Frames();
    Vec2 finger{270, 480};
    float step = -24;
    frames.PointerDown(finger);
    frames.StepFrames(1);
    for (auto _ : state) {
        if (finger.y + step < 120 || finger.y + step > 840) step = -step;
        finger.y += step;
        frames.PointerMove(finger);
        frames.StepFrames(1);
    }
    frames.PointerUp(finger);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LevelListScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace qv::test
