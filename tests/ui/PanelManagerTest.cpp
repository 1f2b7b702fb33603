// The panel manager's creation step (canvas, scaler match, listeners, Init), its handling of
// bad requests, and the ways it acquires templates.
#include <gtest/gtest.h>

#include <any>

#include "PanelTestSupport.h"
#include "data/ConfigManager.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

using Strings = std::vector<std::string>;

// Drives the manager as the game does, by messages: a PanelScene is set up, templates are served,
// the manager is added, and Open or Close requests follow. Outcomes are read from the node tree,
// the captured log and the recorded loads. The template loaders and the Init event are static
// members of PanelManager, and the facade is shared too, so loops over cases reset the facade
// before building the next scene. Screen changes just the window size and leaves the other launch
// options at their defaults.
LaunchOptions Screen(int width, int height) {
    LaunchOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    return options;
}

class PanelManagerTest : public PanelTestBase {};

// ---- creation --------------------------------------------------------------------------------

TEST_F(PanelManagerTest, ScalerMatchesHeightUnlessTheScreenIsTwiceAsHighAsWide) {
    // The limit is a height of exactly twice the width: 999 / 500 = 1.998 still matches the height
    // (1), 1000 / 500 = 2 matches the width (0). Wide screens match the height as well.
    const struct {
        int width, height;
        float match;
    } cases[] = {{1080, 1920, 1}, {540, 960, 1}, {500, 999, 1}, {500, 1000, 0}, {400, 1300, 0}, {1920, 1080, 1}};
    for (const auto& c : cases) {
        Facade::ResetForTests();
        PanelScene s(Screen(c.width, c.height));
        // A value that no case expects, so a manager that leaves the scaler alone fails in both
        // directions.
        s.scaler->SetMatchWidthOrHeight(0.5f);
        s.AddManager();
        EXPECT_EQ(s.scaler->MatchWidthOrHeight(), c.match) << c.width << "x" << c.height;
    }
}

TEST_F(PanelManagerTest, InitIsRaisedAfterTheListenersAreInPlace) {
    PanelScene s;
    s.Serve("Loading");
    int raised = 0;
    // Declared before the listener, which captures it by reference: AddListener returns the id
    // only after the lambda is made. Init is raised later, inside AddManager, when the id is
    // filled in.
    UiEvent<>::ListenerId id = 0;
    // As the game's entry does: open the loading screen from Init, then unsubscribe.
    id = PanelManager::Init.AddListener([&] {
        ++raised;
        s.Open("Loading", "TestPopup");
        PanelManager::Init.RemoveListener(id);
    });
    s.AddManager();
    EXPECT_EQ(raised, 1);
    // The panel can be visible only if the manager was already listening for open requests when it
    // raised Init.
    EXPECT_TRUE(s.Visible("Loading"));
    // Init is static and the listener captures locals of this test, so it must not stay
    // registered. This also shows that a listener may remove itself while the event is being
    // raised.
    EXPECT_EQ(PanelManager::Init.ListenerCount(), 0u);
}

TEST_F(PanelManagerTest, AManagerWithoutACanvasLogsAndStillShowsPanels) {
    LogCapture log;
    // A bare harness in place of PanelScene, so no node carries the Canvas tag. The log capture
    // comes first because the message is written while the manager is being added.
    TestHarness h;
    PanelManager::SyncLoadPanel = [](const std::string&, const std::string& name, ResourcePath) {
        return MakePanelTemplate(name);
    };
    auto* manager = Hub().AddManager<PanelManager>();
    EXPECT_EQ(log.Count("PanelManager.Awake: no node tagged Canvas"), 1);
    Hub().SendMessage(Global::Open_UIPanel, PanelMsg("Home", "TestNormal"));
    ASSERT_NE(manager->CachedPanel("Home"), nullptr);
    EXPECT_TRUE(manager->CachedPanel("Home")->GetNode()->ActiveSelf());
}

