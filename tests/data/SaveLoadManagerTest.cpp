// Save files on disk: where they live, atomic replacement, missing and damaged files, the
// start-up recovery that keeps a damaged file aside, name checks and the delete operations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>

#include "NrbfTestSupport.h"
#include "data/SaveLoadManager.h"
#include "data/nrbf/SaveFormat.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Drives the static SaveLoadManager against real files in the harness's data folder and checks
// both what it returns and what is left on disk. Damage is planted with WriteRaw, which goes
// around the manager, and results are read back through the manager or byte by byte. The loading
// calls treat damage differently: Load and LoadAs throw, LoadOrDefault sets the file aside and
// gives a default record, and LoadOrSetAside sets it aside and gives nothing. Later sections cover
// refused names, recovery and deletion, with the captured log as a second witness.
class SaveLoadManagerTest : public ::testing::Test {
protected:
    fs::path SaveFolder() const { return h.DataDir() / "Temp" / "SaveManager"; }
    fs::path SaveFile(const std::string& name) const { return SaveFolder() / (name + ".binary"); }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        fs::create_directories(SaveFolder());
        // Opening the stream empties an existing file, so repeated calls replace the content.
        std::ofstream(SaveFile(name), std::ios::binary) << bytes;
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        // Throws if the folder does not exist, so call this after something has been saved or
        // written.
        for (const auto& e : fs::directory_iterator(SaveFolder())) names.push_back(e.path().filename().string());
        // The directory iterator promises no order; sorting makes the exact comparison possible.
        // Comparing the whole list also brings leftover temporary files to light.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestHarness h;
    // Declared after `h`, so it starts once the harness is up and lines logged while that was
    // being built are not counted.
    LogCapture log;
};

TEST_F(SaveLoadManagerTest, FilesLiveInTempSaveManagerUnderThePersistentFolder) {
    EXPECT_EQ(SaveLoadManager::FilePath(GameData::File, SaveLoadManager::kFolder),
              h.DataDir() / "Temp" / "SaveManager" / "GameData.binary");
    EXPECT_EQ(SaveLoadManager::FilePath(UserData::File, "SaveManager").filename(), "User.binary");
}

TEST_F(SaveLoadManagerTest, AFreshInstallLoadsNothingAndCreatesNothing) {
    for (const char* name : {SystemSetting::File, GameData::File, UserData::File}) {
        // No file gives nullopt and not an exception; SaveDataError is kept for files that are
        // there but cannot be used.
        EXPECT_EQ(SaveLoadManager::Load(name, SaveLoadManager::kFolder), std::nullopt) << name;
    }
    // Looking for a file must not create its folder, not even the Temp level above it.
    EXPECT_FALSE(fs::exists(h.DataDir() / "Temp"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SaveLoadManagerTest, SavedRecordsLoadBackAndTheFileIsTheFormattersBytes) {
    SaveLoadManager::Save(GoldenGameData(), GameData::File, SaveLoadManager::kFolder);
    EXPECT_EQ(SaveLoadManager::LoadAs<GameData>(GameData::File, SaveLoadManager::kFolder), GoldenGameData());
    // The round trip alone would accept any format that reads its own output; comparing with the
    // golden file fixes the bytes themselves.
    EXPECT_EQ(ReadFileBytes(SaveFile("GameData")), Golden("GameData.binary"));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"GameData.binary"}));  // no temporary left
}

TEST_F(SaveLoadManagerTest, SavingAgainReplacesTheFile) {
    SaveLoadManager::Save(SystemSetting{}, SystemSetting::File, SaveLoadManager::kFolder);
    // The two records differ, so a second save that did not replace the first would be seen on
    // loading.
    SaveLoadManager::Save(GoldenSystemSetting(), SystemSetting::File, SaveLoadManager::kFolder);
    EXPECT_EQ(SaveLoadManager::Load(SystemSetting::File, SaveLoadManager::kFolder),
              SaveRecord(GoldenSystemSetting()));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"SystemSetting.binary"}));
}

TEST_F(SaveLoadManagerTest, ADamagedFileIsRaisedToTheCaller) {
    // The first 100 bytes are genuine, so the reader gets a valid beginning and runs out of data
    // later.
    WriteRaw("GameData", Golden("GameData.binary").substr(0, 100));
    EXPECT_THROW(SaveLoadManager::Load(GameData::File, SaveLoadManager::kFolder), SaveDataError);
    // An empty file is damage, not a missing file: it throws where an absent one gives nullopt.
    WriteRaw("GameData", "");
    EXPECT_THROW(SaveLoadManager::Load(GameData::File, SaveLoadManager::kFolder), SaveDataError);
}

