// What a player waits for while a free result is ranked: the game's drawn frames while the post
// to a ranking server is under way. The server is quorvel-rank's own service over a thousand
// stored results, behind a loopback route that takes 300 ms to answer, as a far server would;
// every frame of the wait must stay short (the request runs on the network worker).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "BenchGame.h"
#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/records/GameData.h"
#include "harness/LogCapture.h"
#include "net/LoopbackServer.h"
#include "rank/RankService.h"
#include "screens/UIFreeResult.h"
#include "ui/PanelMsg.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

// Opens the free result screen again and again and times each drawn frame until the screen's
// address lookup and post are over. A local server stands in for the distant one, and two
// environment variables, set before the game is made, lead the game to it. The frame that opens
// the screen is reported apart from the frames of the wait. Teardown runs from the game to the
// server to the folder, so each goes before what it depends on.
void BM_DrawnFrameWhileRanking(benchmark::State& state) {
    test::LogCapture quiet;
    const auto folder = std::filesystem::temp_directory_path() / ("quorvel_bench_rank_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Declared before the server, whose route uses it by reference, so it is destroyed after the
    // server.
    rank::RankService service(rank::OpenSqliteStore((folder / "rank.sqlite").string()));
    for (int i = 0; i < 1000; ++i)
        service.SaveAndList({{"ip", "10.0.0.1"}, {"userID", "u" + std::to_string(i)}, {"buildCount", "30"},
                             {"userGameTime", std::to_string(60 + i % 300)}, {"buildHeight", std::to_string(i % 50)},
                             {"userSex", "0"}},
                            "");
    test::LoopbackServer far;
    far.server.Post("/routineRank/saveAndList", [&](const httplib::Request& req, httplib::Response& res) {
        // The delay is spent on a server thread, so a long game frame cannot come from this sleep
        // itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rank::Form form(req.params.begin(), req.params.end());
        res.set_content(service.SaveAndList(form, req.remote_addr).body, "application/json");
    });
    // Answers without a delay, so nearly all of the wait belongs to the post.
    far.server.Get("/ip", [](const httplib::Request&, httplib::Response& res) { res.set_content("10.9.8.7", "text/plain"); });
    far.Start();
    // The last argument replaces a value already set in the environment. setenv copies the text,
    // so the temporary string may go.
    setenv("QUORVEL_RANK_URL", far.Url("").c_str(), 1);
    setenv("QUORVEL_IP_ECHO", far.Url("/ip").c_str(), 1);

    auto game = test::DrawnGameAtHome(state);
    if (game && !game->TapWidget("UIHome", "btn_freemode/btn")) state.SkipWithError("no free play button");
    if (!game || state.error_occurred()) return;
    game->Frames().StepFrames(120);
    auto& hub = Singleton<Facade>::Current();
    double slowest = 0, total = 0, opening = 0;
    int frames = 0;
    for (auto _ : state) {
        auto result = std::make_shared<LeaderParameters>();
        result->num = 12;
        result->time = 47;
        result->high = 12.5f;
        result->sex = "Girl";
        // The result must be in place before the messages below open the screen that shows it.
        ConfigManager::Current().Set(GameField::OverParameters, result);
        // From the second iteration on, the previous result screen is still up and has to be
        // closed before a new one is opened.
        hub.SendMessage(Global::Colse_UIPanel, std::string("UIFreeResult"));
        hub.SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIFreeResult", "UIFreeResult"));
        auto* panel = dynamic_cast<UIFreeResult*>(game->Panel("UIFreeResult"));
        if (!panel) {
            state.SkipWithError("no result screen");
            break;
        }
        const auto waitStart = Clock::now();
        bool first = true;  // the frame that builds the result screen and starts the request
        // The body runs before the condition is first asked, because the request starts within the
        // first frame. Testing beforehand could end the wait before it began.
        do {
            const auto start = Clock::now();
            game->Frames().StepFrames(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (first) {
                opening = std::max(opening, ms);
                first = false;
                // In a do-while loop this jumps to the condition, so the wait can also end
                // straight after the opening frame.
                continue;
            }
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
        } while ((panel->IsLookingUp() || panel->IsPosting()) && Clock::now() - waitStart < std::chrono::seconds(10));
        // A post still under way here means that the ten-second limit ended the loop.
        if (panel->IsPosting()) state.SkipWithError("the post never finished");
    }
    state.counters["opening_frame_ms"] = opening;
    state.counters["slowest_frame_ms"] = slowest;
    // No waiting frames are counted if the loop broke off early, hence the guard against dividing
    // by zero.
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames_waiting"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    unsetenv("QUORVEL_RANK_URL");
    unsetenv("QUORVEL_IP_ECHO");
    game.reset();
    far.Stop();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawnFrameWhileRanking)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
