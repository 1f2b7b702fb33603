// The game killed with SIGKILL at random moments of scripted play, as a child pulling the plug
// would: a first run answering the questions, a settings change (the settings record and a
// preference, written the way the game writes them), a free result ranked on this device and a
// level won by the automatic builder. Each play runs in a forked copy of this test program on
// one persistent folder; after each kill every save, the preferences, the analytics log and the
// ranking store must read and hold the state before the phase or the state after it, never
// less, and the next start must log no damage.
//
// A round first plays everything unkilled to learn how long each phase lasts; then each kill
// aims at a phase in turn, at a seeded random moment within it. QUORVEL_CRASH_KILLS=N kills N
// times (default 8, a few seconds); QUORVEL_CRASH_SEED picks other moments.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/nrbf/SaveFormat.h"
#include "flows/FlowSupport.h"
#include "game/autoplay/LevelBuilder.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/JsonLinesLog.h"
#include "platform/app/Prefs.h"
#include "platform/scene/Node.h"
#include "rank/RankStore.h"
#include "ui/PanelMsg.h"
#include "ui/UIPanel.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The phases of one play, in order; each is announced to the parent as it begins.
constexpr char kBoot = 'B', kFirstRun = 'F', kSettings = 'S', kFreeResult = 'R', kLevel = 'L', kEnd = 'E';
constexpr const char kKillable[] = {kBoot, kFirstRun, kSettings, kFreeResult, kLevel};
constexpr const char* kRoundPref = "crash.round";
constexpr const char* kLevelId = "stonehenge";

/// The music volume round `round` saves: a value no other round saves.
float MusicFor(int round) { return 0.01f * static_cast<float>(round + 1); }

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// ---- the child: plays, telling the parent each phase and whether its start was clean ----------

void Say(int fd, const std::string& line) {
    const std::string out = line + "\n";
    (void)!::write(fd, out.data(), out.size());
}

/// Plays every phase on `dataDir`, then ends; killed by the parent somewhere on the way. With
/// `bootOnly` it ends once it has told how the start went.
[[noreturn]] void Play(const fs::path& dataDir, int round, bool bootOnly, int fd) {
    LogCapture logs;
    Say(fd, std::string(1, kBoot));
    GameBootOptions options;
    options.launch.dataDir = dataDir;
    GameHarness game(options);
    const bool started = game.Booted() &&
                         game.Frames().StepUntil([&] { return game.Showing("UIGender") || game.Showing("UIHome"); },
                                                 GameHarness::kPatience);
    if (!started) Say(fd, "warn never reached the first screen");
    for (const auto& line : logs.Lines())
        if (line.type != LogType::Log) Say(fd, "warn " + line.message.substr(0, line.message.find('\n')));
    Say(fd, "started");
    if (bootOnly || !started) ::_exit(0);

    Say(fd, std::string(1, kFirstRun));
    if (game.Showing("UIGender")) {
        game.TapWidget("UIGender", "btn_girl");
        game.StepUntilShowing("UIAge");
        game.TapWidget("UIAge", "btn_age2/BoneFollower/btn");
        game.StepUntilShowing("UIHome");
    }

    Say(fd, std::string(1, kSettings));
    SystemSetting settings = SaveLoadManager::LoadOrDefault<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
    settings.MusicVolume = MusicFor(round);
    SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    game.Frames().GetApp().GetPrefs().SetInt(kRoundPref, round);
    game.Frames().StepFrames(2);  // preferences are written at the end of the frame they changed in

    Say(fd, std::string(1, kFreeResult));
    game.TapWidget("UIHome", "btn_freemode/btn");
    game.StepUntilShowing("UIGamePortrait");
    game.Frames().StepFrames(2);
    LeaderParameters result;
    result.num = 5 + round;
    result.time = 30 + round;
    result.high = 1.0f + 0.1f * static_cast<float>(round);
    result.sex = "Girl";
    ConfigManager::Current().Set(GameField::OverParameters, std::make_shared<LeaderParameters>(result));
    Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIFreeResult", "UIFreeResult"));
    game.StepUntilShowing("UIFreeResult");
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {  // the ranking answers on its worker
        game.Frames().StepFrames(1);
        Node* ranking = game.Find("UIFreeResult", "phb_part");
        if (ranking && ranking->ActiveSelf()) break;
    }
    game.TapWidget("UIFreeResult", "phb_part/btn_home");
    game.StepUntilShowing("UIHome");

    Say(fd, std::string(1, kLevel));
    auto* builder = game.Frames().GetScene().CreateNode("LevelBuilder")->AddComponent<LevelBuilder>();
    builder->levels = {kLevelId};
    game.Frames().StepUntil([&] { return builder->Done(); }, 60 * 240);
    Say(fd, std::string(1, kEnd));
    ::_exit(0);
}

