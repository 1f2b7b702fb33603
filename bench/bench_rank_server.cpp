// quorvel-rank under load, as a deployment meets it: a million stored results, then 64 clients
// posting results over kept-alive loopback connections at once; on SQLite and on PostgreSQL.
// Reports the requests answered a second and the 50th and 99th percentile of a request's time,
// and the server's start-up (rebuilding the ranking order from the store). The store's own share
// is reported beside them: how long its transactions took (p50/p99) and how many posts went in
// each, so a slow tail can be told apart from queueing in the HTTP layer.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/RankHttpServer.h"
#include "rank/RankService.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::rank;
using Clock = std::chrono::steady_clock;

// Both stores are filled with the same rows by plain SQL, since sending a million results through
// the service would take far longer. SqliteFile and Postgres each do this once per process, on
// first use, and Open then hands out a store over the result. One benchmark times building a
// RankService on it; the other puts a TimedStore between service and store and posts to a
// RankHttpServer from many threads. Available must be asked before Open, as it rules out a missing
// PostgreSQL.
constexpr int kStored = 1000000;
constexpr int kClients = 64;
// With 64 clients this makes 16000 posts in an iteration.
constexpr int kPostsPerClient = 250;

// The same million on both stores: heights 0-60 m, 1-80 blocks, 10-900 s, 5000 players.
constexpr const char* kFillColumns =
    "(user_id, ip, country, user_sex, build_count, game_time, build_height, created_at)";
// Uses syntax both databases accept, so just the source of g differs. For g = 1 the row is user
// u1, sex 1, 2 blocks, 17 seconds and 0.37 m. Dividing by 100.0 rather than 100 keeps the
// fraction.
constexpr const char* kFillValues =
    "'u' || (g % 5000), '10.*.*.3', '', g % 2, 1 + g % 80, 10 + (g * 7) % 890, (g * 37 % 6000) / 100.0, 0";

const fs::path& SqliteFile() {
    static const fs::path file = [] {
        const fs::path f = fs::temp_directory_path() / ("quorvel_bench_server_" + std::to_string(::getpid()) + ".sqlite");
        OpenSqliteStore(f.string());  // makes the table
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        // The recursion counts from 1 and stops once g reaches kStored, giving exactly a million
        // rows. As one statement the insert is one transaction, which spares a commit per row.
        const std::string fill = std::string("WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < ") +
                                 std::to_string(kStored) + ") INSERT INTO results " + kFillColumns + " SELECT " +
                                 kFillValues + " FROM n";
        // Timing a store that is empty or half filled would give meaningless figures, so the run
        // ends here.
        if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(SqliteFile().string() + suffix);
        });
        return f;
    }();
    return file;
}

/// A throw-away PostgreSQL holding the million, or nothing where PostgreSQL is not installed.
const std::optional<std::string>& Postgres() {
    // An empty result is remembered too, so a failed start is not tried again by the next
    // benchmark.
    static const std::optional<std::string> connection = []() -> std::optional<std::string> {
        // An exit handler cannot capture, so the folder and script are static. Both are
        // constructed before the handler is registered and are therefore destroyed after it has
        // run.
        static const fs::path dir = fs::temp_directory_path() / ("quorvel_bench_pg_" + std::to_string(::getpid()));
        static const std::string script = QUORVEL_SOURCE_DIR "/tools/pg/throwaway-postgres.sh";
        if (std::system((script + " start " + dir.string()).c_str()) != 0) return std::nullopt;
        std::atexit([] { std::system((script + " stop " + dir.string()).c_str()); });
        // The start script leaves the connection string in the first line of this file.
        std::ifstream in(dir / "connection");
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        OpenPostgresStore(line);  // makes the table
        PGconn* db = PQconnectdb(line.c_str());
        PGresult* filled = PQexec(db, (std::string("INSERT INTO results ") + kFillColumns + " SELECT " + kFillValues +
                                       " FROM generate_series(1, " + std::to_string(kStored) + ") AS g")
                                          .c_str());
        // An INSERT returns no rows, so success is COMMAND_OK. A connection that failed ends up
        // here as well, since libpq reports an error status for a null result.
        const bool ok = PQresultStatus(filled) == PGRES_COMMAND_OK;
        PQclear(filled);
        PQfinish(db);
        if (!ok) return std::nullopt;
        return line;
    }();
    return connection;
}

// Travels through Arg as an integer and is cast back in each benchmark.
enum Store { kSqlite, kPostgres };

/// Times each transaction of the store it wraps and counts the posts that went in it.
class TimedStore : public RankStore {
public:
    explicit TimedStore(std::unique_ptr<RankStore> inner) : m_Inner(std::move(inner)) {}
    std::vector<RankEntry> InsertAll(std::vector<RankEntry> entries) override {
        // Counted before the entries are moved away.
        const std::size_t posts = entries.size();
        const auto start = Clock::now();
        auto stored = m_Inner->InsertAll(std::move(entries));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Taken after the clock has been read, so waiting for the lock does not count as store
        // time. It guards both totals against concurrent calls.
        std::lock_guard lock(m_Mutex);
        commitMs.push_back(ms);
        // The local count hides the field of the same name, hence the explicit this.
        this->posts += posts;
        return stored;
    }
    void ForEach(const std::function<void(const RankEntry&)>& visit) override { m_Inner->ForEach(visit); }

