// Application: device identifier, preferences at quit, settings, current instance.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/TempFolders.h"

#include "AppTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/app/DeviceId.h"
#include "platform/app/FileUtil.h"

namespace qv::test {
namespace {

// Exercises a whole Application on temporary folders: the device identifier and its file,
// preferences saved when the instance ends, clean-up of abandoned temporary files at start,
// reported defaults, seeding, resolution requests and the current-instance pointer. Persistence is
// tested by letting one instance end and making another on the same TempFolders, so the files are
// the only thing that carries state across. Where a problem must be reported, a LogCapture created
// before the action counts the matching log lines.
std::filesystem::path IdFile(const TempFolders& h) { return h.DataDir() / kDeviceIdFileName; }

TEST(DeviceIdTest, StableAcrossInstancesOnTheSameFolder) {
    TempFolders h;
    std::string first;
    {
        // The scope ends this instance before the next one is made, so the second identifier has
        // to come from the file.
        auto app = MakeTestApplication(h);
        first = app->DeviceId();
    }
    EXPECT_TRUE(IsValidDeviceId(first)) << first;
    EXPECT_EQ(MakeTestApplication(h)->DeviceId(), first);
    EXPECT_EQ(ReadWholeFile(IdFile(h)), first + "\n");
}

TEST(DeviceIdTest, DifferentFoldersGetDifferentIds) {
    TempFolders a;
    const auto idA = MakeTestApplication(a)->DeviceId();
    TempFolders b;
    EXPECT_NE(MakeTestApplication(b)->DeviceId(), idA);
}

TEST(DeviceIdTest, DamagedFileGetsNewIdAndLogLine) {
    // Each text breaks the format in its own way: empty, not hexadecimal, 16 digits, 32 digits in
    // upper case, and 34 digits. The accepted form is exactly 32 lower-case hexadecimal digits.
    for (const char* damaged : {"", "not hex at all", "0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF",
                                "0123456789abcdef0123456789abcdef00"}) {
        SCOPED_TRACE(damaged);
        TempFolders h;
        WriteText(IdFile(h), damaged);
        LogCapture log;
        const auto id = MakeTestApplication(h)->DeviceId();
        EXPECT_TRUE(IsValidDeviceId(id));
        EXPECT_EQ(log.Count("DeviceId.Load"), 1);
        // A second instance must read the replacement back; a fresh identifier at each start would
        // also be valid but would differ here.
        EXPECT_EQ(MakeTestApplication(h)->DeviceId(), id) << "the new id is kept";
        auto aside = IdFile(h);
        // += appends to the file name itself, where /= would start a new path element.
        aside += ".damaged";
        EXPECT_EQ(ReadWholeFile(aside), damaged) << "the damaged file is kept, not replaced";
    }
}

TEST(DeviceIdTest, UnwritableFolderStillGivesAnId) {
    TempFolders h;
    LogCapture log;
    const auto folder = h.DataDir() / "missing";
    // The folder doesn't exist, so nothing can be stored; the caller still gets a usable
    // identifier, and the failure shows up only in the log.
    const auto id = LoadOrCreateDeviceId(folder);
    EXPECT_TRUE(IsValidDeviceId(id));
    EXPECT_GE(log.Count("DeviceId.Load"), 1);
}

TEST(ApplicationTest, PrefsAreSavedAtQuit) {
    TempFolders h;
    {
        auto app = MakeTestApplication(h);
        // Nothing here asks for a save. The value reaches the disk when the application is
        // destroyed at the end of the scope.
        app->GetPrefs().SetInt("1001_map", 1);
    }
    EXPECT_EQ(MakeTestApplication(h)->GetPrefs().GetInt("1001_map"), 1);
    EXPECT_TRUE(std::filesystem::exists(h.DataDir() / Application::kPrefsFileName));
}

// A kill mid-write leaves "<name>.tmp-PID-N"; the next start clears those of processes that are
// gone, and nothing else.
TEST(ApplicationTest, StartClearsTemporaryFilesOfWritersThatAreGone) {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream flushing the child inherited, so it can't repeat
    // the test runner's output.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Reaping the child matters: until then it stays a zombie whose process id still exists, and
    // its files would look like those of a live writer.
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string self = std::to_string(getpid());
    TempFolders h;
    const auto saves = h.DataDir() / "Temp" / "SaveManager";
    std::filesystem::create_directories(saves);
    const std::vector<std::filesystem::path> stale = {h.DataDir() / ("prefs.json.tmp-" + gone + "-0"),
                                                      saves / ("User.binary.tmp-" + gone + "-12")};
    // The last names don't fit the pattern: "old" is no process id, one lacks the counter, one has
    // a number too many, and one is an ordinary save. They must stay even where the process named
    // is gone.
    const std::vector<std::filesystem::path> kept = {
        h.DataDir() / ("prefs.json.tmp-" + self + "-1"),  // this process is still writing it
        h.DataDir() / "prefs.json.tmp-1-0",               // a live process
        saves / "notes.tmp-old", saves / ("x.tmp-" + gone), saves / ("x.tmp-" + gone + "-2-3"),
        saves / "GameData.binary"};
    for (const auto& file : stale) WriteText(file, "half");
    for (const auto& file : kept) WriteText(file, "mine");
    LogCapture log;
    MakeTestApplication(h);
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(log.Count("left by an interrupted write"), 2);
}

TEST(ApplicationTest, ReportsProgramDeviceAndDefaults) {
    TempFolders h;
    auto app = MakeTestApplication(h);
    EXPECT_EQ(app->Version(), "0.1.0");
    EXPECT_EQ(app->PlatformName(), "Linux");
    EXPECT_EQ(app->Language(), SystemLanguage::English);
    EXPECT_EQ(app->PersistentDataPath(), h.DataDir());
    EXPECT_EQ(app->TemporaryCachePath(), h.CacheDir());
    // MakeTestApplication passes the data folder's parent as the executable's folder, so the
    // assets are expected in "data" beside it.
    EXPECT_EQ(app->ResourcesPath(), h.DataDir().parent_path() / "data" / "Resources");
    EXPECT_EQ(app->StreamingAssetsPath(), h.DataDir().parent_path() / "data" / "StreamingAssets");
    EXPECT_EQ(app->TargetFrameRate(), 60);
    EXPECT_FALSE(app->KeepAwake());
    // With no window made, the screen size is the default window size of LaunchOptions, 540 x 960.
    EXPECT_EQ(app->ScreenWidth(), 540);
    EXPECT_EQ(app->ScreenHeight(), 960);
}

TEST(ApplicationTest, SeedMakesRunsReproducible) {
    TempFolders h;
    LaunchOptions options;
    options.seed = 99;
    auto first = MakeTestApplication(h, options);
    auto second = MakeTestApplication(h, options);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(first->RandomRange(0, 100), second->RandomRange(0, 100));
    EXPECT_EQ(first->Random().Seed(), 99u);
}

TEST(ApplicationTest, ResolutionRequestsAreTakenOnceAndBadOnesRefused) {
    TempFolders h;
    LogCapture log;
    auto app = MakeTestApplication(h);
    // A zero width is refused at once: one log line and no pending request.
    app->SetResolution(0, 960, false);
    EXPECT_FALSE(app->TakeResolutionRequest());
    EXPECT_EQ(log.Count("Application.SetResolution"), 1);
    app->SetResolution(540, 960, true);
    // Taking a request also clears it, which is why the second take below finds nothing.
    const auto request = app->TakeResolutionRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->width, 540);
    EXPECT_TRUE(request->fullScreen);
    EXPECT_FALSE(app->TakeResolutionRequest());
}

TEST(ApplicationTest, CurrentIsTheOneMadeCurrentUntilItEnds) {
    TempFolders h;
    {
        auto app = MakeTestApplication(h);
        // Constructing an application doesn't register it; only MakeCurrent does.
        EXPECT_EQ(Application::Current(), nullptr);
        app->MakeCurrent();
        EXPECT_EQ(Application::Current(), app.get());
    }
    // The destructor has to reset the pointer, or Current() would return a destroyed object.
    EXPECT_EQ(Application::Current(), nullptr);
}

}  // namespace
}  // namespace qv::test
