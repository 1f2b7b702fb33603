// The ranking service and quorvel-rank's HTTP routes, on a real SQLite file, on a throw-away
// PostgreSQL, and on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LoopbackServer.h"
#include "ThrowawayPostgres.h"
#include "geo/GeoIpCountry.h"
#include "http/RankHttpServer.h"
#include "page/LeaderboardPage.h"
#include "platform/net/HttpClient.h"
#include "rank/RankService.h"

namespace qv::rank {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a form that the service accepts as it stands, so a test changes only the field it cares
// about. Values stay strings, which lets a test post malformed numbers. `userSex` must stay last:
// EveryFieldIsChecked removes the last pair to get a form with a field missing.
Form Result(const std::string& user, const std::string& height, const std::string& time = "60",
            const std::string& count = "20") {
    return {{"ip", "10.1.2.3"}, {"userID", user}, {"buildCount", count}, {"userGameTime", time},
            {"buildHeight", height}, {"userSex", "0"}};
}

// The list has six fixed slots: 0 to 2 hold the top three, 3 the nearest result above the
// poster's, 4 the nearest below, and 5 the poster's own. A slot with nobody to show has an empty
// `userID`.
json List(const Reply& reply) { return json::parse(reply.body)["obj"]["rotineRankList"]; }

class RankServiceTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so each must leave nothing behind for the next.
    fs::path file = fs::temp_directory_path() / ("quorvel_rank_test_" + std::to_string(::getpid()) + ".sqlite");
    void TearDown() override {
        // SQLite in write-ahead mode keeps two more files beside the database, and they belong to
        // it: all three go together. Removing a file that does not exist is no error here.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
};

enum class StoreKind { Sqlite, Postgres };

/// The same service behaviour on either store.
class RankStoreTest : public RankServiceTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    // Filled only for the PostgreSQL run, and used from then on as the switch between stores:
    // Open, RefuseUser and the server program's start all look at whether it holds a value.
    std::optional<std::string> postgres;
    void SetUp() override {
        if (GetParam() != StoreKind::Postgres) return;
        postgres = test::FreshPostgresDatabase();
        if (!postgres) GTEST_SKIP() << "no throw-away PostgreSQL in this run (tools/pg/throwaway-postgres.sh)";
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test, and then there is no database to drop.
        if (postgres) test::DropPostgresDatabase(*postgres);
        RankServiceTest::TearDown();
    }
    // Each call makes another store on the same data. Tests use that to restart a service, and to
    // read what was really committed without asking the service under test.
    std::unique_ptr<RankStore> Open() const {
        return postgres ? OpenPostgresStore(*postgres) : OpenSqliteStore(file.string());
    }
};

// The lambda puts the store's name into the test's name, as in
// Stores/RankStoreTest.EveryFieldIsChecked/Postgres, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Stores, RankStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres"; });

// Stores heights 10 to 50 through one service, destroys it at the end of the block, and asks a
// second one, which can know those results only from the store.
TEST_P(RankStoreTest, RepliesTopThreeNeighboursAndOwnAndSurvivesARestart) {
    {
        RankService service(Open());
        for (int i = 1; i <= 5; ++i) service.SaveAndList(Result("p" + std::to_string(i), std::to_string(i * 10)), "");
    }
    RankService service(Open());  // the order is rebuilt from the store
    EXPECT_EQ(service.Count(), 5u);
    // A decimal comma is accepted and comes back as a point. 25.5 falls between p3 (30) and p2
    // (20), so these two are the neighbours, and p5, p4 and p3 above it make its rank 4.
    const Reply reply = service.SaveAndList(Result("me", "25,5"), "");
    ASSERT_EQ(reply.status, 200);
    const json list = List(reply);
    ASSERT_EQ(list.size(), 6u);
    const std::vector<std::string> users = {list[0]["userID"], list[1]["userID"], list[2]["userID"],
                                            list[3]["userID"], list[4]["userID"], list[5]["userID"]};
    EXPECT_EQ(users, (std::vector<std::string>{"p5", "p4", "p3", "p3", "p2", "me"}));
    EXPECT_EQ(list[5]["listNumber"], 4);
    EXPECT_EQ(list[5]["buildHeight"], "25.5");
    EXPECT_EQ(list[5]["ip"], "10.*.*.3");  // never the whole address
    // Equal heights: the quicker first, then the newer.
    service.SaveAndList(Result("quick", "50", "10"), "");
    // Both new results stand 50 high in 10 seconds and so beat p5, which took 60. "tie" is the
    // newer of the two, which gives the order tie, quick, p5: rank 1 for "tie" and index 1 for
    // "quick".
    EXPECT_EQ(List(service.SaveAndList(Result("tie", "50", "10"), ""))[5]["listNumber"], 1);
    EXPECT_EQ(service.Top(3)[1].userID, "quick");
}

