// The main loop: frame counts, the virtual clock, quitting and the quit broadcast.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTestSupport.h"
#include "platform/MainLoop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv::test {
namespace {

/// Counts frames and quit notices; asks to quit at a given frame when told to.
class QuitWatcher : public Component {
public:
    int updates = 0;
    int quits = 0;
    // Compared with the count after it is raised, which starts at 1, so -1 never matches.
    int quitAtUpdate = -1;
    float lastUnscaledDelta = 0;
    void Update() override {
        lastUnscaledDelta = Time::unscaledDeltaTime();
        // Goes through the current application, so a test that sets quitAtUpdate needs App() to
        // have made one current. Quit() only leaves a request; the frame is finished before the
        // loop ends.
        if (++updates == quitAtUpdate) Application::Current()->Quit();
    }
    void OnApplicationQuit() override { ++quits; }
};

class MainLoopTest : public ::testing::Test {
protected:
    // The node takes ownership of the watcher. The returned pointer is for reading the counters
    // and is good only while the node exists.
    QuitWatcher* Watch() {
        auto watcher = std::make_unique<QuitWatcher>();
        return static_cast<QuitWatcher*>(
            h.GetScene().CreateNode("watcher")->AddComponent(std::move(watcher)));
    }
    // Makes the application current before handing it over. The caller must keep the result until
    // the loop has returned, since destroying it also ends its time as the current one.
    std::unique_ptr<Application> App(bool headless, std::optional<int> frames,
                                     std::optional<std::string> quitWhenActive = std::nullopt) {
        LaunchOptions options;
        options.headless = headless;
        options.frames = frames;
        options.quitWhenActive = std::move(quitWhenActive);
        auto app = MakeTestApplication(h, options);
        app->MakeCurrent();
        return app;
    }
    // A fixture member, so the scene and folders outlive the application each test holds as a
    // local.
    TestHarness h;
};

TEST_F(MainLoopTest, HeadlessRunsTheAskedFramesOnTheVirtualClock) {
    auto app = App(true, 5);
    auto* watcher = Watch();
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), 0);
    EXPECT_EQ(watcher->updates, 5);
    // Exact equality is right because the headless clock advances by a fixed step, not by measured
    // time.
    EXPECT_EQ(watcher->lastUnscaledDelta, 1.0f / 60.0f);
    EXPECT_EQ(h.GetScene().GetClock().frameCount, 5u);
    EXPECT_EQ(watcher->quits, 1);
}

TEST_F(MainLoopTest, HeadlessWithoutFramesStepsOne) {
    auto app = App(true, std::nullopt);
    auto* watcher = Watch();
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), 0);
    EXPECT_EQ(watcher->updates, LaunchOptions::kDefaultHeadlessFrames);
}

TEST_F(MainLoopTest, QuitRequestEndsTheLoopAfterThatFrame) {
    auto app = App(true, 100);
    auto* watcher = Watch();
    watcher->quitAtUpdate = 3;
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), 0);
    // The limit is 100, so only the request can explain stopping at 3. The quit notice still
    // arrives exactly once.
    EXPECT_EQ(watcher->updates, 3);
    EXPECT_EQ(watcher->quits, 1);
}

TEST_F(MainLoopTest, HeadlessResolutionRequestBecomesScreenSize) {
    auto app = App(true, 1);
    // Requested before the loop starts. With no window to resize, the loop takes the request and
    // sets the screen size directly, within the single frame it runs.
    app->SetResolution(300, 400, false);
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), 0);
    EXPECT_EQ(app->ScreenWidth(), 300);
    EXPECT_EQ(app->ScreenHeight(), 400);
}

TEST_F(MainLoopTest, WindowedRunsOnTheOffscreenDriver) {
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display in tests
    auto app = App(false, 3);
    auto* watcher = Watch();
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), 0);
    EXPECT_EQ(watcher->updates, 3);
    EXPECT_EQ(watcher->quits, 1);
    EXPECT_GT(app->ScreenWidth(), 0);
}

/// Activates its target at a given frame update (never when negative).
class Activator : public Component {
public:
    Node* target = nullptr;
    int activateAtUpdate = -1;
    int updates = 0;
    void Update() override {
        // Runs during the frame's update, so the loop's check at the end of that same frame
        // already sees the node active.
        if (++updates == activateAtUpdate) target->SetActive(true);
    }
};

struct QuitWhenActiveCase {
    const char* name;
    bool startsActive;
    int activateAtUpdate;  ///< -1: never
    std::optional<int> frames;
    int expectedStatus;
    int expectedUpdates;
};

// Uses WithParamInterface because MainLoopTest already derives from ::testing::Test; TestWithParam
// would bring in a second copy of that base.
class QuitWhenActiveTest : public MainLoopTest, public ::testing::WithParamInterface<QuitWhenActiveCase> {};

TEST_P(QuitWhenActiveTest, QuitsAtTheEndOfTheFirstFrameTheNodeIsActive) {
    const auto& c = GetParam();
    // "Target" must match the name of the node created next; the name is how the loop finds it.
    auto app = App(true, c.frames, "Target");
    Node* target = h.GetScene().CreateNode("Target");
    target->SetActive(c.startsActive);
    auto* activator = h.GetScene().CreateNode("activator")->AddComponent<Activator>();
    activator->target = target;
    activator->activateAtUpdate = c.activateAtUpdate;
    // The status tells the two endings apart: 0 when the node was seen active, 1 when the frame
    // limit ran out first.
    EXPECT_EQ(RunMainLoop(h.GetScene(), *app), c.expectedStatus);
    EXPECT_EQ(activator->updates, c.expectedUpdates);
}

// In ActivatedLater the seventh update activates the node and the check after that frame ends the
// run, so 7 updates are expected, not 8. With a limit of 10, activation at 4 still wins.
INSTANTIATE_TEST_SUITE_P(
    MainLoop, QuitWhenActiveTest,
    ::testing::Values(
        // Active from the start: still one whole frame runs first.
        QuitWhenActiveCase{"ActiveFromTheStart", true, -1, std::nullopt, 0, 1},
        QuitWhenActiveCase{"ActivatedLater", false, 7, std::nullopt, 0, 7},
        QuitWhenActiveCase{"ActivatedBeforeTheFrameLimit", false, 4, 10, 0, 4},
        // Never active: the run stops at its limit and says it failed.
        QuitWhenActiveCase{"NeverWithinFrames", false, -1, 12, 1, 12},
        QuitWhenActiveCase{"NeverWithinTheDefaultLimit", false, -1, std::nullopt, 1,
                           LaunchOptions::kDefaultQuitWhenActiveFrames}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