TEST_F(SaveLoadManagerTest, AFileOfAnotherRecordIsRaisedByLoadAs) {
    WriteRaw("GameData", Golden("User.binary"));
    // Load goes by what the file holds and not by its name, so it returns the UserData without
    // complaint.
    EXPECT_EQ(SaveLoadManager::Load(GameData::File, SaveLoadManager::kFolder), SaveRecord(GoldenUserData()));
    try {
        // LoadAs adds the check on the record type, and its message names both the type found and
        // the type wanted.
        SaveLoadManager::LoadAs<GameData>(GameData::File, SaveLoadManager::kFolder);
        FAIL() << "no error";
    } catch (const SaveDataError& e) {
        EXPECT_NE(std::string(e.what()).find("holds a UserData, not a GameData"), std::string::npos);
    }
}

TEST_F(SaveLoadManagerTest, AHugeFileIsNotRead) {
    // One byte over the limit, the smallest size that is too large.
    WriteRaw("GameData", std::string(SaveLoadManager::kMaxFileBytes + 1, '\0'));
    EXPECT_THROW(SaveLoadManager::Load(GameData::File, SaveLoadManager::kFolder), SaveDataError);
}

TEST_F(SaveLoadManagerTest, AFolderInPlaceOfTheFileIsRaised) {
    // Makes a directory called User.binary: the path exists but is no file, which must not pass
    // for a missing save.
    fs::create_directories(SaveFile("User"));
    EXPECT_THROW(SaveLoadManager::Load(UserData::File, SaveLoadManager::kFolder), SaveDataError);
}

TEST_F(SaveLoadManagerTest, BackgroundSavesLandInTheOrderAskedAndBeforeWhatComesNext) {
    // Many queued writes of one file, the last one wins; a load waits for them.
    for (int i = 0; i < 20; ++i)
        SaveLoadManager::SaveInBackground(i % 2 ? GoldenSystemSetting() : SystemSetting{}, SystemSetting::File,
                                          SaveLoadManager::kFolder);
    // A second file joins the same queue. The twenty writes above alternate, and the last has i =
    // 19, which is odd, so the golden settings must win.
    SaveLoadManager::SaveInBackground(GoldenGameData(), GameData::File, SaveLoadManager::kFolder);
    // There is no explicit wait before this: Load itself has to let the queued writes finish
    // first.
    EXPECT_EQ(SaveLoadManager::Load(SystemSetting::File, SaveLoadManager::kFolder), SaveRecord(GoldenSystemSetting()));
    EXPECT_EQ(SaveLoadManager::LoadAs<GameData>(GameData::File, SaveLoadManager::kFolder), GoldenGameData());
    // A save made on the spot is never overwritten by an older one still queued.
    for (int i = 0; i < 20; ++i)
        SaveLoadManager::SaveInBackground(SystemSetting{}, SystemSetting::File, SaveLoadManager::kFolder);
    // Twenty default records may still be queued here. Save must let them go first, or one of them
    // could land on top of this record.
    SaveLoadManager::Save(GoldenSystemSetting(), SystemSetting::File, SaveLoadManager::kFolder);
    // Gives a stray late write the chance to land before the file is checked.
    SaveLoadManager::WaitForBackgroundSaves();
    EXPECT_EQ(SaveLoadManager::Load(SystemSetting::File, SaveLoadManager::kFolder), SaveRecord(GoldenSystemSetting()));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"GameData.binary", "SystemSetting.binary"})) << "no temporary files left";
}

TEST_F(SaveLoadManagerTest, AnUncreatableFolderIsRaisedBySave) {
    // A plain file takes the name Temp, so the folders below it cannot be made.
    std::ofstream(h.DataDir() / "Temp") << "a file where the folder belongs";
    EXPECT_THROW(SaveLoadManager::Save(SystemSetting{}, SystemSetting::File, SaveLoadManager::kFolder),
                 SaveDataError);
}

// ---- names -----------------------------------------------------------------------------------

