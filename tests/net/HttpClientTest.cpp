/*
 * Runs the HTTP client and the callback helper against a real server on the loopback address.
 * Requests proceed in the background while the test polls them in real time, since the virtual
 * frame clock does not move the network. HttpHelper hands over its answers while frames are
 * stepped, so its test steps a frame in every poll.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackServer.h"
#include "harness/TestHarness.h"
#include "core/hub/Loom.h"
#include "net/http/FormFields.h"
#include "net/http/HttpHelper.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"

namespace qv {
namespace {

using http::HttpClient;
using test::WaitReal;

// GoogleTest makes a new fixture object for each test, so every test gets its own server and port.
// The routes must be in place before Start, and the server's destructor stops it and joins its
// thread.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // More than a single IP packet can hold, so the client has to put the body together
            // from several pieces.
            res.set_content(std::string(100000, 'h'), "text/plain");
        });
        loop.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the content type and the raw body, so a test can see exactly what was sent.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        loop.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        loop.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 200 ms timeouts used on this route and than the 1200 ms bound in the
            // failure test, so finishing early proves that nobody waited for the answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        loop.Start();
    }
    test::LoopbackServer loop;
};

TEST_F(HttpClientTest, GetAndPostComeBackWhole) {
    auto get = HttpClient::Get(loop.Url("/hello"));
    auto post = HttpClient::PostForm(loop.Url("/form"), EncodeForm({{"ip", ""}, {"name", "a b&c"}}));
    ASSERT_TRUE(WaitReal([&] { return get->IsDone() && post->IsDone(); }));
    EXPECT_EQ(get->Error(), "");
    EXPECT_EQ(get->Status(), 200);
    EXPECT_EQ(get->Body().size(), 100000u);
    EXPECT_FLOAT_EQ(get->Progress(), 1.0f);
    // An empty value keeps its "ip=", a space is sent as %20 and '&' as %26, so it cannot be read
    // as a separator.
    EXPECT_EQ(post->Body(), "application/x-www-form-urlencoded|ip=&name=a%20b%26c");
    // Decoding is more lenient than encoding: both %20 and '+' become a space, and a name without
    // '=' gets an empty value.
    EXPECT_EQ(DecodeForm("ip=&name=a%20b%26c+d&bare"), (FormFields{{"ip", ""}, {"name", "a b&c d"}, {"bare", ""}}));
}

TEST_F(HttpClientTest, FailuresCarryTheirReason) {
    auto missing = HttpClient::Get(loop.Url("/missing"));
    auto refused = HttpClient::Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/");
    http::RequestOptions slow;
    slow.url = loop.Url("/slow");
    slow.timeoutMs = 200;
    auto timedOut = HttpClient::Start(slow);
    auto aborted = HttpClient::Get(loop.Url("/slow"));
    // An aborted request must still reach IsDone, or the wait below would run out.
    aborted->Abort();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitReal([&] { return missing->IsDone() && refused->IsDone() && timedOut->IsDone() && aborted->IsDone(); }))
        << missing->IsDone() << refused->IsDone() << timedOut->IsDone() << aborted->IsDone();
    // The /slow route answers after 1500 ms, so staying under 1200 shows that the timeout and the
    // abort both ended their requests early.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200));
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
    // An HTTP error status sets Error but leaves the server's body readable.
    EXPECT_EQ(missing->Body(), "nothing here");
    // No server answered here, so there is no status line to compare and only the presence of a
    // reason is checked.
    EXPECT_NE(refused->Error(), "");
    EXPECT_NE(timedOut->Error().find("timed out"), std::string::npos) << timedOut->Error();
    EXPECT_EQ(aborted->Error(), "Request aborted");
}

TEST_F(HttpClientTest, LocalFilesAndBlockingGet) {
    const auto file = std::filesystem::temp_directory_path() / "quorvel_http_file_test.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // request reads it.
    std::ofstream(file) << "local body";
    auto local = HttpClient::Get("file://" + file.string());
    ASSERT_TRUE(WaitReal([&] { return local->IsDone(); }));
    EXPECT_EQ(local->Error(), "");
    EXPECT_EQ(local->Body(), "local body");
    std::filesystem::remove(file);

    const auto ok = HttpClient::GetBlocking(loop.Url("/hello"), 2000);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.status, 200);
    const auto late = HttpClient::GetBlocking(loop.Url("/slow"), 200);
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.error, "");
}

TEST_F(HttpClientTest, TheLibraryOpensOnTheWorkerNeverOnTheCallersThread) {
    HttpClient::Prepare();  // as a screen does while it opens: no frame waits for the opening
    const auto answer = HttpClient::GetBlocking(loop.Url("/hello"), 2000);  // waits for the worker's opening
    // A successful answer means the library is already open, so OpenedOn can be read next.
    EXPECT_TRUE(answer.ok) << answer.error;
    EXPECT_NE(http::CurlLibrary::OpenedOn(), std::this_thread::get_id());
}

TEST(HttpHelper, BuildsGetAddressesVerbatim) {
    EXPECT_EQ(HttpHelper::BuildGetUrl("http://h/p", {}), "http://h/p");
    EXPECT_EQ(HttpHelper::BuildGetUrl("http://h/p", {{"a", "1"}, {"b", "2"}}), "http://h/p?a=1&b=2");
    // Nothing is escaped: the '&' and the space go into the address as given, so a caller must
    // escape values beforehand. With no fields, no '?' is added either.
    EXPECT_EQ(HttpHelper::BuildGetUrl("http://h/p", {{"q", "x&y z"}}), "http://h/p?q=x&y z");
}

TEST_F(HttpClientTest, HelperAnswersOnTheMainThread) {
    test::TestHarness h;
    Loom::Current();
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    std::string text, error;
    bool onMain = false;
    HttpHelper::Instance()->OnPostText(loop.Url("/form"), [&](const std::string* result, const std::string&) {
        ++calls;
        onMain = std::this_thread::get_id() == mainThread;
        if (result) text = *result;
    }, {{"k", "v"}});
    // Unlike HttpClient, which keeps the body of a 404, the helper passes a null result and only
    // the reason.
    HttpHelper::Instance()->OnGet(loop.Url("/missing"), [&](const http::HttpRequest* result, const std::string& e) {
        ++calls;
        EXPECT_EQ(result, nullptr);
        error = e;
    });
    // Frames have to be stepped inside the wait because the callbacks arrive through them.
    ASSERT_TRUE(WaitReal([&] { h.StepFrames(1); return calls == 2; }));
    // Extra frames give a callback that wrongly fires twice the chance to show up in the count.
    h.StepFrames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(text, "application/x-www-form-urlencoded|k=v");
    EXPECT_EQ(error, "HTTP/1.1 404 Not Found");
}

}  // namespace
}  // namespace qv
