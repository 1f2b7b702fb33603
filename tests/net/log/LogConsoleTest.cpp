// The in-game log console: what it records, how it is bounded, its keys, its window (drawn
// through our renderer) and that, hidden, it leaves the game's touches alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "net/log/QuorvelLogManager.h"
#include "platform/console/ConsoleWindow.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"

namespace qv::test {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kYellow{1, 0.92f, 0.016f, 1}, kWhite{1, 1, 1, 1};

class LogConsole : public ::testing::Test {
protected:
    void SetUp() override {
        console = harness.GetScene().CreateNode("LogConsole")->AddComponent<QuorvelLogManager>();
        // Gives the new component a frame to start up before a test uses it.
        harness.StepFrames(1);
    }
    LogCapture quiet;
    TestHarness harness;
    QuorvelLogManager* console = nullptr;
};

TEST_F(LogConsole, RecordsEverySeverityNewestFirstWithItsColour) {
    struct Case {
        LogType type;
        Color color;
    };
    const Case cases[] = {{LogType::Error, kRed},     {LogType::Assert, kWhite},   {LogType::Warning, kYellow},
                          {LogType::Log, kWhite},     {LogType::Exception, kRed}};
    // Drops whatever was logged while the harness started, so the list holds the five lines of the
    // table and nothing else.
    console->Clear();
    for (const Case& c : cases) Log::Write(c.type, std::string("line ") + LogTypeName(c.type), "at Trace()");
    const auto logs = console->Logs();
    ASSERT_EQ(logs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The list runs opposite to the order of writing: entry 0 is the Exception line, written
        // last, and entry 4 the Error line, written first.
        const Case& c = cases[std::size(cases) - 1 - i];  // index 0 is the newest
        SCOPED_TRACE(LogTypeName(c.type));
        EXPECT_EQ(logs[i].message, std::string("line ") + LogTypeName(c.type));
        EXPECT_EQ(logs[i].stackTrace, "at Trace()");
        EXPECT_EQ(logs[i].type, c.type);
        EXPECT_EQ(QuorvelLogManager::ColorOf(c.type), c.color);
    }
}

TEST_F(LogConsole, UploadDataRecordsItsEventLinesAsOrdinaryWhiteLines) {
    console->Clear();
    console->UploadData("a", "b", "c", "d", "e");
    console->UploadData(UploadDataEntity{"Theme", "Kid", 7, "level"});
    console->UploadData("plain");
    const auto logs = console->Logs();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[2].message, "bus:a,action:b,type:c,value:d,extra:e");
    // The entity's last field, "level", does not appear in the line.
    EXPECT_EQ(logs[1].message, "Theme.Kid.7");
    EXPECT_EQ(logs[0].message, "plain");
    for (const auto& line : logs) EXPECT_EQ(line.type, LogType::Log);
}

TEST_F(LogConsole, AFloodOfLinesKeepsTheNewestWithinTheBound) {
    for (int i = 0; i < 5000; ++i) Log::Info("flood " + std::to_string(i));
    auto logs = console->Logs();
    // Of the lines numbered 0 to 4999 the newest 30 stay, which are 4970 to 4999.
    ASSERT_EQ(logs.size(), 30u);
    EXPECT_EQ(logs.front().message, "flood 4999");
    EXPECT_EQ(logs.back().message, "flood 4970");

    // Lifts the limit of 30 but not the fixed upper bound: the second flood is cut to kMostLogs,
    // still with the newest line in front.
    console->restrictLogCount = false;
    for (int i = 0; i < 5000; ++i) Log::Info("flood " + std::to_string(i));
    logs = console->Logs();
    EXPECT_EQ(logs.size(), static_cast<size_t>(QuorvelLogManager::kMostLogs)) << "bounded even when unrestricted";
    EXPECT_EQ(logs.front().message, "flood 4999");
}

TEST_F(LogConsole, EitherKeyHidesAndShowsTheWindowAndEmptiesTheList) {
    // The window is drawn through the renderer, so rendering has to be on before the test can ask
    // for its vertices.
    ASSERT_TRUE(harness.EnableRendering());
    harness.StepFrames(1);
    ASSERT_TRUE(console->visible) << "the component's own default";
    ASSERT_TRUE(console->Window() && console->Window()->Shown());
    EXPECT_GT(console->Window()->LastVertexCount(), 0);

    // Each key is pressed twice, once to hide and once to show, so every round begins with the
    // window visible.
    for (Key key : {Key::L, Key::BackQuote}) {
        SCOPED_TRACE(KeyName(key));
        // Puts a line in the list, so that finding it empty after the key means something.
        Log::Warning("before the key");
        harness.PressKey(key);
        EXPECT_FALSE(console->visible);
        EXPECT_FALSE(console->Window()->Shown()) << "nothing is drawn while hidden";
        EXPECT_TRUE(console->Logs().empty());
        harness.PressKey(key);
        EXPECT_TRUE(console->visible);
        EXPECT_TRUE(console->Window()->Shown());
    }
}

TEST_F(LogConsole, TheWindowDrawsItsLinesInTheirColoursOnTheScreen) {
    ASSERT_TRUE(harness.EnableRendering());
    console->Clear();
    for (int i = 0; i < 12; ++i) Log::Error("a red line to find on the screen");
    // The lines must be drawn before the pixels are read back.
    harness.StepFrames(2);
    Renderer* renderer = Renderer::Current();
    ASSERT_TRUE(renderer);
    // The first line sits under the title bar, inside the window placed 20 pixels in.
    const Image shot = renderer->ReadPixels({0, 0, renderer->ScreenWidth(), renderer->ScreenHeight()});
    int red = 0;
    // Looks only at a strip near the window's top left corner, x from 20 to 399 and y from 20 to
    // 119, where the first lines are.
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 400; ++x) {
            const Color32 c = shot.AtTop(x, y);
            // Adds 1 for a clearly red pixel and 0 otherwise. The thresholds leave some room
            // around pure red, since the edges of letters blend with the background.
            red += c.r > 200 && c.g < 80 && c.b < 80;
        }
    EXPECT_GT(red, 50) << "red text of the error lines near the window's top";
}

TEST(LogConsoleInGame, HiddenItLetsATapReachTheGame) {
    GameBootOptions options;
    options.beforeBoot = [](const std::filesystem::path&) { SaveReturningPlayer(); };
    GameHarness game(options);
    ASSERT_TRUE(game.StepUntilShowing("UIHome"));
    // Here the console comes from the game's own scene and not from the test, so its starting
    // state is the one the game gives it.
    Node* node = game.Frames().GetScene().Find("LogConsole");
    ASSERT_TRUE(node);
    auto* console = node->GetComponent<QuorvelLogManager>();
    ASSERT_TRUE(console);
    EXPECT_FALSE(console->visible) << "the game's scene starts it hidden";
    // While the console has never been visible there is no window object at all, so code that asks
    // for it must be ready for null.
    EXPECT_EQ(console->Window(), nullptr) << "never shown: no window was made";
    EXPECT_FALSE(console->Logs().empty()) << "it records while hidden";
    // The tap goes through the game's real input path. Reaching UILevel shows that the hidden
    // console did not swallow it.
    ASSERT_TRUE(game.TapWidget("UIHome", "btn_levelmode/btn"));
    EXPECT_TRUE(game.StepUntilShowing("UILevel"));
}

}  // namespace
}  // namespace qv::test