class SaveNameTest : public SaveLoadManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveNameTest, NamesThatLeaveTheFolderAreRefused) {
    const std::string bad = GetParam();
    // std::invalid_argument and not SaveDataError: a bad name is a mistake of the caller, kept
    // apart from trouble with the file.
    EXPECT_THROW(SaveLoadManager::Save(SystemSetting{}, bad, SaveLoadManager::kFolder), std::invalid_argument);
    EXPECT_THROW(SaveLoadManager::Load(bad, SaveLoadManager::kFolder), std::invalid_argument);
    // Folder names go through the same check as file names, here and in DeleteSaveFolder, where
    // ".." would otherwise point at the parent folder.
    EXPECT_THROW(SaveLoadManager::Load(SystemSetting::File, bad), std::invalid_argument);
    EXPECT_THROW(SaveLoadManager::DeleteSaveFolder(bad), std::invalid_argument);
    // The names are refused before anything is created; Save would otherwise have made the folder
    // first.
    EXPECT_FALSE(fs::exists(h.DataDir() / "Temp"));
}

// Covers names that denote the folder itself or its parent, relative and absolute paths, and a
// backslash, which is refused even though it is an ordinary character in a Linux file name.
INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest,
                         ::testing::Values("", ".", "..", "../GameData", "a/b", "/etc/passwd", "a\\b"));

// ---- start-up recovery -----------------------------------------------------------------------

TEST_F(SaveLoadManagerTest, RecoveryUsesTheDefaultsSilentlyWhenThereIsNoFile) {
    EXPECT_EQ(SaveLoadManager::LoadOrDefault<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder),
              SystemSetting{});
    const UserData user = SaveLoadManager::LoadOrDefault<UserData>(UserData::File, SaveLoadManager::kFolder);
    // The default UserData is not blank: its ID is the device's, so it cannot be compared with a
    // fixed record.
    EXPECT_EQ(user.userID, h.GetApp().DeviceId());
    EXPECT_FALSE(user.userID.empty());
    // A first start is normal, so nothing is logged; a warning is kept for damaged files.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SaveLoadManagerTest, RecoveryReadsAGoodFile) {
    SaveLoadManager::Save(GoldenUserData(), UserData::File, SaveLoadManager::kFolder);
    // The golden record differs from the default, so falling back by mistake would be noticed.
    EXPECT_EQ(SaveLoadManager::LoadOrDefault<UserData>(UserData::File, SaveLoadManager::kFolder), GoldenUserData());
}

// One kind of damage for the two recovery suites. `name` becomes part of the test's name, so it
// must be unique within its suite and made of letters and digits.
struct DamageCase {
    const char* name;
    std::string bytes;
};

// Adds the damage parameter to the save fixture; the suites differ in which loading call they
// test.
class RecoveryTest : public SaveLoadManagerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(RecoveryTest, ADamagedFileIsKeptAsideAndTheDefaultIsUsed) {
    const std::string damaged = GetParam().bytes;
    WriteRaw("GameData", damaged);
    const GameData loaded = SaveLoadManager::LoadOrDefault<GameData>(GameData::File, SaveLoadManager::kFolder);
    EXPECT_EQ(loaded, GameData{});
    // The damaged file is moved and not copied, which leaves the name free for the next save.
    EXPECT_FALSE(fs::exists(SaveFile("GameData")));
    EXPECT_EQ(ReadFileBytes(SaveFolder() / "GameData.binary.bad"), damaged);
    // One warning for the whole recovery, and it names the file that was kept, so the player's
    // data can be found again.
    EXPECT_EQ(log.CountOfType(LogType::Warning), 1);
    EXPECT_EQ(log.Count("GameData.binary.bad"), 1);
}

