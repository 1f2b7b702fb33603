// One frame of a free game with a 60-block tower standing in the field: the real game booted
// headless, free play started, and 60 unit cubes set down the way a child would drop them, in
// four columns, so the tower reaches above the top line and the field has scrolled. Each
// iteration steps one frame at the game's double speed: physics, the height probe, the blocks'
// physics steps, scrolling, and (in the first benchmark) drawing at 540 x 960, waited for
// until the driver has finished it (as every headless frame is), so the figure is the frame's
// whole cost and not only the time to queue its drawing.
// The tower at rest (its bodies asleep) and, as the worst case, with sleeping off. The counter
// settle_awake_frames tells how long the tower stayed awake after its last cube landed. The
// "Landings" cases keep a landing's juice always playing (the top cube's squash and its dust
// puff every 12 frames, the height label counting up every 24): their difference from the
// tower at rest is what the juice costs.
// Targets: a whole frame under 4 ms; game logic and physics under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "flows/FlowSupport.h"
#include "game/blocks/Block.h"
#include "game/blocks/BlockLanding.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/FreePortraitController.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/app/Application.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ScreenshotRecorder.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

constexpr int kBlocks = 60;
constexpr int kColumns = 4;

FreePortraitController* FreeField(GameHarness& game) {
    for (const auto& root : game.Frames().GetScene().Roots())
        if (root->Name() == "FreePortraitGame") return root->GetComponent<FreePortraitController>();
    return nullptr;
}

const Node* CubeTemplate(const FreePortraitController& field) {
    for (const auto& t : field.commonBlocks)
        if (t && t->Name() == "square1") return t.get();
    return nullptr;
}

/// Sets a cube down just above the top of its column and lets it settle.
bool DropCube(GameHarness& game, FreePortraitController& field, const Node& cube, MoveBlock*& top, float x) {
    MoveBlock* block = field.maker->CreateBlock(cube, field.m_BlockPos[1].Get(), nullptr);
    if (!block) return false;
    const float base = top ? top->Root()->Position().y + 0.5f * MoveBlock::Shared().m_Scale
                           : MoveBlock::Shared().m_Point0->Position().y;
    block->StartMove();
    block->GetNode()->Parent()->SetPosition({x, base + 0.5f * MoveBlock::Shared().m_Scale + 0.08f, 0});
    block->EndMove();
    if (block->State() != BlockState::Drop) return false;
    top = block;
    return game.Frames().StepUntil([&] { return block->State() == BlockState::Movable || block->State() == BlockState::Fixed; },
                                   600);
}

int settleAwakeFrames = 0;  ///< of the 300 frames after the last cube landed

/// The game at home with a returning player, free play started and the tower built; null on
/// any failure (reported to the benchmark).
std::unique_ptr<GameHarness> TowerGame(benchmark::State& state, bool render) {
    GameBootOptions options;
    options.beforeBoot = [](const std::filesystem::path&) { SaveReturningPlayer(); };
    auto game = std::make_unique<GameHarness>(options);
    if (render && !game->Frames().EnableRendering()) {
        state.SkipWithError("no headless renderer");
        return nullptr;
    }
    // QUORVEL_BENCH_SHOTS=DIR writes every 120th frame there, to look at the tower being built.
    if (const char* shots = std::getenv("QUORVEL_BENCH_SHOTS"); render && shots) {
        ScreenshotRecorder::Settings settings;
        settings.every = 120;
        settings.everyFolder = shots;
        game->Frames().GetScene().AddService(
            std::make_unique<ScreenshotRecorder>(game->Frames().GetApp(), settings), ServiceSlot::Screenshots);
    }
    if (!game->StepUntilShowing("UIHome")) {
        state.SkipWithError("the game did not reach home");
        return nullptr;
    }
    if (!game->TapWidget("UIHome", "btn_freemode/btn")) {
        state.SkipWithError("no free play button");
        return nullptr;
    }
    game->Frames().StepFrames(120);
    FreePortraitController* field = FreeField(*game);
    const Node* cube = field ? CubeTemplate(*field) : nullptr;
    if (!field || !cube) {
        state.SkipWithError("no free field or no unit cube");
        return nullptr;
    }
    MoveBlock* tops[kColumns] = {};
    for (int i = 0; i < kBlocks; ++i) {
        const int column = i % kColumns;
        const float x = -3.0f + 2.0f * static_cast<float>(column);
        if (!DropCube(*game, *field, *cube, tops[column], x)) {
            state.SkipWithError("a cube of the tower did not settle");
            return nullptr;
        }
    }
    // The probe measures, the field scrolls, the tower comes to rest: how many of these frames
    // had the tower awake is what each landing costs in play.
    settleAwakeFrames = 0;
    PhysicsWorld& world = PhysicsWorld::Of(game->Frames().GetScene());
    for (int f = 0; f < 300; ++f) {
        game->Frames().StepFrames(1);
        settleAwakeFrames += world.AwakeBodyCount() > 2;  // more than the probe and a straggler
    }
    return game;
}