// A store that holds the first transaction until released, so the posts that arrive meanwhile
// queue up and go in one batch, and that records each batch it is given.
class GatedStore : public RankStore {
public:
    explicit GatedStore(std::unique_ptr<RankStore> inner) : m_Inner(std::move(inner)) {}
    // Notes the batch's users before the entries are moved away, then holds the very first batch
    // until Release. Later batches pass straight through to the inner store.
    std::vector<RankEntry> InsertAll(std::vector<RankEntry> entries) override {
        {
            std::unique_lock lock(m_Mutex);
            const bool first = m_Batches.empty();
            std::vector<std::string> users;
            for (const RankEntry& e : entries) users.push_back(e.userID);
            m_Batches.push_back(users);
            // Waiting gives up the mutex, so Batches and Release can still take it while the first
            // transaction is held. The flag stays set, so a release that comes before the wait is
            // not lost.
            if (first) m_Open.wait(lock, [this] { return m_Released; });
        }
        try {
            return m_Inner->InsertAll(std::move(entries));
        } catch (...) {
            std::lock_guard lock(m_Mutex);
            // The last recorded batch is the failing one only while batches come one at a time.
            // With two inserts running at once, this would have to remember its own batch. The
            // exception goes on to the service, whose handling of it is what the tests look at.
            m_Failed.push_back(m_Batches.back());
            throw;
        }
    }
    void ForEach(const std::function<void(const RankEntry&)>& visit) override { m_Inner->ForEach(visit); }
    void Release() {
        std::lock_guard lock(m_Mutex);
        m_Released = true;
        m_Open.notify_all();
    }
    // Returns a copy made under the lock, because PostTogether polls it while the service is
    // adding batches.
    std::vector<std::vector<std::string>> Batches() {
        std::lock_guard lock(m_Mutex);
        return m_Batches;
    }
    std::vector<std::vector<std::string>> Failed() {
        std::lock_guard lock(m_Mutex);
        return m_Failed;
    }

private:
    std::unique_ptr<RankStore> m_Inner;
    std::mutex m_Mutex;
    std::condition_variable m_Open;
    bool m_Released = false;
    std::vector<std::vector<std::string>> m_Batches, m_Failed;
};

