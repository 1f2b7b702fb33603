// Analytics through the real screens: one table of what a player does and the event that must
// be recorded for it, played from the first start to the quit; then the device's event file
// holds exactly what was recorded, and nothing else leaves the machine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flows/FlowSupport.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "platform/app/Application.h"
#include "platform/app/JsonLinesLog.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"

namespace qv::test {
namespace {

// One row of what a step must record. Rows are compared with the recorded events as text through
// Describe, so a field that Describe leaves out plays no part in the match.
struct Expected {
    AnalyticsEvent::Kind kind;
    ProgressionStatus status;  ///< progression events only
    std::string name;
    double value;
};

// Gives for example "Start user_age 3" or "design level_start 1". The value is cut to a whole
// number, so fractions are not compared, and a design event's status is left out.
std::string Describe(const AnalyticsEvent& e) {
    const bool progression = e.kind == AnalyticsEvent::Kind::Progression;
    return (progression ? std::string(e.status == ProgressionStatus::Start ? "Start " : "Complete ") : "design ") + e.name +
           " " + std::to_string(static_cast<int>(e.value));
}

// Goes through the event's own form, so both sides of a comparison are always worded alike.
std::string Describe(const Expected& e) {
    return Describe(AnalyticsEvent{e.kind, e.status, e.name, e.value});
}

constexpr auto P = AnalyticsEvent::Kind::Progression;
constexpr auto D = AnalyticsEvent::Kind::Design;
constexpr auto Start = ProgressionStatus::Start;
constexpr auto Complete = ProgressionStatus::Complete;

struct Step {
    std::string action;
    std::function<void(GameHarness&)> play;
    std::vector<Expected> events;  ///< recorded by this step, in this order (others may come between)
};

/// Plays the steps; each must record its events, in order, after those of the steps before.
void Play(GameHarness& game, const std::vector<Step>& steps) {
    // Carried from step to step, so an event is matched at most once. "mode_start 1" is expected
    // twice in the first test, and the second time it has to be a new record.
    size_t seen = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.play(game);
        const auto& recorded = Analytics::Recorded();
        for (const Expected& want : step.events) {
            // Looks onward from the last match and passes over events the table does not name.
            // With `seen` at 4 and the match at 6, the next search begins at 7.
            size_t at = seen;
            while (at < recorded.size() && Describe(recorded[at]) != Describe(want)) ++at;
            // A failed assertion leaves Play but not the test that called it, so the checks after
            // Play still run.
            ASSERT_LT(at, recorded.size()) << "missing " << Describe(want);
            seen = at + 1;
        }
    }
}

// Waits for the next panel before returning, so the following tap finds its screen. A failure
// returns from Tap alone, and the step's later taps are still tried.
void Tap(GameHarness& game, const std::string& panel, const std::string& path, const std::string& next) {
    ASSERT_TRUE(game.TapWidget(panel, path)) << panel << "/" << path;
    ASSERT_TRUE(game.StepUntilShowing(next)) << next;
}

TEST(AnalyticsFlow, EveryScreenActionRecordsItsEventFromTheFirstStartToTheQuit) {
    // Made before the game, so it also captures what the boot logs.
    LogCapture quiet;
    GameHarness game;
    ASSERT_TRUE(game.Booted());
    // The steps form one session: each starts on the screen the one before it left showing, so
    // they cannot be reordered or dropped singly.
    const std::vector<Step> steps = {
        {"start-up and the loading screen",
         [](GameHarness& g) { ASSERT_TRUE(g.StepUntilShowing("UIGender")); },
         {{P, Start, "game_Hadrelo", 1}, {P, Start, "game_load", 1}, {P, Start, "game_language", 2},
          {P, Complete, "game_load", 1}}},
        {"gender: girl", [](GameHarness& g) { Tap(g, "UIGender", "btn_girl", "UIAge"); }, {{P, Start, "user_sex", 2}}},
        {"age: six", [](GameHarness& g) { Tap(g, "UIAge", "btn_age2/BoneFollower/btn", "UIHome"); },
         {{P, Start, "user_age", 3}}},
        {"home: level mode", [](GameHarness& g) { Tap(g, "UIHome", "btn_levelmode/btn", "UILevel"); },
         {{P, Start, "mode_start", 1}}},
        {"level list: home", [](GameHarness& g) { Tap(g, "UILevel", "Top/btns/btn_home", "UIHome"); },
         {{P, Complete, "mode_complete", 1}}},
        {"home: free mode", [](GameHarness& g) { Tap(g, "UIHome", "btn_freemode/btn", "UIGamePortrait"); },
         {{P, Start, "mode_start", 2}}},
        {"free game: back", [](GameHarness& g) { Tap(g, "UIGamePortrait", "btn_back", "UIHome"); },
         {{P, Complete, "mode_complete", 2}}},
        {"home: a level", [](GameHarness& g) {
             Tap(g, "UIHome", "btn_levelmode/btn", "UILevel");
             Tap(g, "UILevel", "Scroll View/Viewport/Content/" + BuiltLevelId(1) + "/ItemBg", "UIStartPortrait");
             // The level's event is expected only after this third tap; its status in the table is
             // a filler, as design events are compared without one.
             Tap(g, "UIStartPortrait", "btn_start", "UIGamePortrait");
         },
         {{P, Start, "mode_start", 1}, {D, Start, "level_start", 1}}},
        {"the window closes (Escape or its close button end the loop the same way)",
         [](GameHarness& g) { g.Frames().GetScene().BroadcastApplicationQuit(); },
         {{P, Complete, "game_Hadrelo", 2}}},
    };
    Play(game, steps);

    // On the device, in the rotated JSON-lines file: the same events, in the same order.
    const auto lines = JsonLinesLog(Analytics::LogFile(*Application::Current())).ReadAll();
    const auto& recorded = Analytics::Recorded();
    // Here every event counts, also those the table passes over, and equal sizes make the shared
    // index below valid.
    ASSERT_EQ(lines.size(), recorded.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].value("name", ""), recorded[i].name);
        if (recorded[i].kind == AnalyticsEvent::Kind::Progression) {
            // The fallback of -1, like the empty name above, makes a line that lacks the field
            // fail. Design events are compared by name only.
            EXPECT_EQ(lines[i].value("score", -1), static_cast<int>(recorded[i].value));
        }
    }
}

TEST(AnalyticsFlow, AReturningPlayersSavedAnswersAreRecordedWhenLoadingEnds) {
    LogCapture quiet;
    GameBootOptions options;
    // The save has to exist before the boot reads it, so that loading leads straight to UIHome and
    // the questions are not asked.
    options.beforeBoot = [](const std::filesystem::path&) { SaveReturningPlayer(Gender::Boy, Age::Age0_2); };
    GameHarness game(options);
    // Saved answers are expected as Complete events, where answers given on screen are Start
    // events. Boy and Age0_2 both count as 1, against 2 for the girl and 3 for the age chosen in
    // the test above.
    Play(game, {{"loading", [](GameHarness& g) { ASSERT_TRUE(g.StepUntilShowing("UIHome")); },
                 {{P, Complete, "game_load", 1}, {P, Complete, "user_age", 1}, {P, Complete, "user_sex", 1}}}});
}

}  // namespace
}  // namespace qv::test