TEST_F(PanelManagerTest, ADestroyedManagerNoLongerListens) {
    PanelScene s;
    s.Serve("Home");
    s.AddManager();
    s.h.GetScene().DestroyImmediate(s.manager);
    // The manager was destroyed behind the scene's back, so its pointer is cleared to keep the
    // scene from using it.
    s.manager = nullptr;
    s.Open("Home", "TestNormal");
    // "Home" has a template, so a manager still listening would have asked the loader and left an
    // entry here.
    EXPECT_TRUE(s.loads.empty());
}

// ---- bad requests ----------------------------------------------------------------------------

TEST_F(PanelManagerTest, BadRequestsAreLoggedAndShowNothing) {
    // Each case sends one body and expects one exact log text, spelling included, since the count
    // searches for that literal text. The bodies range from none at all through a wrong type to a
    // well-formed message with an empty or unusable field.
    const struct {
        const char* name;
        const char* message;
        std::any body;
        const char* logged;
    } cases[] = {
        {"OpenWithoutBody", "Open", std::any(), "PanelManager.OpenUIPanel: Body of INotification is empty."},
        {"OpenWithWrongBody", "Open", std::any(7), "PanelManager.OpenUIPanel: Body of INotification is't PanelMsg."},
        {"OpenWithoutPath", "Open", PanelMsg("", "Home", "TestNormal"), "PanelManager.Show: path is null."},
        {"OpenWithoutName", "Open", PanelMsg("Panel", "", "TestNormal"), "PanelManager.Show: panel is null."},
        {"OpenNonPanelClass", "Open", PanelMsg("Panel", "Home", "NotAPanel"),
         "PanelManager.Show: Type NotAPanel is't a subclass of UIPanel."},
        {"OpenUnknownClass", "Open", PanelMsg("Panel", "Home", "UINowhere"),
         "PanelManager.Show: Type UINowhere is't a subclass of UIPanel."},
        {"OpenMissingTemplate", "Open", PanelMsg("Panel", "Missing", "TestNormal"),
         "PanelManager.SyncShowPanel: Path : Panel Name : Missing resource load failed."},
        {"CloseWithoutBody", "Close", std::any(), "PanelManager.OpenUIPanel: Body of INotification is empty."},
        {"CloseWithWrongBody", "Close", std::any(PanelMsg("Home")),
         "PanelManager.ColseUIPanel: Body of INotification is't string."},
        {"CloseWithoutName", "Close", std::string(), "PanelManager.Hide: panel is null."},
    };
    for (const auto& c : cases) {
        Facade::ResetForTests();
        PanelScene s;
        // With a template ready for "Home", the two class cases can fail just on the class and not
        // on a missing template.
        s.Serve("Home");
        s.AddManager();
        // Starts after the setup, so the count covers what the one message causes.
        LogCapture log;
        const std::string name = std::string(c.message) == "Open" ? Global::Open_UIPanel : Global::Colse_UIPanel;
        Hub().SendMessage(name, c.body);
        EXPECT_EQ(log.Count(c.logged), 1) << c.name;
        EXPECT_EQ(s.PanelNode("Home"), nullptr) << c.name;
        // An empty layer also rules out a panel that was made and then abandoned.
        EXPECT_EQ(s.Layer("Normal")->ChildCount(), 0u) << c.name;
    }
}

TEST_F(PanelManagerTest, ClosingANameNeverOpenedDoesNothing) {
    PanelScene s;
    s.Serve("Home");
    s.AddManager();
    s.Open("Home", "TestNormal");
    LogCapture log;
    s.Close("Elsewhere");
    Hub().SendMessage(Global::Colse_UIPanel, "Elsewhere");  // a plain C string names a panel too
    // Checked before "Home" is closed, while both closes of the unknown name are covered.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(s.Visible("Home"));
    // The same C string form with a known name must really hide the panel, which shows that the
    // silence above was not a dropped message.
    Hub().SendMessage(Global::Colse_UIPanel, "Home");
    EXPECT_FALSE(s.Visible("Home"));
}

