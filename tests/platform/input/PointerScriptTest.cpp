// Pointer scripts: parsing (a table of good and bad lines) and playing through real frames.
#include <gtest/gtest.h>

#include <fstream>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/MainLoop.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"

namespace qv::test {
namespace {

using C = ScriptStep::Command;

struct GoodLine {
    const char* line;
    C command;
    double time;
    int finger;
};

TEST(PointerScriptTest, ReadsEachCommand) {
    const GoodLine cases[] = {
        {"0.5 tap 270 480", C::Tap, 0.5, 0},
        {"1 drag 10 20 30 40 0.5 2", C::Drag, 1, 2},
        {"2 down 50% 50% 1", C::Down, 2, 1},
        {"2.1 move 3 4", C::Move, 2.1, 0},
        {"2.2 up 3 4 # lifted", C::Up, 2.2, 0},
        {"3 text Hello # not a comment", C::Text, 3, 0},
        {"3.5 key Backspace", C::Key, 3.5, 0},
        {"4 wheel 0 -1", C::Wheel, 4, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParsePointerScript(c.line);
        ASSERT_TRUE(parsed.errors.empty()) << c.line << ": " << parsed.errors[0];
        ASSERT_EQ(parsed.steps.size(), 1u) << c.line;
        EXPECT_EQ(parsed.steps[0].command, c.command) << c.line;
        EXPECT_DOUBLE_EQ(parsed.steps[0].time, c.time) << c.line;
        EXPECT_EQ(parsed.steps[0].finger, c.finger) << c.line;
    }
    const auto text = ParsePointerScript("3 text  你好, world ");
    EXPECT_EQ(text.steps[0].text, "你好, world") << "inner blanks stay, the line's last ones go";
    const auto percent = ParsePointerScript("0 tap 50% 25%");
    EXPECT_EQ(percent.steps[0].from.Resolve({540, 960}), (Vec2{270, 240}));
}

TEST(PointerScriptTest, BadLinesAreReportedAndSkipped) {
    const char* bad[] = {
        "tap 1 2",                 // no time
        "-1 tap 1 2",              // negative time
        "1 poke 1 2",              // unknown command
        "1 tap 1",                 // missing y
        "1 tap 1 2 3 4",           // too many values
        "1 tap x 2",               // not a number
        "1 tap 1 2 99",            // finger out of range
        "1 tap 1 2 1.5",           // finger not whole
        "1 drag 1 2 3 4",          // no duration
        "1 drag 1 2 3 4 -1",       // negative duration
        "1 key space",             // unknown key
        "1 wheel 1",               // one value
        "1 text",                  // nothing to type
        "1 tap 1 2 1e17",          // finger far out of range (no cast before the check)
        "1 tap 1 2 -1e300",        // and on the other side
        "nan tap 1 2",             // times, positions and durations are finite
        "inf tap 1 2",
        "1 tap nan 2",
        "1 tap 1 -inf%",
        "1 tap 1e39 2",            // beyond a float
        "1 drag 1 2 3 4 nan",
        "1 drag 1 2 3 4 inf",
        "1 wheel nan 0",
        "1 wheel 0 1e300",
    };
    std::string script = "# header\n\n0 tap 1 1\n";
    for (const char* line : bad) script += std::string(line) + "\n";
    const auto parsed = ParsePointerScript(script);
    EXPECT_EQ(parsed.steps.size(), 1u);
    ASSERT_EQ(parsed.errors.size(), std::size(bad));
    EXPECT_EQ(parsed.errors[0].rfind("4: ", 0), 0u) << "errors carry the line number: " << parsed.errors[0];
}

TEST(PointerScriptTest, StepsAreSortedByTimeKeepingTheirOrder) {
    const auto parsed = ParsePointerScript("2 tap 1 1\n1 key left\n1 key right\n");
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].key, Key::Left);
    EXPECT_EQ(parsed.steps[1].key, Key::Right);
    EXPECT_EQ(parsed.steps[2].command, C::Tap);
}

TEST(PointerScriptTest, PlaysTapsAndDragsThroughFrames) {
    TestHarness h;
    Input& input = h.GetInput();
    ASSERT_TRUE(input.LoadScriptText("0.05 tap 100 200\n0.5 drag 0 0 60 0 0.1 1\n", "demo"));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60 && (input.ScriptRunning() || frame < 2); ++frame) {
        h.StepFrames(1);
        for (auto& e : input.PointerEvents())
            seen.push_back(std::to_string(e.finger) + (e.type == PointerEventType::Down ? "D" : e.type == PointerEventType::Up ? "U" : "M") +
                           std::to_string(static_cast<int>(e.position.x)));
    }
    ASSERT_FALSE(input.ScriptRunning());
    // The tap: down, then up 0.1 s later at the same place. The drag: down, moves towards the
    // end every frame, the end point and up.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], "0D100");
    EXPECT_EQ(seen[1], "0U100");
    EXPECT_EQ(seen[2], "1D0");
    EXPECT_EQ(seen[seen.size() - 2], "1M60");
    EXPECT_EQ(seen.back(), "1U60");
    for (size_t i = 3; i + 2 < seen.size(); ++i) EXPECT_EQ(seen[i][1], 'M') << seen[i];
}

// Taps at one time, one per finger (bench/bench_script.cpp keeps thousands linear): all go
// down, then all up, each exactly once and in the script's order.
TEST(PointerScriptTest, ManyTapsAtOneTimeEachGoDownAndUpOnce) {
    TestHarness h;
    Input& input = h.GetInput();
    std::string script;
    for (int i = 0; i < 32; ++i) script += "0 tap " + std::to_string(i) + " 5 " + std::to_string(i) + "\n";
    ASSERT_TRUE(input.LoadScriptText(script, "many"));
    std::vector<std::pair<PointerEventType, int>> seen;
    for (int frame = 0; frame < 30 && input.ScriptRunning(); ++frame) {
        h.StepFrames(1);
        for (auto& e : input.PointerEvents()) seen.emplace_back(e.type, static_cast<int>(e.position.x));
    }
    ASSERT_FALSE(input.ScriptRunning());
    ASSERT_EQ(seen.size(), 64u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(seen[i], std::make_pair(PointerEventType::Down, i));
        EXPECT_EQ(seen[32 + i], std::make_pair(PointerEventType::Up, i));
    }
}

TEST(PointerScriptTest, AMissingFileIsLoggedAndNothingPlays) {
    LogCapture log;
    TestHarness h;
    EXPECT_FALSE(h.GetInput().LoadScriptFile(h.DataDir() / "absent.txt"));
    EXPECT_EQ(log.Count("cannot read"), 1);
    h.StepFrames(2);
    EXPECT_FALSE(h.GetInput().ScriptRunning());
}

TEST(PointerScriptTest, TheScriptFlagPlaysAFileInAHeadlessRun) {
    LogCapture log;
    TestHarness probe;  // only for a fresh folder that outlives the run below
    const auto file = probe.DataDir() / "demo.txt";
    std::ofstream(file) << "0 tap 10 10\n1 bogus\n";
    LaunchOptions options;
    options.script = file;
    options.frames = 3;
    TestHarness h(options);
    EXPECT_EQ(RunMainLoop(h.GetScene(), h.GetApp()), 0);
    EXPECT_TRUE(h.GetInput().IsPressed(0)) << "the tap went down in the first frame and lifts after 0.1 s";
    EXPECT_EQ(log.Count("line skipped"), 1);
}

}  // namespace
}  // namespace qv::test
