// The ranking service and quorvel-rank's HTTP routes, on a real SQLite file, on a throw-away
// PostgreSQL, and on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "LoopbackServer.h"
#include "ThrowawayPostgres.h"
#include "geo/GeoIpCountry.h"
#include "http/RankHttpServer.h"
#include "platform/net/HttpClient.h"
#include "rank/RankService.h"

namespace qv::rank {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Form Result(const std::string& user, const std::string& height, const std::string& time = "60",
            const std::string& count = "20") {
    return {{"ip", "10.1.2.3"}, {"userID", user}, {"buildCount", count}, {"userGameTime", time},
            {"buildHeight", height}, {"userSex", "0"}};
}

json List(const Reply& reply) { return json::parse(reply.body)["obj"]["rotineRankList"]; }

class RankServiceTest : public ::testing::Test {
protected:
    fs::path file = fs::temp_directory_path() / ("quorvel_rank_test_" + std::to_string(::getpid()) + ".sqlite");
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
};

enum class StoreKind { Sqlite, Postgres };

/// The same service behaviour on either store.
class RankStoreTest : public RankServiceTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    std::optional<std::string> postgres;
    void SetUp() override {
        if (GetParam() != StoreKind::Postgres) return;
        postgres = test::FreshPostgresDatabase();
        if (!postgres) GTEST_SKIP() << "no throw-away PostgreSQL in this run (tools/pg/throwaway-postgres.sh)";
    }
    void TearDown() override {
        if (postgres) test::DropPostgresDatabase(*postgres);
        RankServiceTest::TearDown();
    }
    std::unique_ptr<RankStore> Open() const {
        return postgres ? OpenPostgresStore(*postgres) : OpenSqliteStore(file.string());
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, RankStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres"; });

TEST_P(RankStoreTest, RepliesTopThreeNeighboursAndOwnAndSurvivesARestart) {
    {
        RankService service(Open());
        for (int i = 1; i <= 5; ++i) service.SaveAndList(Result("p" + std::to_string(i), std::to_string(i * 10)), "");
    }
    RankService service(Open());  // the order is rebuilt from the store
    EXPECT_EQ(service.Count(), 5u);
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
    EXPECT_EQ(List(service.SaveAndList(Result("tie", "50", "10"), ""))[5]["listNumber"], 1);
    EXPECT_EQ(service.Top(3)[1].userID, "quick");
}

TEST_P(RankStoreTest, EveryFieldIsChecked) {
    RankService service(Open());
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
        Form form = Result("u", "10");
        for (auto& [name, value] : form)
            if (name == b.field) value = b.value;
        const Reply reply = service.SaveAndList(form, "");
        EXPECT_EQ(reply.status, 400) << b.field << "=" << b.value;
        EXPECT_EQ(json::parse(reply.body)["status"], "400");
    }
    Form missing = Result("u", "10");
    missing.pop_back();
    EXPECT_EQ(service.SaveAndList(missing, "").status, 400);
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(service.SaveAndList(Result("ok", "10"), "").status, 200);
}

TEST_F(RankServiceTest, HttpRoutesLimitsAndRefusals) {
    RankService service(OpenSqliteStore(file.string()));
    ServerOptions options;
    options.postsPerMinute = 3;
    options.keepAliveRequests = 1;
    RankHttpServer server(service, options);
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
    EXPECT_EQ(json::parse(http::HttpClient::GetBlocking(base + "/health", 2000).body)["results"], 2);
    const std::string page = http::HttpClient::GetBlocking(base + "/leaderboard", 2000).body;
    EXPECT_NE(page.find("<h1>Top builders</h1>"), std::string::npos);
    EXPECT_NE(page.find("127***1"), std::string::npos);
    EXPECT_NE(page.find("2.50 m"), std::string::npos);
    EXPECT_EQ(page.find("abc"), std::string::npos) << "identifiers are not shown";
    // What a parent sees, as a browser builds it (when headless Chromium is installed; the
    // sanitizer run's preloaded libraries are not passed on to it).
    if (std::system("command -v chromium > /dev/null 2>&1") == 0) {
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
    server.Stop();
    thread.join();
}

TEST(GeoIpCountry, LocalAddressesHaveNoCountry) {
    const GeoIpCountry countries;
    if (!countries.Available()) GTEST_SKIP() << "no GeoIP country database";
    EXPECT_EQ(countries.Of("127.0.0.1"), "");
    EXPECT_EQ(countries.Of("10.1.2.3"), "");
    EXPECT_EQ(countries.Of("192.168.0.7"), "");
    EXPECT_EQ(countries.Of("not an address"), "");
    EXPECT_NE(countries.Of("8.8.8.8"), "");
}

// quorvel-rank itself: --port and --data-dir (or --db), and an acknowledged result outlives a kill -9.
TEST_P(RankStoreTest, TheServerProgramKeepsAcknowledgedResultsThroughAKill) {
    const fs::path dir = file.string() + ".d";
    const int port = test::ClosedPort();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    auto start = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string portText = std::to_string(port), dirText = dir.string();
            ::freopen("/dev/null", "w", stdout);
            if (postgres) ::setenv("QUORVEL_RANK_DB", postgres->c_str(), 1);  // the way a password stays hidden
            execl(QUORVEL_RANK_BINARY, "quorvel-rank", "--host", "127.0.0.1", "--port", portText.c_str(), "--data-dir",
                  dirText.c_str(), static_cast<char*>(nullptr));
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
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    const pid_t second = start();
    EXPECT_EQ(json::parse(http::HttpClient::GetBlocking(base + "/health", 2000).body)["results"], 1);
    kill(second, SIGTERM);
    waitpid(second, nullptr, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv::rank