/// One frame with a landing's juice under way: a squash and a puff every 12 frames, the label
/// counting up to the height again every 24.
void LandingJuice(FreePortraitController& field, MoveBlock& top, int frame) {
    if (frame % 12 != 0) return;
    if (auto* squash = top.GetBlock()->GetComponent<LandingSquash>()) squash->Play(0.1f);
    const Vec3 at = top.Root()->Position();
    Singleton<Facade>::Current().SendMessage(GameField::BlockLanded, BlockLanding{{at.x, at.y}, 6, 1});
    if (frame % 24 != 0 || !field.m_Slider) return;
    const float y = field.m_Slider->Position().y, metres = field.Height;
    field.SetSliderPos(y, metres - 0.5f);
    field.SetSliderPos(y, metres);
}

void FieldFrame(benchmark::State& state, bool render, bool awake = false, bool landings = false) {
    LogCapture quiet;
    auto game = TowerGame(state, render);
    if (!game) return;
    FreePortraitController* field = FreeField(*game);
    // The worst case: every block of the tower in the solver each step, as while it sways.
    PhysicsWorld::Of(game->Frames().GetScene()).SetAllowSleeping(!awake);
    Node* top = field->m_Pool && field->m_Pool->ChildCount() > 0 ? field->m_Pool->GetChild(field->m_Pool->ChildCount() - 1) : nullptr;
    MoveBlock* landing = top ? top->GetComponentInChildren<MoveBlock>(true) : nullptr;
    int frame = 0;
    for (auto _ : state) {
        if (landings && landing) LandingJuice(*field, *landing, frame++);
        game->Frames().StepFrames(1);
    }
    Node* pool = field->m_Pool.Get();
    state.counters["blocks"] = pool ? static_cast<double>(pool->ChildCount()) : 0;
    state.counters["height_m"] = field->Height;
    state.counters["scroll_steps"] = field->moveIndex;
    state.counters["awake"] = PhysicsWorld::Of(game->Frames().GetScene()).AwakeBodyCount();
    state.counters["settle_awake_frames"] = settleAwakeFrames;
    if (landings) state.counters["puffs"] = field->Dust() ? field->Dust()->Playing() : -1;
}

void BM_FreeFieldFrameWithTower(benchmark::State& state) { FieldFrame(state, true); }
BENCHMARK(BM_FreeFieldFrameWithTower)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldLogicAndPhysicsWithTower(benchmark::State& state) { FieldFrame(state, false); }
BENCHMARK(BM_FreeFieldLogicAndPhysicsWithTower)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldFrameWithTowerAndLandings(benchmark::State& state) { FieldFrame(state, true, false, true); }
BENCHMARK(BM_FreeFieldFrameWithTowerAndLandings)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldLogicAndPhysicsWithTowerAndLandings(benchmark::State& state) { FieldFrame(state, false, false, true); }
BENCHMARK(BM_FreeFieldLogicAndPhysicsWithTowerAndLandings)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldFrameWithAwakeTower(benchmark::State& state) { FieldFrame(state, true, true); }
BENCHMARK(BM_FreeFieldFrameWithAwakeTower)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldLogicAndPhysicsWithAwakeTower(benchmark::State& state) { FieldFrame(state, false, true); }
BENCHMARK(BM_FreeFieldLogicAndPhysicsWithAwakeTower)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldFrameWithAwakeTowerAndLandings(benchmark::State& state) { FieldFrame(state, true, true, true); }
BENCHMARK(BM_FreeFieldFrameWithAwakeTowerAndLandings)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FreeFieldLogicAndPhysicsWithAwakeTowerAndLandings(benchmark::State& state) { FieldFrame(state, false, true, true); }
BENCHMARK(BM_FreeFieldLogicAndPhysicsWithAwakeTowerAndLandings)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace qv::test