/// Makes the store refuse any result posted by `user`, as a full disk or a broken table would.
void RefuseUser(const std::optional<std::string>& postgres, const fs::path& sqliteFile, const std::string& user) {
    if (postgres) {
        // Both statements go in one PQexec, which returns the result of the last one; an error in
        // the first ends the string there, so the single status check covers both.
        PGconn* db = PQconnectdb(postgres->c_str());
        PGresult* done = PQexec(db, ("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.user_id = '" + user +
                                     "' THEN RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
                                     "CREATE TRIGGER refuse BEFORE INSERT ON results FOR EACH ROW EXECUTE FUNCTION refuse();")
                                        .c_str());
        EXPECT_EQ(PQresultStatus(done), PGRES_COMMAND_OK) << PQerrorMessage(db);
        PQclear(done);
        PQfinish(db);
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(sqliteFile.c_str(), &db);
    // The trigger is stored in the database file, so it also acts on stores opened later. The
    // `results` table must exist first, and the message text matters: the batch test looks for it
    // in the failures.
    EXPECT_EQ(sqlite3_exec(db, ("CREATE TRIGGER refuse BEFORE INSERT ON results WHEN NEW.user_id = '" + user +
                                "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

/// `posts` results posted at once, one thread each, while the first transaction is held, so
/// all but the first go in one batch. Each thread's reply (or failure) comes back in its slot.
struct Burst {
    // Slot i belongs to thread i. A post that failed leaves a default reply here and its error
    // text in `failures`; one that succeeded leaves its failure text empty.
    std::vector<Reply> replies;
    std::vector<std::string> failures;
};
// Posts number 0 alone, waits until the store holds it, starts the others, lets them queue, and
// only then opens the gate. `form` is called on the posting threads, so it must not change shared
// state.
Burst PostTogether(RankService& service, GatedStore& gate, int posts, const std::function<Form(int)>& form) {
    // Both vectors get their full size before any thread starts. The threads then write to
    // separate elements and need no lock, and nothing is reallocated under them.
    Burst burst{std::vector<Reply>(posts), std::vector<std::string>(posts)};
    std::vector<std::thread> threads;
    // The exception has to be caught inside the thread: one that leaves a std::thread's function
    // ends the whole test program.
    auto post = [&](int i) {
        try {
            burst.replies[i] = service.SaveAndList(form(i), "");
        } catch (const std::exception& e) {
            burst.failures[i] = e.what();
        }
    };
    threads.emplace_back(post, 0);
    // Starting the others earlier could let them join post 0 in the first batch, and the store
    // would see no queue at all.
    test::WaitReal([&] { return !gate.Batches().empty(); });
    for (int i = 1; i < posts; ++i) threads.emplace_back(post, i);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the others queue behind the first
    // Must come before the joins, since every thread is waiting, directly or behind the first
    // batch, for the gate to open.
    gate.Release();
    for (auto& t : threads) t.join();
    return burst;
}

TEST_P(RankStoreTest, PostsArrivingTogetherShareATransactionAndEachGetsItsOwnRank) {
    constexpr int kPosts = 24;
    auto owned = std::make_unique<GatedStore>(Open());
    // Taken before the move. The service then owns the store, but the object stays where it is, so
    // the reference holds for as long as the service lives.
    GatedStore& gate = *owned;
    RankService service(std::move(owned));
    // Distinct heights, posted in a scrambled order: 1 m, 2 m, ... by thread (i * 7) % 24.
    const auto height = [](int i) { return (i * 7) % kPosts + 1; };
    const Burst burst = PostTogether(service, gate, kPosts, [&](int i) {
        return Result("p" + std::to_string(i), std::to_string(height(i)));
    });
    const auto batches = gate.Batches();
    ASSERT_GE(batches.size(), 2u);
    EXPECT_GT(batches[1].size(), 1u) << "the posts that waited went together";
    // One batch for each post would mean that nothing was shared.
    EXPECT_LT(batches.size(), static_cast<std::size_t>(kPosts));

    // Each reply is its own post's, ranked as if the posts had come one by one in the order
    // they were committed (the store's ids): above it exactly the higher ones stored before it.
    std::map<std::string, std::int64_t> ids;
    EXPECT_EQ(RankService{Open()}.Count(), static_cast<std::size_t>(kPosts)) << "all of them are in the store";
    Open()->ForEach([&](const RankEntry& e) { ids[e.userID] = e.id; });
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) {
        ASSERT_EQ(burst.replies[i].status, 200) << burst.failures[i];
        const json list = List(burst.replies[i]);
        const std::string me = "p" + std::to_string(i);
        EXPECT_EQ(list[5]["userID"], me);
        // Counts the posts that are both higher and stored earlier. A higher one with a larger id
        // was not there yet when this post was ranked, even if it shared the batch. With two such
        // posts above, the expected rank is 3.
        int above = 0;
        for (int j = 0; j < kPosts; ++j)
            if (height(j) > height(i) && ids["p" + std::to_string(j)] < ids[me]) ++above;
        EXPECT_EQ(list[5]["listNumber"], above + 1) << me;
        if (above > 0) {
            EXPECT_GT(std::stod(list[3]["buildHeight"].get<std::string>()), height(i));
        }
        // The slot is empty when nothing lower had been stored before this post, so there is no
        // height to compare.
        if (list[4]["userID"] != "") {
            EXPECT_LT(std::stod(list[4]["buildHeight"].get<std::string>()), height(i));
        }
    }
    EXPECT_EQ(service.Count(), static_cast<std::size_t>(kPosts));
    EXPECT_EQ(service.Top(1)[0].buildHeight, kPosts);
}

TEST_P(RankStoreTest, AStoreFailureFailsItsWholeBatchAndAcknowledgesNoneOfIt) {
    // The trigger set up next needs the `results` table, which opening a store creates; this store
    // itself is closed again at once.
    Open();  // makes the table
    RefuseUser(postgres, file, "refused");
    // The store itself keeps none of a transaction it could not finish.
    auto store = Open();
    std::vector<RankEntry> three(3);
    // Gives fine0, refused, fine2: the refusal comes in the middle, after one row of the
    // transaction has already been accepted.
    for (int i = 0; i < 3; ++i) three[i].userID = i == 1 ? "refused" : "fine" + std::to_string(i);
    EXPECT_THROW(store->InsertAll(three), std::runtime_error);
    store.reset();

    constexpr int kPosts = 12;
    auto owned = std::make_unique<GatedStore>(Open());
    GatedStore& gate = *owned;
    RankService service(std::move(owned));
    // The refused post is number 11, the last. Post 0 is the one held alone at the gate, so a
    // refusal there would fail a batch of one and show nothing about its companions.
    const Burst burst = PostTogether(service, gate, kPosts, [](int i) {
        return Result(i == kPosts - 1 ? "refused" : "p" + std::to_string(i), std::to_string(i + 1));
    });
    const auto failed = gate.Failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_GT(failed[0].size(), 1u) << "the refused post went in a batch with others";
    const std::set<std::string> failedUsers(failed[0].begin(), failed[0].end());
    std::set<std::string> stored;
    Open()->ForEach([&](const RankEntry& e) { stored.insert(e.userID); });
    for (int i = 0; i < kPosts; ++i) {
        const std::string user = i == kPosts - 1 ? "refused" : "p" + std::to_string(i);
        if (failedUsers.count(user)) {
            // Everyone in the failed batch gets the store's error, including those whose own rows
            // were fine, and none of them may be found in the store afterwards.
            EXPECT_NE(burst.failures[i].find("refused by the test"), std::string::npos) << user << ": " << burst.failures[i];
            EXPECT_EQ(stored.count(user), 0u) << user;
        } else {
            EXPECT_EQ(burst.replies[i].status, 200) << user << ": " << burst.failures[i];
            EXPECT_EQ(List(burst.replies[i])[5]["userID"], user);
            EXPECT_EQ(stored.count(user), 1u) << user;
        }
    }
    EXPECT_EQ(service.Count(), stored.size()) << "only what was committed is ranked";
    // A failed batch must not leave the service stuck or refusing: a later post starts a fresh
    // transaction and succeeds.
    EXPECT_EQ(service.SaveAndList(Result("after", "3"), "").status, 200) << "the next batch is served";
}

TEST_P(RankStoreTest, EveryFieldIsChecked) {
    RankService service(Open());
    // Several of these would pass a lenient number parser: strtod takes "nan" and "1e3" as
    // numbers, and reads 1.2 from "1.2.3" before it stops.
    const struct {
        const char* field;
        const char* value;
    } bad[] = {{"ip", "10.1.2"},          {"ip", "1.2.3.4'; DROP TABLE results; --"},
               {"userID", ""},            {"userID", "a b"},
               {"userID", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},  // 65
               {"buildCount", "-1"},      {"buildCount", "1e3"},
               {"userGameTime", "x"},     {"buildHeight", "nan"},
               {"buildHeight", "1.2.3"},  {"buildHeight", "500"},  // 20 blocks cannot stand 500 m high
               {"userSex", "2"}};
    for (const auto& b : bad) {
        // Each round starts from a valid form and spoils one field, so the 400 can only come from
        // that field.
        Form form = Result("u", "10");
        for (auto& [name, value] : form)
            if (name == b.field) value = b.value;
        const Reply reply = service.SaveAndList(form, "");
        EXPECT_EQ(reply.status, 400) << b.field << "=" << b.value;
        EXPECT_EQ(json::parse(reply.body)["status"], "400");
    }
    Form missing = Result("u", "10");
    // Drops `userSex`, the last pair that Result puts in.
    missing.pop_back();
    EXPECT_EQ(service.SaveAndList(missing, "").status, 400);
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(service.SaveAndList(Result("ok", "10"), "").status, 200);
}

TEST_F(RankServiceTest, HttpRoutesLimitsAndRefusals) {
    RankService service(OpenSqliteStore(file.string()));
    ServerOptions options;
    // The order of the posts below is tuned to this limit. The oversized body does not count, the
    // malformed form does: 200, 400 and 200 use up the three, and the next good post gets 429. An
    // added or moved post shifts where the limit strikes.
    options.postsPerMinute = 3;
    options.keepAliveRequests = 1;
    RankHttpServer server(service, options);
    // Port 0 lets the system choose a free one. Bind returns it, so the address is known before
    // the listening thread starts.
    const int port = server.Bind("127.0.0.1", 0);
    std::thread thread([&] { server.Listen(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    auto post = [&](const std::string& body) {
        auto request = http::HttpClient::PostForm(base + "/routineRank/saveAndList", body);
        test::WaitReal([&] { return request->IsDone(); });
        return std::make_pair(request->Status(), request->Body());
    };
    EXPECT_EQ(http::HttpClient::GetBlocking(base + "/", 2000).body, "127.0.0.1");
    EXPECT_NE(http::HttpClient::GetBlocking(base + "/cityjson?ie=utf-8", 2000).body.find("\"cip\":\"127.0.0.1\""), std::string::npos);
    EXPECT_EQ(json::parse(http::HttpClient::GetBlocking(base + "/service/getIpInfo2.php?ip=myip", 2000).body)["data"]["ip"], "127.0.0.1");

    const auto [tooBig, tooBigBody] = post(std::string(5000, 'a'));
    EXPECT_EQ(tooBig, 413);
    EXPECT_EQ(json::parse(tooBigBody)["status"], "413");
    const auto [ok, okBody] = post("ip=&userID=abc&buildCount=3&userGameTime=9&buildHeight=2.5&userSex=1");
    EXPECT_EQ(ok, 200);
    EXPECT_EQ(json::parse(okBody)["obj"]["rotineRankList"][5]["ip"], "127.*.*.1");  // the caller's address
    EXPECT_EQ(post("userID=abc").first, 400);
    EXPECT_EQ(post("ip=&userID=abc&buildCount=3&userGameTime=9&buildHeight=2.5&userSex=1").first, 200);
    const auto [limited, limitedBody] = post("ip=&userID=abc&buildCount=3&userGameTime=9&buildHeight=2.5&userSex=1");
    EXPECT_EQ(limited, 429);
    EXPECT_EQ(json::parse(limitedBody)["error"], "Too Many Requests");
    // Two results: only the posts answered with 200 were stored.
    EXPECT_EQ(json::parse(http::HttpClient::GetBlocking(base + "/health", 2000).body)["results"], 2);
    const std::string page = http::HttpClient::GetBlocking(base + "/leaderboard", 2000).body;
    EXPECT_NE(page.find("<h1>Top builders</h1>"), std::string::npos);
    EXPECT_NE(page.find("127***1"), std::string::npos);
    EXPECT_NE(page.find("2.50 m"), std::string::npos);
    EXPECT_EQ(page.find("abc"), std::string::npos) << "identifiers are not shown";
    // What a parent sees, as a browser builds it (when headless Chromium is installed; the
    // sanitizer run's preloaded libraries are not passed on to it).
    if (std::system("command -v chromium > /dev/null 2>&1") == 0) {
        // The time limit keeps a hanging browser from hanging the test. --dump-dom prints the
        // document after the browser has parsed it, so markup it had to repair would show up
        // changed.
        const std::string command = "timeout 60 env -u LD_PRELOAD chromium --headless --no-sandbox --disable-gpu --dump-dom " + base +
                                    "/leaderboard 2>/dev/null";
        std::string dom;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char chunk[4096];
            while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) dom.append(chunk, n);
            ::pclose(pipe);
        }
        EXPECT_NE(dom.find("<h1>Top builders</h1>"), std::string::npos) << dom;
        EXPECT_NE(dom.find("class=\"g girl\""), std::string::npos);
        EXPECT_NE(dom.find("127***1"), std::string::npos);
    }
    // Listen occupies its thread until the server is stopped, so the join must come second.
    server.Stop();
    thread.join();
}

TEST(LeaderboardPage, TheCountryHasALineOfItsOwnUnderTheMaskedName) {
    RankEntry far;
    // The page is given addresses that are already masked, and only leaves out the dots: 211.*.*.1
    // is shown as 211***1.
    far.ip = "211.*.*.1";
    far.country = "Korea, Republic of";  // long enough to wrap a phone's column
    far.buildHeight = 20.25;
    RankEntry local = far;
    local.ip = "127.*.*.1";
    local.country = "";
    RankEntry odd = far;
    // Markup inside a country name must reach the page as text, with its angle brackets escaped.
    odd.country = "<Atlantis>";
    const std::string page = LeaderboardPage({far, local, odd});
    EXPECT_NE(page.find("</span>211***1<span class=country>Korea, Republic of</span></td>"), std::string::npos) << page;
    EXPECT_NE(page.find("</span>127***1</td>"), std::string::npos) << "no empty country line";
    EXPECT_NE(page.find("<span class=country>&lt;Atlantis&gt;</span>"), std::string::npos);
    EXPECT_NE(page.find("<th class=rank>#</th>"), std::string::npos) << "the header sits over the centred ranks";
}

TEST(GeoIpCountry, LocalAddressesHaveNoCountry) {
    const GeoIpCountry countries;
    if (!countries.Available()) GTEST_SKIP() << "no GeoIP country database";
    EXPECT_EQ(countries.Of("127.0.0.1"), "");
    EXPECT_EQ(countries.Of("10.1.2.3"), "");
    EXPECT_EQ(countries.Of("192.168.0.7"), "");
    EXPECT_EQ(countries.Of("not an address"), "");
    // A public address must give a country; otherwise the empty answers above could come from a
    // lookup that never finds anything.
    EXPECT_NE(countries.Of("8.8.8.8"), "");
}

// quorvel-rank itself: --port and --data-dir (or --db), and an acknowledged result outlives a kill -9.
TEST_P(RankStoreTest, TheServerProgramKeepsAcknowledgedResultsThroughAKill) {
    // The program's own data directory. TearDown knows only the plain database file and its two
    // companions, so the test removes this one itself at the end.
    const fs::path dir = file.string() + ".d";
    const int port = test::ClosedPort();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // Forks, replaces the child with the server program, and returns once /health answers 200.
    // Both starts use the same port and the same data. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    auto start = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string portText = std::to_string(port), dirText = dir.string();
            ::freopen("/dev/null", "w", stdout);
            // Set in the child after the fork, so the test process's own environment is untouched.
            if (postgres) ::setenv("QUORVEL_RANK_DB", postgres->c_str(), 1);  // the way a password stays hidden
            execl(QUORVEL_RANK_BINARY, "quorvel-rank", "--host", "127.0.0.1", "--port", portText.c_str(), "--data-dir",
                  dirText.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl failed. _exit leaves without running the exit handlers and
            // buffer flushes the child inherited from the test program.
            _exit(127);
        }
        EXPECT_TRUE(test::WaitReal([&] { return http::HttpClient::GetBlocking(base + "/health", 200).status == 200; }));
        return pid;
    };
    const pid_t first = start();
    auto request = http::HttpClient::PostForm(base + "/routineRank/saveAndList",
                                              "ip=8.8.8.8&userID=kept&buildCount=3&userGameTime=9&buildHeight=2.5&userSex=1");
    ASSERT_TRUE(test::WaitReal([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Status(), 200);
    if (GeoIpCountry().Available()) {  // the country comes from the address the game sent
        EXPECT_NE(json::parse(request->Body())["obj"]["rotineRankList"][5]["country"], "");
    }
    // SIGKILL cannot be caught, so the server gets no chance to write anything on its way out:
    // what the second run finds was stored by the time the kill came.
    kill(first, SIGKILL);
    // Waits until the first server is really gone, and with it its hold on the port and the data,
    // before the second one starts.
    waitpid(first, nullptr, 0);
    const pid_t second = start();
    EXPECT_EQ(json::parse(http::HttpClient::GetBlocking(base + "/health", 2000).body)["results"], 1);
    kill(second, SIGTERM);
    waitpid(second, nullptr, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv::rank
