// Start-up of the whole game, as a returning player meets it: build/quorvel is started headless
// on a fresh persistent folder that already holds a saved player (so it goes straight home), and
// quits on the first frame the home screen is active (--quit-when-active UIHome). Home opens
// only after the loading screen has heard that the panel package is in, and the other packages
// (music, sprites, blocks) are asked for in the same frame and are read long before the loading
// bar has filled, so by then every package is loaded and the game is idle.
// Headless, nothing is shown, so neither program draws the frames nothing reads: both draw
// the frame they end on, so the game's peak includes home drawn once (its pictures uploaded).
// A window draws every frame and shows the loading bar for its full second.
//
// Measured per run: wall time from spawn to home drawn, and the child's peak resident memory
// (ru_maxrss from wait4). Home counts as reached when the program writes "MainLoop: quit after",
// which it does once the last frame (home, with every picture it shows) is drawn and the GPU
// has finished it; what follows is tear-down (saving, closing the driver), reported apart as
// to_exit_ms. Each iteration also runs the baseline, quorvel_empty_window: the same
// platform, renderer and audio driver with an empty scene, for as many frames as the game
// needs to reach home (empty_window_ms is timed to the same line of its own). Its peak is what the driver's window costs by itself; the game's own
// memory is the game's peak minus it, both measured in the same run (game_own_MB). The CPU
// time of both (user and system, every thread) is reported too: on a busy machine it wavers far
// less than the wall time.
// Targets: under 150 ms to home, game_own_MB under 30.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveLoadManager.h"
#include "platform/app/Application.h"

extern char** environ;

namespace {

using namespace qv;
namespace fs = std::filesystem;

/// build/quorvel: the benchmarks live in build/bench/.
fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "quorvel";
}

/// build/bench/quorvel_empty_window, beside the benchmarks.
fs::path EmptyWindowBinary() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "quorvel_empty_window";
}

/// A fresh persistent folder holding a returning player's settings and profile.
fs::path PrepareReturningPlayer() {
    const fs::path folder = fs::temp_directory_path() / ("quorvel-bench-startup-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    LaunchOptions options;
    options.headless = true;
    options.dataDir = folder;
    Application app(options);
    app.MakeCurrent();
    SystemSetting settings;
    settings.language = "English";
    SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    UserData user;
    user.userID = "bench";
    SaveLoadManager::Save(user, UserData::File, SaveLoadManager::kFolder);
    return folder;
}

struct RunResult {
    bool ok = false;
    double seconds = 0;      ///< spawn to the last frame drawn (to exit if the line never came)
    double exitSeconds = 0;  ///< spawn to exit
    double peakMegabytes = 0;
    double cpuSeconds = 0;  ///< user + system time of the child, every thread
};

/// Frames the game steps from start to the first frame of home (see the game's log line
/// "'UIHome' is active after N frames"); the baseline steps as many.
constexpr int kFramesToHome = 63;

/// What the main loop writes after its last frame was drawn and finished, before tearing down.
constexpr std::string_view kDrawnLine = "MainLoop: quit after";

RunResult RunOnce(std::vector<std::string> args) {
    const std::string binary = args.front();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The log goes to stderr, unbuffered: read through a pipe, it tells when home was drawn.
    int logPipe[2];
    if (pipe(logPipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, logPipe[0]);
    posix_spawn_file_actions_addclose(&actions, logPipe[1]);

    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(logPipe[1]);
    if (spawned != 0) {
        close(logPipe[0]);
        return result;
    }
    std::optional<double> drawn;
    std::string log;
    char chunk[4096];
    for (ssize_t got; (got = read(logPipe[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (drawn) continue;  // keep draining so the child never blocks on a full pipe
        log.append(chunk, static_cast<size_t>(got));
        if (log.find(kDrawnLine) != std::string::npos) drawn = since();
    }
    close(logPipe[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return result;
    result.exitSeconds = since();
    result.seconds = drawn.value_or(result.exitSeconds);
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void BM_StartupToHome(benchmark::State& state) {
    const fs::path game = GameBinary();
    const fs::path empty = EmptyWindowBinary();
    for (const fs::path& binary : {game, empty}) {
        if (!fs::exists(binary)) {
            state.SkipWithError(("no program at " + binary.string()).c_str());
            return;
        }
    }
    double peak = 0, emptyPeak = 0, emptySeconds = 0, cpu = 0, emptyCpu = 0, toExit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = PrepareReturningPlayer();
        const fs::path emptyData = data.string() + "-empty";
        const RunResult baseline = RunOnce({empty.string(), "--headless", "--frames", std::to_string(kFramesToHome),
                                            "--data-dir", emptyData.string(), "--seed", "1"});
        fs::remove_all(emptyData);
        state.ResumeTiming();
        const RunResult run = RunOnce({game.string(), "--headless", "--data-dir", data.string(), "--quit-when-active",
                                       "UIHome", "--seed", "1"});
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
        if (!run.ok || !baseline.ok) {
            state.SkipWithError(run.ok ? "the empty window failed" : "the game did not reach home (non-zero exit)");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
        emptyPeak = std::max(emptyPeak, baseline.peakMegabytes);
        emptySeconds += baseline.seconds;
        toExit += run.exitSeconds;
        cpu += run.cpuSeconds;
        emptyCpu += baseline.cpuSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["peak_rss_MB"] = peak;
    state.counters["empty_window_MB"] = emptyPeak;
    state.counters["game_own_MB"] = peak - emptyPeak;
    state.counters["empty_window_ms"] = 1000.0 * emptySeconds / runs;
    state.counters["to_exit_ms"] = 1000.0 * toExit / runs;
    state.counters["cpu_ms"] = 1000.0 * cpu / runs;
    state.counters["empty_window_cpu_ms"] = 1000.0 * emptyCpu / runs;
}
BENCHMARK(BM_StartupToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
