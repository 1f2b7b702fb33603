// The ranking service: the in-memory order (rank and neighbours of a new result among a million),
// saveAndList over a real SQLite file, and the start-up rebuild of the order from that file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "rank/RankOrder.h"
#include "rank/RankService.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::rank;

// Three costs are timed separately: RankOrder alone in memory, a save through RankService into
// SQLite, and the construction of a service over a filled file. The last two share the file that
// StoreFile fills on its first call. BM_StartUpRebuild deletes that file when it ends, so a
// benchmark that needs it must be registered earlier.
RankEntry Random(std::mt19937& random, std::int64_t id) {
    RankEntry e;
    e.id = id;
    e.userID = "u" + std::to_string(id % 5000);
    e.buildHeight = std::uniform_real_distribution<double>(0, 60)(random);
    e.userGameTime = std::uniform_int_distribution<int>(10, 900)(random);
    e.buildCount = std::uniform_int_distribution<int>(1, 80)(random);
    return e;
}

void BM_RankOrderAmongAMillion(benchmark::State& state) {
    // Static, so the million inserts happen once and outside the timed loop. Entries added by the
    // loop stay in the order.
    static RankOrder order = [] {
        RankOrder built;
        std::mt19937 random(1);
        for (std::int64_t id = 1; id <= 1000000; ++id) built.Insert(Random(random, id));
        return built;
    }();
    std::mt19937 random(2);
    // Starts above the ids 1 to 1000000 of the fill, so no new entry repeats one.
    std::int64_t id = 2000000;
    for (auto _ : state) {
        const RankEntry e = Random(random, ++id);
        order.Insert(e);
        const std::size_t rank = order.RankOf(e);
        benchmark::DoNotOptimize(order.At(1));
        // The first rank has no neighbour above it, so it asks for rank 1 again.
        benchmark::DoNotOptimize(order.At(rank > 1 ? rank - 1 : 1));
        benchmark::DoNotOptimize(order.At(rank + 1));
    }
}
BENCHMARK(BM_RankOrderAmongAMillion)->Iterations(20000);

const fs::path& StoreFile() {
    static const fs::path file = [] {
        const fs::path f = fs::temp_directory_path() / ("quorvel_bench_rank_" + std::to_string(::getpid()) + ".sqlite");
        RankService service(OpenSqliteStore(f.string()));
        // Each of the 5000 users gets ten results. User u0 comes round again at i = 5000, with
        // time 260 and height 50.
        for (int i = 0; i < 50000; ++i)
            service.SaveAndList({{"ip", "10.0.0.1"}, {"userID", "u" + std::to_string(i % 5000)}, {"buildCount", "40"},
                                 {"userGameTime", std::to_string(60 + i % 600)}, {"buildHeight", std::to_string(i % 90)},
                                 {"userSex", "0"}},
                                "");
        return f;
    }();
    return file;
}

void BM_SaveAndListSqlite(benchmark::State& state) {
    RankService service(OpenSqliteStore(StoreFile().string()));
    int i = 0;
    for (auto _ : state) {
        // Braced elements are evaluated left to right, so the height below sees the raised i: the
        // first save sends time 101 and height 1.5.
        const Reply reply = service.SaveAndList({{"ip", "10.0.0.2"}, {"userID", "bench"}, {"buildCount", "40"},
                                                 {"userGameTime", std::to_string(100 + ++i % 500)},
                                                 {"buildHeight", std::to_string(i % 80) + ".5"}, {"userSex", "1"}},
                                                "");
        if (reply.status != 200) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_SaveAndListSqlite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_StartUpRebuild(benchmark::State& state) {
    // Fills the file before the clock runs, which matters when this benchmark is run alone.
    StoreFile();
    for (auto _ : state) {
        RankService service(OpenSqliteStore(StoreFile().string()));
        benchmark::DoNotOptimize(service.Count());
    }
    state.counters["results"] = static_cast<double>(RankService(OpenSqliteStore(StoreFile().string())).Count());
    // SQLite may leave its write-ahead log and shared-memory index beside the database. Removing a
    // file that is absent is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(StoreFile().string() + suffix);
}
BENCHMARK(BM_StartUpRebuild)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