// ---- the parent: what the folder holds, read with the game's own readers ---------------------

struct Held {
    std::optional<UserData> user;
    std::optional<SystemSetting> settings;
    std::optional<GameData> game;
    int round = -1;  ///< the preference of the last round that set it
    std::vector<nlohmann::json> events;
    size_t ranked = 0;  ///< results in the ranking store
};

/// Reads everything the game keeps in `dataDir`, failing the test for anything unreadable or
/// set aside.
Held Read(const fs::path& dataDir) {
    Held held;
    const fs::path saves = dataDir / "Temp" / SaveLoadManager::kFolder;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(saves, ec)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name << " was set aside: it could not be read";
        if (entry.path().extension() != ".binary") continue;
        const auto bytes = ReadWholeFile(entry.path());
        if (!bytes) {
            ADD_FAILURE() << name << " cannot be read";
            continue;
        }
        try {
            const SaveRecord record = nrbf::DecodeRecord(*bytes);
            if (auto* u = std::get_if<UserData>(&record)) held.user = *u;
            if (auto* s = std::get_if<SystemSetting>(&record)) held.settings = *s;
            if (auto* g = std::get_if<GameData>(&record)) held.game = *g;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " does not read: " << e.what();
        }
    }
    const fs::path prefsFile = dataDir / "prefs.json";
    if (fs::exists(prefsFile)) {
        Prefs prefs(prefsFile);
        EXPECT_FALSE(fs::exists(dataDir / "prefs.json.damaged")) << "prefs.json does not read";
        held.round = prefs.GetInt(kRoundPref, -1);
    }
    const fs::path analytics = dataDir / "analytics.jsonl";
    held.events = JsonLinesLog(analytics).ReadAll();
    if (const auto text = ReadWholeFile(analytics)) {
        std::istringstream lines(*text);
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);) all.push_back(line);
        for (size_t i = 0; i + 1 < all.size(); ++i)  // only the last line may be cut
            EXPECT_TRUE(all[i].empty() || nlohmann::json::accept(all[i])) << "analytics line " << i + 1 << ": " << all[i];
    }
    const fs::path store = dataDir / "Ranking" / "ranking.sqlite";
    if (fs::exists(store)) {
        try {
            rank::OpenSqliteStore(store.string())->ForEach([&](const rank::RankEntry&) { ++held.ranked; });
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the ranking store does not open: " << e.what();
        }
    }
    return held;
}

int Stars(const Held& held) {
    if (!held.game) return 0;
    for (const StarData& level : held.game->levels)
        if (level.id == kLevelId) return level.star;
    return 0;
}

/// What the folder holds after round `round` is what it held before, or that round's change.
void ExpectOldOrNew(const Held& before, const Held& after, int round) {
    if (before.user) {
        EXPECT_TRUE(after.user == before.user) << "the player's profile is kept";
    }
    if (after.user) {
        EXPECT_EQ(after.user->gender, Gender::Girl);
    }
    if (before.settings) {
        ASSERT_TRUE(after.settings) << "the settings are kept";
    }
    if (after.settings && before.settings && after.settings->MusicVolume != before.settings->MusicVolume) {
        EXPECT_FLOAT_EQ(after.settings->MusicVolume, MusicFor(round)) << "the settings are the old or the new ones";
    }
    EXPECT_TRUE(after.round == before.round || after.round == round) << "preference " << after.round;
    ASSERT_GE(after.events.size(), before.events.size()) << "analytics events are kept";
    for (size_t i = 0; i < before.events.size(); ++i) ASSERT_EQ(after.events[i], before.events[i]) << "event " << i;
    EXPECT_GE(Stars(after), Stars(before)) << "stars are never lost";
    const size_t leadersBefore = before.game ? before.game->leader.size() : 0;
    const size_t leadersAfter = after.game ? after.game->leader.size() : 0;
    EXPECT_TRUE(leadersAfter == leadersBefore || leadersAfter == leadersBefore + 1) << leadersAfter;
    EXPECT_TRUE(after.ranked == before.ranked || after.ranked == before.ranked + 1) << after.ranked;
}

struct Outcome {
    std::map<char, double> phaseSeconds;  ///< when each phase began, from the fork
    std::set<std::string> warnings;       ///< what the start logged above plain lines
    bool started = false;                 ///< the start was told
    bool ended = false;                   ///< played to the end unkilled
};

