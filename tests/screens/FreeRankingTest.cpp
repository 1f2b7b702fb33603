// The ranking of a free game as a player sees it: the result screen against a real ranking
// server on loopback (and a stopped one, a slow one, broken replies), and ranked in-process when
// no ranking address is set. Results that could not be sent are kept and sent with the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "ScreenTestSupport.h"
#include "core/hub/Loom.h"
#include "data/SaveLoadManager.h"
#include "platform/net/HttpClient.h"
#include "harness/LogCapture.h"
#include "http/RankHttpServer.h"
#include "net/LoopbackServer.h"
#include "net/rank/RankingClient.h"
#include "platform/ui/Text.h"
#include "screens/UIFreeResult.h"

namespace qv::test {
namespace {

// Ends free games against differing ranking endpoints and checks what the result screen shows,
// which results stay pending and what the server stored. A test chooses its endpoint through
// environment variables, then FinishGame stores a result, opens the screen and steps frames until
// the panel neither looks up nor posts. RankServer runs the real service on a thread of its own,
// while LoopbackServer gives prepared replies. The environment belongs to the whole process, so
// TearDown clears it for the next test.
constexpr const char* kResult = "UIFreeResult";

// quorvel-rank's own code over a store in the test's folder, on a free loopback port.
class RankServer {
public:
    explicit RankServer(const std::filesystem::path& folder)
        : service(rank::OpenSqliteStore((folder / "server.sqlite").string()), [](const std::string& ip) {
              return ip.rfind("10.", 0) == 0 ? "X" : "";
          }),
          http(service, TestOptions()) {}
    static rank::ServerOptions TestOptions() {
        rank::ServerOptions options;
        options.keepAliveRequests = 1;
        return options;
    }
    // Destroying a std::thread that is still joinable ends the program, so the join must happen
    // even when a test leaves early.
    ~RankServer() { Stop(); }
    void Start() {
        // Port 0 lets the system pick a free port. Binding comes before the thread starts, so
        // `port` is known before anyone asks for Url().
        port = http.Bind("127.0.0.1", 0);
        thread = std::thread([this] { http.Listen(); });
        // Listen runs on the other thread, so the server may not answer yet; polling /health keeps
        // the first real request from coming too early.
        WaitReal([&] { return Health(); });
    }
    void Stop() {
        http.Stop();
        // A server that was not started, or was stopped before, has no thread to join, so Stop may
        // be called in any of these states.
        if (thread.joinable()) thread.join();
    }
    bool Health() const { return qv::http::HttpClient::GetBlocking(Url() + "/health", 200).status == 200; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Goes to the service directly, without HTTP, so a ranking can be filled before the server is
    // started.
    void Seed(const std::string& user, const std::string& ip, const std::string& height, const std::string& sex = "1") {
        service.SaveAndList({{"ip", ip}, {"userID", user}, {"buildCount", "20"}, {"userGameTime", "60"},
                             {"buildHeight", height}, {"userSex", sex}}, "");
    }

    // Declared before `http`, which is built on it: members are destroyed in reverse order, so the
    // HTTP side goes first.
    rank::RankService service;
    rank::RankHttpServer http;
    int port = 0;
    std::thread thread;
};

class FreeRankingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Loom::Current();
        ConfigManager::Current().Set(GameField::LevelParameters, std::string("none"));
        ConfigManager::Current().userData = std::make_shared<UserData>(UserData{"player1", "", "", Gender::Boy, Age::Age3_5});
        Open("UIGamePortrait", "UIGame");
    }
    void TearDown() override {
        // Left set, these would send the test without an address to a server that no longer
        // exists.
        unsetenv("QUORVEL_RANK_URL");
        unsetenv("QUORVEL_IP_ECHO");
        Time::SetTimeScale(1);
        ScreenTest::TearDown();
    }
    static void Store(int num, int time, float high, const char* sex = "Boy") {
        auto result = std::make_shared<LeaderParameters>();
        result->num = num;
        result->time = time;
        result->high = high;
        result->sex = sex;
        ConfigManager::Current().Set(GameField::OverParameters, result);
    }
    // The last argument allows overwriting, which the tests that change the endpoint midway depend
    // on.
    static void PointAt(const std::string& url) { setenv("QUORVEL_RANK_URL", url.c_str(), 1); }
    /// Ends a game: the result screen opens (again) and the exchange runs to its answer.
    void FinishGame(int num, int time, float high) {
        // Stored before the screen opens, because the screen takes its figures from this entry. A
        // result screen left from the previous game is closed first, so that opening starts a new
        // exchange.
        Store(num, time, high);
        if (Visible(kResult)) Send(Global::Colse_UIPanel, std::string(kResult));
        Open(kResult, "UIFreeResult");
        // Waits in real time, as the reply comes from a real connection, but keeps stepping frames
        // so that the panel can take it in. A failure here leaves this helper, not the calling
        // test.
        ASSERT_TRUE(WaitReal([&] {
            h.StepFrames(1);
            auto* panel = Panel<UIFreeResult>(kResult);
            return panel && !panel->IsLookingUp() && !panel->IsPosting();
        })) << "no answer";
        h.StepFrames(60);  // the player's figures count in
    }
    std::string TextAt(const std::string& path) const { return Find(kResult, path)->GetComponent<Text>()->GetText(); }
    bool Shown(const std::string& path) const { return Find(kResult, path)->ActiveSelf(); }
};

TEST_F(FreeRankingTest, ARealServerRanksTheGameAndTheRowsShowIt) {
    RankServer server(h.DataDir());
    // Heights of 30 and 5 enclose the 12.5 of the game played below, so the player must come
    // second of three.
    server.Seed("best", "10.0.0.3", "30");
    server.Seed("third", "", "5");
    server.Start();
    PointAt(server.Url());
    LogCapture logs;
    FinishGame(12, 47, 12.5f);
    ASSERT_TRUE(Shown("phb_part"));
    EXPECT_FALSE(Shown("ts_part"));
    EXPECT_EQ(TextAt("phb_part/Title/hight/Text"), "12.5m");
    EXPECT_EQ(TextAt("phb_part/Me/id"), "2");
    EXPECT_EQ(TextAt("phb_part/Me/name"), " 127***1");  // the address the echo route gave back
    EXPECT_EQ(TextAt("phb_part/Me/time"), "47s");
    EXPECT_EQ(TextAt("phb_part/Num1/name"), "X 10***3");
    EXPECT_EQ(TextAt("phb_part/Num1/height"), "30m");
    EXPECT_EQ(TextAt("phb_part/Num3/name"), " ***");  // an entry without an address
    // The player's own result is entry 2: only row 2 is highlighted.
    EXPECT_FALSE(Shown("phb_part/Num1/bg_select"));
    EXPECT_TRUE(Shown("phb_part/Num2/bg_select"));
    EXPECT_FALSE(Shown("phb_part/Num3/bg_select"));
    // The two seeded entries and the game just finished.
    EXPECT_EQ(server.service.Count(), 3u);
    // The local leader list took the result and was saved.
    ASSERT_TRUE(ConfigManager::Current().gameData);
    EXPECT_EQ(ConfigManager::Current().gameData->leader.size(), 1u);
    // Saving runs in the background, so looking for the file without waiting would be a race.
    SaveLoadManager::WaitForBackgroundSaves();
    EXPECT_TRUE(std::filesystem::exists(SaveLoadManager::FilePath(GameData::File, SaveLoadManager::kFolder)));
    EXPECT_EQ(logs.Count("connect server faild="), 0);
}

TEST_F(FreeRankingTest, AStoppedServerShowsTheNoticeAndTheResultGoesWithTheNextOne) {
    RankServer server(h.DataDir());
    // Nothing listens on this port, so the connection is refused. The address echo is pointed at
    // such a port as well, which leaves the player without an address.
    PointAt("http://127.0.0.1:" + std::to_string(ClosedPort()));
    setenv("QUORVEL_IP_ECHO", ("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/").c_str(), 1);
    LogCapture logs;
    FinishGame(9, 30, 7.25f);
    EXPECT_TRUE(Shown("ts_part"));
    EXPECT_FALSE(Shown("phb_part"));
    EXPECT_FALSE(Shown("ts_part/Status"));
    EXPECT_EQ(TextAt("ts_part/Me/height"), "7.25m");
    EXPECT_EQ(TextAt("ts_part/Me/name"), "Me");  // no address was found: the player reads as "Me"
    // One line for the failed exchange, although the address lookup had no server either.
    EXPECT_EQ(logs.Count("connect server faild="), 1);
    EXPECT_EQ(RankingClient::Pending().size(), 1u);
    // Holds with no game data at all as well as with an empty list: a result that was not sent
    // must not enter the local leaders.
    EXPECT_FALSE(ConfigManager::Current().gameData && !ConfigManager::Current().gameData->leader.empty());

    server.Start();
    PointAt(server.Url());
    unsetenv("QUORVEL_IP_ECHO");
    FinishGame(10, 40, 8.5f);
    EXPECT_TRUE(Shown("phb_part"));
    // The kept result may still be under way when the ranking is already shown, so its departure
    // is awaited separately.
    EXPECT_TRUE(WaitReal([&] { h.StepFrames(1); return RankingClient::Pending().empty(); }));
    // The game of the failed attempt and the new one.
    EXPECT_EQ(server.service.Count(), 2u);
}

TEST_F(FreeRankingTest, BrokenRepliesAndASlowServerKeepTheGameRunning) {
    LoopbackServer fake;
    // One server plays three parts, told apart by the path prefix that PointAt puts before the
    // same request.
    fake.server.Post("/bad/routineRank/saveAndList", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>busy</html>", "text/html");
    });
    // A valid but sparse reply: one entry, by another user, with the height as a number where the
    // other figures are strings.
    fake.server.Post("/short/routineRank/saveAndList", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"obj":{"rotineRankList":[{"listNumber":1,"userID":"other","ip":"1.2.3.4","country":"Y",
            "userSex":"1","buildCount":"3","userGameTime":"9","buildHeight":40}]}})", "application/json");
    });
    fake.server.Post("/slow/routineRank/saveAndList", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content("{}", "application/json");
    });
    fake.server.Get("/ip", [](const httplib::Request&, httplib::Response& res) { res.set_content("you are 10.9.8.7", "text/plain"); });
    fake.Start();
    setenv("QUORVEL_IP_ECHO", fake.Url("/ip").c_str(), 1);
    LogCapture logs;

    PointAt(fake.Url("/bad"));
    FinishGame(5, 20, 3.0f);
    EXPECT_TRUE(Shown("ts_part"));
    EXPECT_EQ(TextAt("ts_part/Me/name"), "10***7");
    EXPECT_EQ(logs.Count("connect server faild=the reply is not JSON"), 1);
    EXPECT_TRUE(RankingClient::Pending().empty());  // the server had it: not sent twice

    PointAt(fake.Url("/short"));
    FinishGame(5, 20, 3.0f);
    ASSERT_TRUE(Shown("phb_part"));
    EXPECT_TRUE(Shown("phb_part/Num1"));
    // The reply has one entry, so the second row stays hidden. The player is not in it: the own
    // row keeps the local height and has no rank.
    EXPECT_FALSE(Shown("phb_part/Num2"));
    EXPECT_EQ(TextAt("phb_part/Num1/name"), "Y 1***4");
    EXPECT_EQ(TextAt("phb_part/Num1/height"), "40m");
    EXPECT_EQ(TextAt("phb_part/Me/height"), "3m");
    EXPECT_EQ(TextAt("phb_part/Me/id"), "");

    PointAt(fake.Url("/slow"));
    // Done by hand, because FinishGame would sit out the very wait that is to be observed.
    Store(5, 20, 3.0f);
    Send(Global::Colse_UIPanel, std::string(kResult));
    Open(kResult, "UIFreeResult");
    EXPECT_TRUE(Shown("ts_part/Status"));  // it says that it is looking
    auto* panel = Panel<UIFreeResult>(kResult);
    int frames = 0;
    auto slowest = std::chrono::steady_clock::duration::zero();
    ASSERT_TRUE(WaitReal([&] {
        const auto start = std::chrono::steady_clock::now();
        h.StepFrames(1);
        // Measured per frame, so that a single frame blocked by the request cannot hide in an
        // average.
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        ++frames;
        return !panel->IsPosting();
    }));
    RecordProperty("slowest_frame_us", static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
    RecordProperty("frames_while_waiting", frames);
    EXPECT_GT(frames, 20);  // the frames ran on while the server took its time
    // Far below the server's 800 ms: a frame that waited for the reply would break this limit.
    EXPECT_LT(slowest, std::chrono::milliseconds(100));
    EXPECT_TRUE(Shown("ts_part"));  // "{}" holds no ranking
}