    std::vector<double> commitMs;
    std::size_t posts = 0;

private:
    std::unique_ptr<RankStore> m_Inner;
    std::mutex m_Mutex;
};

// Sorts its own copy, so callers may pass values in any order. The index is rounded down: for
// 16000 values and q = 0.99 it is 15839. An empty list gives 0.
double Percentile(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * (sorted.size() - 1))];
}

// Dereferences the PostgreSQL connection unchecked, so Available must have returned true for that
// store.
std::unique_ptr<RankStore> Open(Store store) {
    return store == kSqlite ? OpenSqliteStore(SqliteFile().string()) : OpenPostgresStore(*Postgres());
}

bool Available(benchmark::State& state, Store store) {
    if (store == kPostgres && !Postgres()) {
        state.SkipWithError("no PostgreSQL server programs (Debian package postgresql)");
        return false;
    }
    state.SetLabel(store == kSqlite ? "SQLite" : "PostgreSQL");
    return true;
}

void BM_ServerStartUp(benchmark::State& state) {
    const auto store = static_cast<Store>(state.range(0));
    if (!Available(state, store)) return;
    // For SQLite this is the call that triggers the fill, as Available does not touch its file.
    Open(store);  // filled before the clock runs
    for (auto _ : state) {
        RankService service(Open(store));
        benchmark::DoNotOptimize(service.Count());
    }
}
BENCHMARK(BM_ServerStartUp)->Arg(kSqlite)->Arg(kPostgres)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SaveAndList64Clients(benchmark::State& state) {
    const auto store = static_cast<Store>(state.range(0));
    if (!Available(state, store)) return;
    auto timed = std::make_unique<TimedStore>(Open(store));
    // Kept because ownership passes to the service on the next line. The reference stays valid for
    // as long as the service keeps the store.
    TimedStore& commits = *timed;
    RankService service(std::move(timed));
    ServerOptions options;
    options.postsPerMinute = 1000000;  // every client posts from the loopback address
    // Above the 250 posts each client sends, so no connection reaches this limit midway.
    options.keepAliveRequests = 1000;
    RankHttpServer server(service, options);
    // Port 0 lets the system choose a free port, and Bind returns the one chosen.
    const int port = server.Bind("127.0.0.1", 0);
    // Listen blocks until the server is stopped, so it gets its own thread.
    std::thread serving([&] { server.Listen(); });
    // Clients arrive once the server answers, as after a deployment's start.
    for (httplib::Client probe("127.0.0.1", port); !probe.Get("/health");)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<double> latencies;
    std::mutex failuresMutex;
    std::string failures;
    for (auto _ : state) {
        // Each thread appends to its own element and the outer vector is never resized, so
        // latencies need no lock.
        std::vector<std::vector<double>> perClient(kClients);
        std::vector<std::thread> clients;
        const auto start = Clock::now();
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_read_timeout(30, 0);
                client.set_tcp_nodelay(true);  // as curl, the game's client, sends
                for (int i = 0; i < kPostsPerClient; ++i) {
                    // Client 3 at i = 61 sends time 121 and height 1.5.
                    const std::string body = "ip=10.0.0." + std::to_string(c) + "&userID=client" + std::to_string(c) +
                                             "&buildCount=40&userGameTime=" + std::to_string(60 + i) +
                                             "&buildHeight=" + std::to_string(i % 60) + ".5&userSex=1";
                    const auto sent = Clock::now();
                    const auto reply = client.Post("/routineRank/saveAndList", body, "application/x-www-form-urlencoded");
                    if (!reply || reply->status != 200) {  // counted as missing below
                        std::lock_guard lock(failuresMutex);
                        // Just the first failure is kept as a sample; the number of failures comes
                        // from the missing latencies.
                        if (failures.empty()) failures = reply ? "HTTP " + std::to_string(reply->status) + " " + reply->body
                                                               : "no answer: " + httplib::to_string(reply.error()) + " (client " + std::to_string(c) +
                                                                     ", post " + std::to_string(i) + ")";
                        continue;
                    }
                    perClient[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                }
            });
        // All threads must have finished before their vectors are read.
        for (auto& client : clients) client.join();
        // The iteration's time is the wall time of the whole crowd, including starting and joining
        // the threads.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        for (const auto& own : perClient) latencies.insert(latencies.end(), own.begin(), own.end());
    }
    // Stopping makes Listen return, and only then can the join finish. Afterwards the commit
    // figures can be read without the lock.
    server.Stop();
    serving.join();
    const std::size_t expected = static_cast<std::size_t>(state.iterations()) * kClients * kPostsPerClient;
    if (latencies.size() != expected)
        state.SkipWithError((std::to_string(expected - latencies.size()) + " of " + std::to_string(expected) +
                             " requests were not answered 200; the first: " + failures).c_str());
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["commit_p50_ms"] = Percentile(commits.commitMs, 0.50);
    state.counters["commit_p99_ms"] = Percentile(commits.commitMs, 0.99);
    // Shows how far posts were grouped: 16000 posts in 500 transactions would give 32.
    state.counters["posts_per_commit"] = commits.commitMs.empty() ? 0.0 : static_cast<double>(commits.posts) / commits.commitMs.size();
    // kIsRate divides by the manually set time, so 16000 answers in 4 seconds read as 4000 a
    // second.
    state.counters["requests"] = benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveAndList64Clients)->Arg(kSqlite)->Arg(kPostgres)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
