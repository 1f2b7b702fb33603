// Command-line parsing: good flags fill LaunchOptions, anything else is an error.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/CommandLine.h"

namespace qv::test {
namespace {

using Args = std::vector<std::string_view>;

// Feeds argument lists to ParseCommandLine and checks either the LaunchOptions it fills or the
// error text it returns. Good and bad input each have a table of named cases run by one
// parameterized test; a good case carries its own check function, a bad case a piece of the
// expected message. The plain tests at the end cover the usage text, the frame limit derived from
// the options, and the argc/argv form that main-style callers use.
struct GoodCase {
    const char* name;
    Args args;
    std::function<void(const LaunchOptions&)> check;
};

class CommandLineGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(CommandLineGoodTest, FillsOptions) {
    const auto result = ParseCommandLine(GetParam().args);
    // Stops here on a parse error, so the case's check doesn't run on options that were never
    // completely filled.
    ASSERT_TRUE(result.Ok()) << result.error;
    GetParam().check(result.options);
}

// A repeated flag overwrites the earlier value. SeedZeroAndMax relies on this: 0 only has to
// parse, and the value checked is the later 18446744073709551615, the largest unsigned 64-bit
// number. The bad cases hold its neighbour, one higher, which must be refused.
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineGoodTest,
    ::testing::Values(
        GoodCase{"NoArguments", {},
                 [](const LaunchOptions& o) {
                     EXPECT_FALSE(o.headless);
                     EXPECT_FALSE(o.help);
                     // An empty optional means the flag wasn't given, which is different from a
                     // value of 0; FrameLimit() needs that difference to choose a default.
                     EXPECT_FALSE(o.frames);
                     EXPECT_FALSE(o.dataDir);
                     EXPECT_FALSE(o.cacheDir);
                     EXPECT_FALSE(o.seed);
                     EXPECT_EQ(o.windowWidth, 540);
                     EXPECT_EQ(o.windowHeight, 960);
                 }},
        GoodCase{"HeadlessFrames", {"--headless", "--frames", "5"},
                 [](const LaunchOptions& o) {
                     EXPECT_TRUE(o.headless);
                     EXPECT_EQ(o.frames, 5);
                 }},
        GoodCase{"Folders", {"--data-dir", "/tmp/d", "--cache-dir", "rel/c"},
                 [](const LaunchOptions& o) {
                     EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
                     // The parser keeps a relative folder as typed. Turning it into an absolute
                     // path is left to ResolveAppPaths.
                     EXPECT_EQ(o.cacheDir, std::filesystem::path("rel/c"));
                 }},
        GoodCase{"SeedZeroAndMax", {"--seed", "0", "--seed", "18446744073709551615"},
                 [](const LaunchOptions& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
        GoodCase{"Window", {"--window", "1080x1920"},
                 [](const LaunchOptions& o) {
                     EXPECT_EQ(o.windowWidth, 1080);
                     EXPECT_EQ(o.windowHeight, 1920);
                 }},
        GoodCase{"WindowCapitalX", {"--window", "300X400"},
                 [](const LaunchOptions& o) { EXPECT_EQ(o.windowHeight, 400); }},
        GoodCase{"LastValueWins", {"--frames", "2", "--frames", "9"},
                 [](const LaunchOptions& o) { EXPECT_EQ(o.frames, 9); }},
        GoodCase{"DemoUi", {"--demo-ui"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.demoUi); }},
        GoodCase{"Script", {"--script", "demo/taps.txt"},
                 [](const LaunchOptions& o) { EXPECT_EQ(o.script, std::filesystem::path("demo/taps.txt")); }},
        GoodCase{"Screenshots", {"--screenshot", "out/last.png", "--screenshot-every", "30", "shots"},
                 [](const LaunchOptions& o) {
                     EXPECT_EQ(o.screenshotFile, std::filesystem::path("out/last.png"));
                     // This flag takes two values in a fixed order, the interval and then the
                     // folder. It is independent of --screenshot, so both can be given in one run.
                     EXPECT_EQ(o.screenshotEvery, 30);
                     EXPECT_EQ(o.screenshotDir, std::filesystem::path("shots"));
                 }},
        GoodCase{"QuitWhenActive", {"--headless", "--quit-when-active", "UIHome"},
                 [](const LaunchOptions& o) {
                     EXPECT_EQ(o.quitWhenActive, std::optional<std::string>("UIHome"));
                     // Without --frames, waiting for a node brings its own default limit, which
                     // applies even though the run is headless. The next case shows that an
                     // explicit --frames 30 takes its place.
                     EXPECT_EQ(o.FrameLimit(), LaunchOptions::kDefaultQuitWhenActiveFrames);
                 }},
        GoodCase{"QuitWhenActiveKeepsFrames", {"--headless", "--quit-when-active", "UIHome", "--frames", "30"},
                 [](const LaunchOptions& o) { EXPECT_EQ(o.FrameLimit(), 30); }},
        GoodCase{"Help", {"--help"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.help); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Args args;
    // Only a part of the message, so the wording around it may change without breaking the case.
    const char* errorContains;
};

class CommandLineBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineBadTest, ReportsError) {
    const auto result = ParseCommandLine(GetParam().args);
    // Must hold before the text is searched: a successful parse has no message to compare.
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(GetParam().errorContains), std::string::npos) << result.error;
}

// Two kinds of message are told apart. "needs a value" means that no value followed: the list
// ended, or the next argument was another flag, as in --frames --headless. "--flag:" means that a
// value was there but was refused; "-3" belongs here, since it is taken as a number and fails the
// range, and so does an empty string. 99999999999 is beyond a 32-bit int, whose largest value is
// 2147483647. For --screenshot-every, a missing second value is reported like a missing first one.
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineBadTest,
    ::testing::Values(
        BadCase{"UnknownFlag", {"--fast"}, "unknown argument '--fast'"},
        BadCase{"Positional", {"level1"}, "unknown argument 'level1'"},
        BadCase{"SingleDash", {"-h"}, "unknown argument"},
        BadCase{"FramesMissing", {"--headless", "--frames"}, "--frames needs a value"},
        BadCase{"FramesFollowedByFlag", {"--frames", "--headless"}, "--frames needs a value"},
        BadCase{"FramesZero", {"--frames", "0"}, "--frames:"},
        BadCase{"FramesNegative", {"--frames", "-3"}, "--frames:"},
        BadCase{"FramesNotNumber", {"--frames", "five"}, "'five'"},
        BadCase{"FramesTrailing", {"--frames", "5x"}, "'5x'"},
        BadCase{"FramesTooLarge", {"--frames", "99999999999"}, "--frames:"},
        BadCase{"SeedNegative", {"--seed", "-1"}, "--seed:"},
        BadCase{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed:"},
        BadCase{"DataDirMissing", {"--data-dir"}, "--data-dir needs a value"},
        BadCase{"DataDirEmpty", {"--data-dir", ""}, "--data-dir:"},
        BadCase{"CacheDirTakesNoFlag", {"--cache-dir", "--headless"}, "--cache-dir needs a value"},
        BadCase{"ScriptMissing", {"--script"}, "--script needs a value"},
        BadCase{"ScriptEmpty", {"--script", ""}, "--script:"},
        BadCase{"WindowNoSeparator", {"--window", "540"}, "--window:"},
        BadCase{"WindowZero", {"--window", "0x960"}, "--window:"},
        BadCase{"WindowHuge", {"--window", "540x99999"}, "--window:"},
        BadCase{"WindowJunk", {"--window", "540x960x2"}, "--window:"},
        BadCase{"QuitWhenActiveMissing", {"--quit-when-active"}, "--quit-when-active needs a value"},
        BadCase{"QuitWhenActiveEmpty", {"--quit-when-active", ""}, "--quit-when-active:"},
        BadCase{"ScreenshotMissing", {"--screenshot"}, "--screenshot needs a value"},
        BadCase{"ScreenshotEveryOneValue", {"--screenshot-every", "5"}, "--screenshot-every needs a value"},
        BadCase{"ScreenshotEveryZero", {"--screenshot-every", "0", "shots"}, "--screenshot-every:"},
        BadCase{"ScreenshotEveryNoFolder", {"--screenshot-every", "5", ""}, "--screenshot-every:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, UsageListsEveryFlag) {
    const auto usage = UsageText();
    // The strings include the value placeholders, so changing "--frames N" in the usage text means
    // changing it here too. A new flag has to be added to this list by hand.
    for (const char* flag : {"--headless", "--frames N", "--data-dir DIR", "--cache-dir DIR",
                             "--seed N", "--window WxH", "--script FILE", "--screenshot FILE",
                             "--screenshot-every K DIR", "--demo-ui", "--quit-when-active NAME",
                             "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(CommandLineTest, FrameLimitFollowsTheMode) {
    LaunchOptions windowed;
    // A windowed run without --frames has no limit and goes on until something asks it to quit.
    EXPECT_FALSE(windowed.FrameLimit());
    LaunchOptions headless;
    headless.headless = true;
    EXPECT_EQ(headless.FrameLimit(), LaunchOptions::kDefaultHeadlessFrames);
}

TEST(CommandLineTest, ArgvFormSkipsProgramName) {
    // Entry 0 is the program name. If it weren't skipped, "quorvel" would be refused as an unknown
    // argument, just as "level1" is above.
    const char* argv[] = {"quorvel", "--headless", "--frames", "3"};
    const auto result = ParseCommandLine(4, argv);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 3);
}

}  // namespace
}  // namespace qv::test
