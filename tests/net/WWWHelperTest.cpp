/*
 * Exercises a loader for web addresses and local files, with its disk cache, against an HTTP
 * server on loopback, and then path checks and a repeating timer. The server's counting handlers
 * let a test tell a cached answer from a fetched one: the picture's body carries the request
 * number. A load advances as frames are stepped while real time passes for the network side, so
 * the tests start it, call Finish, and only then look at its result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackServer.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "net/web/Coroutiner.h"
#include "net/web/IOUtility.h"
#include "net/web/WWWHelper.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::WaitReal;

class WWWHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.server.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("body " + std::to_string(hits.load()), "image/png");
        });
        loop.server.Post("/rank", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content("posted " + req.body, "text/plain");
        });
        loop.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        loop.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the one-second timeout that the timeout test sets, so the answer always
            // comes too late there.
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            res.set_content("late", "text/plain");
        });
        loop.Start();
        // The cache folder is static and outlives the fixture, which is why TearDown sets it
        // again: a later test must not go on using this harness's directory.
        WWWHelper::cacheFolder((h.CacheDir() / "www").string());
    }
    void TearDown() override { WWWHelper::cacheFolder(""); }

    /// Runs frames until the load is done (real time passes between frames for the worker).
    void Finish(const WWWHelper::Ptr& load) {
        // A failed ASSERT leaves only this function; the calling test goes on with an unfinished
        // load.
        ASSERT_TRUE(WaitReal([&] { h.StepFrames(1); return load->isDone; }));
    }

    test::LogCapture log;
    test::TestHarness h;
    test::LoopbackServer loop;
    std::atomic<int> hits{0};
};

TEST_F(WWWHelperTest, ABareUrlIsServedFromTheCacheTheSecondTime) {
    std::string first, second;
    // The callback gets a null pointer when there is no text. "-" records that case and keeps it
    // apart from an empty body.
    auto a = WWWHelper::LoadText(loop.Url("/pic.png"), [&](WWWHelper&, const std::string* t) { first = t ? *t : "-"; });
    Finish(a);
    auto b = WWWHelper::LoadText(loop.Url("/pic.png"), [&](WWWHelper&, const std::string* t) { second = t ? *t : "-"; });
    Finish(b);
    EXPECT_EQ(first, "body 1");
    EXPECT_EQ(second, "body 1");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(b->url.rfind("file://", 0), 0u) << b->url;
    const auto file = WWWHelper::GetCacheFile(a->info);
    ASSERT_TRUE(file);
    // An MD5 is 16 bytes, which Base64 writes as 24 characters, padding included; with ".png" that
    // makes 28.
    EXPECT_EQ(file->filename().string().size(), 24u + 4u);  // Base64 of MD5, then ".png"
    EXPECT_EQ(file->extension(), ".png");
    // No temporary file is left beside the cache file.
    EXPECT_EQ(std::distance(fs::directory_iterator(file->parent_path()), fs::directory_iterator()), 1);
}

TEST_F(WWWHelperTest, PostNeverReadsTheCacheAndRefreshesOnlyAnExistingCopy) {
    WWWOption option(loop.Url("/rank"));
    option.form = WWWForm{{{"ip", "1.2.3.4"}, {"userID", "u"}}};
    // The form's fields are joined to the address in brackets, so posts with different forms have
    // different names.
    EXPECT_EQ(WWWHelper::GetUrlInfo(loop.Url("/rank"), option.form), loop.Url("/rank") + "[ip=1.2.3.4&userID=u]");
    Finish(WWWHelper::Post(option));
    const auto file = WWWHelper::RetrieveCache(option);
    ASSERT_TRUE(file);
    // The first post leaves no copy behind. The test then plants one by hand to show the other
    // half of the rule: the second post still goes to the server, and its answer replaces "old".
    EXPECT_FALSE(fs::exists(*file));
    fs::create_directories(file->parent_path());
    std::ofstream(*file) << "old";
    std::string data;
    Finish(WWWHelper::Post(option, [&](WWWHelper& load) { data = load.data; }));
    EXPECT_EQ(data, "posted ip=1.2.3.4&userID=u");
    EXPECT_EQ(hits, 2);
    std::ifstream in(*file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
}

TEST_F(WWWHelperTest, LocalFilesFailuresTimeoutsAndCancel) {
    const fs::path local = h.DataDir() / "note.txt";
    std::ofstream(local) << "local";
    std::string text;
    auto file = WWWHelper::LoadText(local.string(), [&](WWWHelper&, const std::string* t) { text = t ? *t : "-"; });
    Finish(file);
    EXPECT_EQ(text, "local");
    // A local file is read where it is and has no place in the cache.
    EXPECT_FALSE(WWWHelper::GetCacheFile(file->info));

    bool gotNothing = false;
    auto failed = WWWHelper::LoadText(loop.Url("/missing"), [&](WWWHelper&, const std::string* t) { gotNothing = !t; });
    Finish(failed);
    EXPECT_TRUE(gotNothing);
    EXPECT_EQ(failed->error.value_or(""), "HTTP/1.1 500 Internal Server Error");
    EXPECT_FALSE(fs::exists(*WWWHelper::GetCacheFile(failed->info)));  // nothing cached from a failure

    WWWOption slow(loop.Url("/slow"));
    slow.timeout = 1;
    auto timedOut = WWWHelper::LoadText(slow, [](WWWHelper&, const std::string*) {});
    // After 55 frames the load must still be waiting, which shows that the timeout does not strike
    // early; Finish then runs on until it does.
    h.StepFrames(55);
    EXPECT_FALSE(timedOut->isDone);
    Finish(timedOut);
    EXPECT_EQ(timedOut->error.value_or(""), "Loading timeout.");
    EXPECT_EQ(log.Count("WwwLoader " + timedOut->info + " has error: Loading timeout."), 1);

    // The query gives this load an address of its own while the server still routes it to the slow
    // handler.
    auto canceled = WWWHelper::LoadText(loop.Url("/slow?2"), [](WWWHelper&, const std::string*) {});
    canceled->Cancel();
    canceled->Cancel();
    Finish(canceled);
    EXPECT_EQ(canceled->error.value_or(""), "Loading is canceled.");
    // Canceling twice, or again after the load has ended, changes nothing: the first error stays.
    canceled->Cancel();
    EXPECT_EQ(canceled->error.value_or(""), "Loading is canceled.");
}

TEST(WWWHelperNames, AssetNamesAndPathChecks) {
    EXPECT_EQ(WWWHelper::GetAssetName("http://h/a/b.png"), "b");
    // The form part in brackets stays in the name; only the extension before it is removed.
    EXPECT_EQ(WWWHelper::GetAssetName("http://h/a/b.png[k=v]"), "b[k=v]");
    EXPECT_THROW(WWWHelper::GetFullUrl(""), std::invalid_argument);
    EXPECT_EQ(WWWHelper::GetFullUrl("http:\\\\h\\x"), "http://h/x");
    EXPECT_FALSE(WWWHelper::GetCacheFile("http://h/x[Post Binary]"));
    // The file scheme is recognised in capitals too.
    EXPECT_FALSE(WWWHelper::GetCacheFile("FILE:///tmp/x"));
    EXPECT_EQ(WWWHelper::GetCacheFile("http://h/a.png")->extension(), ".png");
    const auto longExtension = WWWHelper::GetCacheFile("http://h/a." + std::string(300, 'e'));
    ASSERT_TRUE(longExtension);
    EXPECT_LE(longExtension->filename().string().size(), 255u) << "an extension too long for a file name is left off";
    // A null `error` marks a path that must be accepted. The others are checked both ways: a plain
    // call returns false, and a call with `true` throws an exception with this text.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"   ", "Path cannot be null, empty, or white-spaces only."},
        {"///a", "Path cannot start with 3 slashes."},
        {"/a/b?c", "Illegal characters in path."},
        {"/a/ b/c", "Directory or file name cannot start or end with white-space."},
        {"C:\\games\\cache", nullptr},
        {"/tmp/quorvel cache/www", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IOUtility::CheckCreatable(c.path), c.error == nullptr) << c.path;
        if (c.error) {
            try {
                IOUtility::CheckCreatable(c.path, true);
                ADD_FAILURE() << c.path;
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()), std::string(c.error) + " (Parameter 'path')");
            }
        }
    }
    IOUtility::Delete("/");  // never removes a root
    EXPECT_TRUE(fs::exists("/tmp"));
}

TEST(Coroutiner, InvokeRepeatsShortenedByTheOvershoot) {
    test::TestHarness h;
    std::vector<int> frames;
    int frame = 0;
    h.StepFrames(1, 0.04f);  // the frame of the call counts its own delta time
    // With 0.04 s frames the first wait of 0.1 s ends at 0.12, 0.02 too late, so the next lasts
    // only 0.08 and ends at 0.20. The one after is full length again, due at 0.30 and reached at
    // 0.32. Without the shortening the calls would fall on frames 3, 6 and 9.
    auto runner = Coroutiner::Invoke([&] { frames.push_back(frame); }, 0, 0.1f);
    EXPECT_EQ(frames, std::vector<int>{0});  // at once, inside the call
    // The callback reads `frame` by reference, so the loop counter itself must be the variable it
    // captured.
    for (frame = 1; frame <= 8; ++frame) h.StepFrames(1, 0.04f);
    // Calls at 0.12, 0.20, 0.32 s of accumulated frame time: frames 3, 5, 8.
    EXPECT_EQ(frames, (std::vector<int>{0, 3, 5, 8}));
    runner->Stop();
    EXPECT_TRUE(runner->isDone());
}

}  // namespace
}  // namespace qv