TEST_F(FreeRankingTest, WithoutAnAddressTheDeviceRanksItsOwnGames) {
    FinishGame(8, 25, 6.5f);
    ASSERT_TRUE(Shown("phb_part"));
    EXPECT_EQ(TextAt("phb_part/Me/id"), "1");
    FinishGame(9, 20, 9.0f);
    // The second game is higher, 9 against 6.5, so it takes first place and pushes the earlier one
    // into row 2.
    EXPECT_EQ(TextAt("phb_part/Me/id"), "1");
    EXPECT_EQ(TextAt("phb_part/Num2/height"), "6.5m");
    EXPECT_TRUE(Shown("phb_part/Num1/bg_select"));
    EXPECT_TRUE(std::filesystem::exists(RankingClient::Folder() / RankingClient::kStoreFile));
}

TEST(FreeRankingForm, HeightUsesTheDeviceSeparator) {
    EXPECT_EQ(UIFreeResult::HeightField(12.5f, '.'), "12.5");
    EXPECT_EQ(UIFreeResult::HeightField(12.5f, ','), "12,5");
    double metres = 0;
    // The height written with a comma must be readable by the service, or devices with that
    // separator could not be ranked.
    ASSERT_TRUE(rank::RankService::ParseHeight("12,5", metres));
    EXPECT_DOUBLE_EQ(metres, 12.5);
}

}  // namespace
}  // namespace qv::test