// ---- acquiring templates ---------------------------------------------------------------------

TEST_F(PanelManagerTest, SyncWayFallsBackOnTheConfigurationCache) {
    PanelScene s;
    s.AddManager();
    auto cached = MakePanelTemplate("CachedOnlySync");
    ConfigManager::Current().Set("CachedOnlySync", cached);
    s.Open("CachedOnlySync", "TestNormal", ResourcePath::ShippedPackage);
    // The loader has nothing for this name, so the cache answers second. The way is recorded as 1
    // although the message asked for ShippedPackage, which is 2: the synchronous path does not
    // pass the requested way on.
    EXPECT_EQ(s.loads, (Strings{"Panel/CachedOnlySync#1"}));  // the loader is asked first
    EXPECT_TRUE(s.Visible("CachedOnlySync"));
    EXPECT_EQ(cached->Parent(), nullptr);  // the template itself stays a template
}

TEST_F(PanelManagerTest, AsyncWayAsksTheCacheFirstThenTheLoaderWithTheRequestedWay) {
    PanelScene s;
    // Set before the first request, since the way decides whether a request goes to the cache or
    // to the loader first.
    s.AddManager()->way = CallWay::Async;
    ConfigManager::Current().Set("CachedOnlyAsync", MakePanelTemplate("CachedOnlyAsync"));
    std::vector<std::string> asked;
    std::function<void(PanelManager::Template)> pending;
    PanelManager::AsyncLoadPanel = [&](const std::string& path, const std::string& name, ResourcePath way,
                                       std::function<void(PanelManager::Template)> done) {
        asked.push_back(path + "/" + name + "#" + std::to_string(static_cast<int>(way)));
        // Keeps just the latest callback. After the double request below, that one callback is run
        // twice to stand for both answers.
        pending = std::move(done);
    };

    s.Open("CachedOnlyAsync", "TestNormal", ResourcePath::ShippedPackage);
    // The cache had the template, so the loader was never called and the panel is visible at once.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(s.Visible("CachedOnlyAsync"));

    s.Open("Later", "TestStack", ResourcePath::ShippedPackage);
    s.Open("Later", "TestStack", ResourcePath::ShippedPackage);  // asked twice before the answer
    EXPECT_EQ(asked, (Strings{"Panel/Later#2", "Panel/Later#2"}));
    EXPECT_EQ(s.PanelNode("Later"), nullptr);
    pending(MakePanelTemplate("Later"));
    pending(MakePanelTemplate("Later"));
    EXPECT_TRUE(s.Visible("Later"));
    // The second answer finds the panel already made and pushes it again instead of making another
    // node.
    EXPECT_EQ(s.Layer("Popup")->ChildCount(), 2u);  // the mask and one panel, pushed twice
    EXPECT_EQ(s.StackNames(), (Strings{"Later", "Later"}));

    LogCapture log;
    s.Open("Never", "TestNormal", ResourcePath::ShippedPackage);
    // A null template is how a loader reports failure; it must end in a log line.
    pending(nullptr);
    EXPECT_EQ(log.Count("PanelManager.AsyncAcquirePanel: Path : Panel Name : Never resource load failed."), 1);
}

// The inner block destroys the scene and its manager while a request is still open, and the
// callback outlives them in a variable of the outer scope.
TEST_F(PanelManagerTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
    std::function<void(PanelManager::Template)> pending;
    {
        PanelScene s;
        s.AddManager()->way = CallWay::Async;
        PanelManager::AsyncLoadPanel = [&](const std::string&, const std::string&, ResourcePath,
                                           std::function<void(PanelManager::Template)> done) {
            pending = std::move(done);
        };
        s.Open("Late", "TestNormal");
    }
    // Calling an empty std::function throws, so the test stops here if the loader was never asked.
    ASSERT_TRUE(pending);
    pending(MakePanelTemplate("Late"));  // must not touch the freed manager
}

}  // namespace
}  // namespace qv::test