// "AnotherRecord" is a well-formed save of the wrong type; it is set aside just like unreadable
// bytes.
INSTANTIATE_TEST_SUITE_P(Damage, RecoveryTest,
                         ::testing::Values(DamageCase{"Truncated", Golden("GameData.binary").substr(0, 700)},
                                           DamageCase{"Empty", ""},
                                           DamageCase{"NotASave", "{\"levels\": []}"},
                                           DamageCase{"AnotherRecord", Golden("SystemSetting.binary")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadManagerTest, EarlierDamagedFilesAreNeverOverwritten) {
    for (const char* bytes : {"first", "second", "third"}) {
        WriteRaw("User", bytes);
        // The returned default is ignored; what matters is the file name chosen for each damaged
        // file.
        SaveLoadManager::LoadOrDefault<UserData>(UserData::File, SaveLoadManager::kFolder);
    }
    EXPECT_EQ(ReadFileBytes(SaveFolder() / "User.binary.bad"), "first");
    // The first file gets a plain ".bad" and numbering starts at 2. Each later one takes the next
    // free number, so three damaged files give .bad, .bad.2 and .bad.3.
    EXPECT_EQ(ReadFileBytes(SaveFolder() / "User.binary.bad.2"), "second");
    EXPECT_EQ(ReadFileBytes(SaveFolder() / "User.binary.bad.3"), "third");
}

TEST_F(SaveLoadManagerTest, AfterRecoveryTheNextSaveWritesAFreshFile) {
    WriteRaw("GameData", "junk");
    GameData data = SaveLoadManager::LoadOrDefault<GameData>(GameData::File, SaveLoadManager::kFolder);
    // Makes the record differ from the default, so the load below proves that this save was
    // written.
    data.levels.Add(StarData("1001"));
    SaveLoadManager::Save(data, GameData::File, SaveLoadManager::kFolder);
    EXPECT_EQ(SaveLoadManager::LoadAs<GameData>(GameData::File, SaveLoadManager::kFolder), data);
    // The new save must leave the damaged copy alone.
    EXPECT_EQ(ReadFileBytes(SaveFolder() / "GameData.binary.bad"), "junk");
}

// The player file: read without a default (no file means "ask"), but a damaged one is still
// kept byte for byte before the answers are saved over its name.
std::string BitFlipped(std::string bytes) {
    // XOR with 0x10 changes a single bit, so a first byte of 0x00 becomes 0x10. The rest of the
    // stream stays intact. The string must not be empty.
    bytes[0] = static_cast<char>(bytes[0] ^ 0x10);  // the stream's first record kind
    return bytes;
}

// The same parameter type as RecoveryTest, but for the call that gives nothing instead of a
// default.
class UserRecoveryTest : public SaveLoadManagerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(UserRecoveryTest, ADamagedPlayerFileIsKeptBeforeANewOneIsSaved) {
    const std::string damaged = GetParam().bytes;
    WriteRaw("User", damaged);
    // Taking away all permissions makes the file impossible to open, so its content cannot be
    // examined before it is moved. Root can read it regardless, but "junk" is damaged in any case,
    // so the expectations still hold.
    if (std::string(GetParam().name) == "Unreadable")
        fs::permissions(SaveFile("User"), fs::perms::none, fs::perm_options::replace);
    EXPECT_EQ(SaveLoadManager::LoadOrSetAside<UserData>(UserData::File, SaveLoadManager::kFolder), std::nullopt);
    // Saves under the original name at once, which would destroy the damaged bytes if they had not
    // been moved away.
    SaveLoadManager::Save(GoldenUserData(), UserData::File, SaveLoadManager::kFolder);

    const fs::path aside = SaveFolder() / "User.binary.bad";
    // A renamed file keeps its permissions, so the "Unreadable" case must be opened up before its
    // bytes can be compared. For the other cases this changes nothing.
    fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
    // The comparison sits inside EXPECT_TRUE, so a mismatch prints no contents; the "Huge" case
    // alone is 9 << 20 = 9437184 bytes.
    EXPECT_TRUE(ReadFileBytes(aside) == damaged) << "kept byte for byte";
    EXPECT_EQ(SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder), GoldenUserData());
    EXPECT_EQ(log.Count("User.binary.bad"), 1);
}

// Some cases fail while the bytes are read, "AnotherRecord" only once the record type is compared,
// and "Unreadable" depends on the extra step in the test body.
INSTANTIATE_TEST_SUITE_P(Damage, UserRecoveryTest,
                         ::testing::Values(DamageCase{"Truncated", Golden("User.binary").substr(0, 40)},
                                           DamageCase{"BitFlipped", BitFlipped(Golden("User.binary"))},
                                           DamageCase{"Empty", ""},
                                           DamageCase{"AnotherRecord", Golden("GameData.binary")},
                                           DamageCase{"Huge", std::string(9u << 20, 'x')},
                                           DamageCase{"Unreadable", "junk"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadManagerTest, AGoodOrMissingPlayerFileIsNotSetAside) {
    // Nothing comes back for a damaged file either; here the empty log at the end shows that no
    // file was set aside.
    EXPECT_EQ(SaveLoadManager::LoadOrSetAside<UserData>(UserData::File, SaveLoadManager::kFolder), std::nullopt);
    SaveLoadManager::Save(GoldenUserData(), UserData::File, SaveLoadManager::kFolder);
    EXPECT_EQ(SaveLoadManager::LoadOrSetAside<UserData>(UserData::File, SaveLoadManager::kFolder), GoldenUserData());
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A folder that cannot be looked into is reported as such: trying other names cannot help.
TEST_F(SaveLoadManagerTest, SettingAsideInAFolderThatCannotBeReadGivesTheRealReason) {
    // `make` prepares the obstacle and returns the path to set aside; `reason` is the system's own
    // error text expected in the log.
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"LinkLoop",
         [&] {
             // The link points at its own name, so following it never reaches a folder and the
             // system gives up.
             fs::create_directory_symlink("loop", h.DataDir() / "loop");
             return h.DataDir() / "loop" / "User.binary";
         },
         "Too many levels of symbolic links"},
        {"NoPermission",
         [&] {
             WriteRaw("User", "junk");
             // With write permission alone the folder can be neither listed nor searched, so even
             // asking whether a name exists fails.
             fs::permissions(SaveFolder(), fs::perms::owner_write, fs::perm_options::replace);
             return SaveFile("User");
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "NoPermission" && geteuid() == 0) continue;  // root reads anything
        // A capture for this case alone, apart from the fixture's `log`, so that the counts below
        // start from zero.
        LogCapture caseLog;
        const fs::path file = c.make();
        EXPECT_EQ(SaveLoadManager::SetAside(file), std::nullopt) << c.name;
        EXPECT_EQ(caseLog.Count(c.reason), 1) << c.name;
        // A failed check must not be taken for a name already in use, or the search would run
        // through the numbers and then blame the names.
        EXPECT_EQ(caseLog.Count("every name"), 0) << c.name;
        std::error_code ignored;  // let the harness remove the folder
        // The error code matters in the "LinkLoop" case, where the save folder was never made: the
        // throwing form would end the test there.
        fs::permissions(SaveFolder(), fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
}

// ---- deleting --------------------------------------------------------------------------------

TEST_F(SaveLoadManagerTest, DeleteSaveRemovesOnlyThatFile) {
    SaveLoadManager::Save(SystemSetting{}, SystemSetting::File, SaveLoadManager::kFolder);
    SaveLoadManager::Save(GameData{}, GameData::File, SaveLoadManager::kFolder);
    SaveLoadManager::DeleteSave(GameData::File, SaveLoadManager::kFolder);
    SaveLoadManager::DeleteSave(UserData::File, SaveLoadManager::kFolder);  // absent: nothing happens
    // The other save is untouched, and deleting the absent one has left no trace.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"SystemSetting.binary"}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SaveLoadManagerTest, DeleteSaveFolderRemovesEverythingInsideButFollowsNoLink) {
    const fs::path outside = h.DataDir() / "outside";
    fs::create_directories(outside);
    // This file is the witness: it is reached only through the link made below.
    std::ofstream(outside / "keep.txt") << "keep";
    // Two levels deep, so that removing just the direct entries would not be enough.
    fs::create_directories(SaveFolder() / "nested" / "deeper");
    std::ofstream(SaveFolder() / "nested" / "deeper" / "file") << "x";
    std::ofstream(SaveFolder() / "readonly") << "x";
    // On Linux removing a file depends on the permissions of its folder, so a read-only file must
    // not stop the deletion.
    fs::permissions(SaveFolder() / "readonly", fs::perms::owner_read, fs::perm_options::replace);
    // The link itself has to go, but not what it points to; a deletion that went through it would
    // empty `outside`.
    fs::create_directory_symlink(outside, SaveFolder() / "link");

    SaveLoadManager::DeleteSaveFolder(SaveLoadManager::kFolder);
    // The folder itself goes too, not just its content.
    EXPECT_FALSE(fs::exists(SaveFolder()));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    // A second call finds no folder and must neither throw nor log.
    SaveLoadManager::DeleteSaveFolder(SaveLoadManager::kFolder);  // absent: nothing happens
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace qv::test