/// Forks a play on `dataDir`; kills it `delay` seconds into phase `target` (none: unkilled).
Outcome RunRound(const fs::path& dataDir, int round, std::optional<char> target, double delay, bool bootOnly = false) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Play(dataDir, round, bootOnly, fds[1]);
    }
    ::close(fds[1]);
    Outcome outcome;
    const auto begun = Clock::now();
    const auto giveUp = begun + std::chrono::seconds(120);
    bool armed = false;  // the kill waits for killAt
    Clock::time_point killAt = giveUp;
    std::string pending;
    bool open = true;
    while (open) {
        const auto now = Clock::now();
        if (armed && now >= killAt) {
            ::kill(pid, SIGKILL);
            armed = false;
        }
        if (now > giveUp) {
            ADD_FAILURE() << "round " << round << " never ended";
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int wait = armed ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count()) : 100;
        if (::poll(&p, 1, std::max(wait, 0)) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("warn ", 0) == 0) {
                outcome.warnings.insert(line.substr(5));
            } else if (line == "started") {
                outcome.started = true;
            } else if (line.size() == 1) {
                outcome.phaseSeconds[line[0]] = std::chrono::duration<double>(Clock::now() - begun).count();
                if (line[0] == kEnd) outcome.ended = true;
                if (target && line[0] == *target) {
                    armed = true;
                    killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
                }
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!target) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << " status " << status;
    }
    return outcome;
}

TEST(CrashKillFlow, EverySaveReadsAsBeforeOrAfterAndTheNextStartIsClean) {
    const int kills = EnvInt("QUORVEL_CRASH_KILLS", 8);
    std::mt19937_64 random(static_cast<uint64_t>(EnvInt("QUORVEL_CRASH_SEED", 20261226)));
    TempFolders folders;
    const fs::path played = folders.Root() / "played";

    // Unkilled: every phase plays through, and how long each lasts is noted.
    const Outcome whole = RunRound(played, 0, std::nullopt, 0);
    ASSERT_TRUE(whole.ended) << "the play itself must work";
    ASSERT_TRUE(whole.started);
    // A start after a kill may log what every start logs, nothing more.
    const auto clean = [&](const Outcome& o) {
        std::vector<std::string> more;
        for (const auto& w : o.warnings)
            if (!whole.warnings.count(w)) more.push_back(w);
        return o.started && more.empty() ? ::testing::AssertionSuccess()
                                         : ::testing::AssertionFailure() << ::testing::PrintToString(more);
    };
    std::map<char, double> length;
    for (size_t i = 0; i < std::size(kKillable); ++i) {
        const char next = i + 1 < std::size(kKillable) ? kKillable[i + 1] : kEnd;
        length[kKillable[i]] = whole.phaseSeconds.at(next) - whole.phaseSeconds.at(kKillable[i]);
    }
    const Held afterWhole = Read(played);
    ASSERT_TRUE(afterWhole.user && afterWhole.settings && afterWhole.game);
    EXPECT_EQ(Stars(afterWhole), 3) << "the builder wins the level";
    EXPECT_EQ(afterWhole.round, 0);
    EXPECT_EQ(afterWhole.game->leader.size(), 1u) << "the free result is ranked";

    for (int round = 1; round <= kills; ++round) {
        const char phase = kKillable[static_cast<size_t>(round - 1) % std::size(kKillable)];
        // A first run is killed on a fresh folder; the rest go on with what the last round left.
        const fs::path dataDir = phase == kFirstRun || (phase == kBoot && round % 2 == 0)
                                     ? folders.Root() / ("fresh-" + std::to_string(round))
                                     : played;
        const double delay = std::uniform_real_distribution<double>(0, length[phase])(random);
        SCOPED_TRACE("round " + std::to_string(round) + ": killed " + std::to_string(delay) + " s into phase " + phase);
        const Held before = Read(dataDir);
        const Outcome killed = RunRound(dataDir, round, phase, delay);
        if (killed.started) {  // a kill during the start leaves it untold
            EXPECT_TRUE(clean(killed)) << "the start after the last kill";
        }
        ExpectOldOrNew(before, Read(dataDir), round);
        // The next start reads what the kill left without complaint.
        const Outcome next = RunRound(dataDir, round, std::nullopt, 0, /*bootOnly=*/true);
        EXPECT_TRUE(clean(next)) << "the start after this kill";
    }
}

}  // namespace
}  // namespace qv::test
