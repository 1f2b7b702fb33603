// Share card benchmarks on the headless drawing path (off-screen OpenGL), from the map's share
// popup of a built building: the frame in which the card opens (the off-screen card is laid out
// and drawn), the frame in which Save is pressed (the card is read back and handed to a
// background thread) — both must stay under 16 ms — and a whole save, from the press until the
// picture is in the album and the player is told, which must stay under 300 ms. An ordinary
// frame with the popup open is measured beside them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "BenchGame.h"

#include <memory>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "data/SaveLoadManager.h"
#include "data/records/GameData.h"
#include "data/records/SystemSetting.h"
#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "screens/UIShare.h"
#include "share/QuorvelScreenShotHelper.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

constexpr const char* kShare = "UIShare_Map";

/// A parent's game (child lock off) with the first building built, at the map's share popup,
/// saving into a pictures folder of its own.
struct ShareBench {
    TempFolders folders;
    std::unique_ptr<GameHarness> game;

    explicit ShareBench(benchmark::State& state) {
        setenv("QUORVEL_PICTURES_DIR", (folders.Root() / "Pictures").c_str(), 1);
        GameBootOptions options;
        options.beforeBoot = [](const std::filesystem::path&) {
            SaveReturningPlayer();
            SystemSetting settings;
            settings.language = "English";
            settings.childLock = false;
            SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
            GameData progress;
            StarData built("great_wall");
            built.star = 3;
            progress.levels.Add(built);
            SaveLoadManager::Save(progress, GameData::File, SaveLoadManager::kFolder);
        };
        game = std::make_unique<GameHarness>(options);
        if (!game->Frames().EnableRendering() || !game->StepUntilShowing("UIHome") ||
            !game->TapWidget("UIHome", "Top/btns/btn_map") || !game->StepUntilShowing("UIMap")) {
            state.SkipWithError("the game did not reach the map");
            game.reset();
            return;
        }
        game->Frames().StepFrames(2);
        if (!game->TapWidget("UIMap", "Map0/Item1") || !game->StepUntilShowing("UIBuildInfo")) {
            state.SkipWithError("the building's popup did not open");
            game.reset();
            return;
        }
        game->Frames().StepFrames(2);
        Open();
    }
    ~ShareBench() { unsetenv("QUORVEL_PICTURES_DIR"); }

    void Open() {
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kShare, "UIShare"));
        game->Frames().StepFrames(1);
    }
    UISharePopup* Popup() const { return dynamic_cast<UISharePopup*>(game->Panel(kShare)); }
    /// Until the last save has been reported and its popup has closed; then the popup again.
    void Reopen() {
        while (QuorvelScreenShotHelper::Instance().Pending() > 0) game->Frames().StepFrames(1);
        game->Frames().StepFrames(5);  // the popup closes a moment after Save
        if (!game->Showing(kShare)) Open();
    }
};

/// An ordinary frame with the popup open, for comparison.
void BM_ShareIdleFrame(benchmark::State& state) {
    LogCapture quiet;
    ShareBench bench(state);
    if (!bench.game) return;
    for (auto _ : state) bench.game->Frames().StepFrames(1);
}
BENCHMARK(BM_ShareIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ShareCardOpenFrame(benchmark::State& state) {
    LogCapture quiet;
    ShareBench bench(state);
    if (!bench.game) return;
    for (auto _ : state) {
        state.PauseTiming();
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string(kShare));
        bench.game->Frames().StepFrames(1);
        state.ResumeTiming();
        bench.Open();
    }
}
BENCHMARK(BM_ShareCardOpenFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ShareSaveFrame(benchmark::State& state) {
    LogCapture quiet;
    ShareBench bench(state);
    if (!bench.game) return;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reopen();
        state.ResumeTiming();
        bench.Popup()->SaveImage();
        bench.game->Frames().StepFrames(1);
    }
    bench.Reopen();
}
BENCHMARK(BM_ShareSaveFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ShareWholeSave(benchmark::State& state) {
    LogCapture quiet;
    ShareBench bench(state);
    if (!bench.game) return;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reopen();
        state.ResumeTiming();
        bench.Popup()->SaveImage();
        do bench.game->Frames().StepFrames(1);
        while (QuorvelScreenShotHelper::Instance().Pending() > 0);
    }
}
BENCHMARK(BM_ShareWholeSave)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

}  // namespace
}  // namespace qv::test
