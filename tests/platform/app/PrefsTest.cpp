// Preferences: values by key, kept across instances, damaged files, atomic saves.
#include <gtest/gtest.h>

#include <limits>

#include "FileTestSupport.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/PrefsSaver.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Prefs.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

// Tests here work on a preferences path inside temporary folders: they set values through one
// Prefs, then often open a second Prefs on the same path to see what really reached the disk.
// Writing happens either by a direct Save() or, where a Scene is present, through PrefsSaver as
// RunFrame advances it. LogCapture is created ahead of the step expected to log, so the counts
// cover that step. Failing writes are provoked with a path whose folder does not exist yet.
class PrefsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return h.DataDir() / "prefs.json"; }
    TempFolders h;
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
    {
        // The inner scope destroys this object before the next one is built, so the later reads
        // can only be answered from the file.
        Prefs prefs(File());
        prefs.SetInt("1001move", -7);
        // 2147483647 needs 31 bits; kept as a float it would round to 2147483648, so ints must be
        // stored as ints.
        prefs.SetInt("max", std::numeric_limits<int>::max());
        // 0.1f has no exact decimal short form, so the saved text must carry enough digits to
        // restore the same bits. That is why the check below uses no tolerance.
        prefs.SetFloat("volume", 0.1f);
        // Quotes and a line break must be escaped in JSON, and the Chinese characters are several
        // bytes each.
        prefs.SetString("name", "小明 \"quoted\"\n");
        prefs.SetString("empty", "");
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Prefs again(File());
    EXPECT_EQ(again.GetInt("1001move"), -7);
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f) << "floats come back bit for bit";
    EXPECT_EQ(again.GetString("name"), "小明 \"quoted\"\n");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_FALSE(again.HasUnsavedChanges());
}

TEST_F(PrefsTest, MissingKeysAndOtherKindsGiveTheFallback) {
    Prefs prefs(File());
    prefs.SetFloat("f", 2.5f);
    EXPECT_EQ(prefs.GetInt("absent"), 0);
    EXPECT_EQ(prefs.GetInt("absent", 3), 3);
    // The stored 2.5 is not converted to 2. The fallback -1 differs from both 2 and the default 0,
    // so either mistake would show.
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "none"), "none");
    prefs.SetInt("f", 4);  // a key holds one value: the int replaces the float
    EXPECT_EQ(prefs.GetInt("f"), 4);
    // The old 2.5 must be gone, not merely hidden behind the int.
    EXPECT_EQ(prefs.GetFloat("f", -1.0f), -1.0f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllAreSaved) {
    {
        Prefs prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(File());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    // If DeleteAll followed by Save wrote nothing, the earlier file would still give b = 2 here.
    EXPECT_FALSE(Prefs(File()).HasKey("b"));
}

TEST_F(PrefsTest, NothingIsWrittenUntilSave) {
    Prefs prefs(File());
    prefs.SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PrefsTest, SaveLeavesOnlyTheFile) {
    Prefs prefs(File());
    // The first save creates the file; the second and third replace an existing one, which is
    // where a leftover helper file could appear.
    for (int i = 0; i < 3; ++i) {
        prefs.SetInt("n", i);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(FolderEntries(h.DataDir()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, DamagedFileIsLoggedSetAsideAndReadAsEmpty) {
    // In turn: JSON cut off midway, valid JSON whose top level is an array, binary bytes, and a
    // file of zero length.
    for (const char* damaged : {"{\"int\": {\"a\": 1", "[1, 2]", "\x01\x02garbage", ""}) {
        SCOPED_TRACE(damaged);
        WriteText(File(), damaged);
        LogCapture log;
        Prefs prefs(File());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.Count("Prefs.Load"), 1);
        EXPECT_TRUE(std::filesystem::exists(h.DataDir() / "prefs.json.damaged"));
        // After the bad file is set aside the same object stays usable, and its save puts a good
        // file at the original path.
        prefs.SetInt("a", 5);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(File()).GetInt("a"), 5);
    }
}

TEST_F(PrefsTest, ALaterDamagedFileNeverReplacesTheEarlierCopy) {
    for (const char* damaged : {"first damage", "second damage", "third damage"}) {
        WriteText(File(), damaged);
        // Built only for the effect of loading, which moves the damaged file away before the next
        // pass writes a new one.
        Prefs prefs(File());
    }
    // The first copy has a plain suffix; later ones are numbered from 2.
    auto aside = [&](const char* suffix) { return ReadWholeFile(h.DataDir() / ("prefs.json" + std::string(suffix))); };
    EXPECT_EQ(aside(".damaged"), "first damage");
    EXPECT_EQ(aside(".damaged.2"), "second damage");
    EXPECT_EQ(aside(".damaged.3"), "third damage");
}

// A change is on disk by the end of its frame, whatever happens to the process afterwards; a
// frame's many changes are one write, and a frame without changes writes nothing.
TEST_F(PrefsTest, ChangesAreWrittenOnceAtTheEndOfTheirFrame) {
    Scene scene;
    Prefs prefs(File());
    PrefsSaver::Ensure(scene, prefs);
    EXPECT_EQ(&PrefsSaver::Ensure(scene, prefs), scene.GetService<PrefsSaver>()) << "one saver per scene";
    prefs.SetInt("1001move", 1);
    prefs.SetFloat("1001rotate", 1.0f);
    prefs.SetString("seen", "yes");
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written mid-frame";
    RunFrame(scene, 1.0f / 60.0f);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    Prefs reread(File());
    EXPECT_EQ(reread.GetInt("1001move"), 1);
    EXPECT_EQ(reread.GetString("seen"), "yes");

    // With the file removed, a needless second write would show itself by bringing it back.
    std::filesystem::remove(File());
    RunFrame(scene, 1.0f / 60.0f);
    EXPECT_FALSE(std::filesystem::exists(File())) << "an unchanged frame writes nothing";
}

TEST_F(PrefsTest, AFailingWriteIsTriedAgainLaterNotEveryFrame) {
    Scene scene;
    Prefs prefs(h.DataDir() / "gone" / "prefs.json");
    PrefsSaver::Ensure(scene, prefs);
    prefs.SetInt("a", 1);
    LogCapture log;
    // Each of these frames still has an unsaved change, yet just one failure is logged, so the ten
    // frames fall inside the wait between tries.
    for (int i = 0; i < 10; ++i) RunFrame(scene, 1.0f / 60.0f);
    EXPECT_EQ(log.Count("cannot create"), 1);
    std::filesystem::create_directory(h.DataDir() / "gone");
    // The loop runs kRetryFrames + 1 times, so a full wait passes and the retry falls within it.
    // No new SetInt is made: the change from before the failure is still pending.
    for (int i = 0; i <= PrefsSaver::kRetryFrames; ++i) RunFrame(scene, 1.0f / 60.0f);
    EXPECT_EQ(Prefs(h.DataDir() / "gone" / "prefs.json").GetInt("a"), 1);
}

TEST_F(PrefsTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    // Five entries do not fit their section: 99999999999 is above the int limit, 1e300 is above
    // the float limit of about 3.4e38, and a text, a null and a number stand where another kind
    // belongs.
    WriteText(File(), R"({"int": {"ok": 3, "big": 99999999999, "text": "x"},
                         "float": {"f": 1.5, "bad": null, "huge": 1e300},
                         "string": {"s": "yes", "n": 4}})");
    LogCapture log;
    Prefs prefs(File());
    EXPECT_EQ(prefs.GetInt("ok"), 3);
    EXPECT_EQ(prefs.GetFloat("f"), 1.5f);
    EXPECT_EQ(prefs.GetString("s"), "yes");
    for (const char* key : {"big", "text", "bad", "huge", "n"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(log.Count("skipped 5"), 1);
}

TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
    LogCapture log;
    Prefs prefs(File());
    // An accepted value comes first, so the refused infinity can be seen to leave 1.0 in place,
    // while "g" has no earlier value and must stay absent.
    prefs.SetFloat("f", 1.0f);
    prefs.SetFloat("f", std::numeric_limits<float>::infinity());
    prefs.SetFloat("g", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
    EXPECT_FALSE(prefs.HasKey("g"));
    EXPECT_EQ(log.Count("Prefs.SetFloat"), 2);
}

TEST_F(PrefsTest, FailedSaveKeepsValuesForTheNextTry) {
    LogCapture log;
    Prefs prefs(h.DataDir() / "gone" / "prefs.json");
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    std::filesystem::create_directory(h.DataDir() / "gone");
    // Nothing is set again before this call, so both the value and its unsaved mark must have
    // outlived the failed save.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(h.DataDir() / "gone" / "prefs.json").GetInt("a"), 1);
}

}  // namespace
}  // namespace qv::test
