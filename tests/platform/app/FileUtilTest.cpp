// Atomic writes: the target is replaced whole or left alone, and no temporary file stays.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/FileUtil.h"

namespace qv::test {
namespace {

TEST(FileUtilTest, WritesAndReplacesLeavingNoTemporaryFile) {
    TempFolders h;
    const auto file = h.DataDir() / "save.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0bytes", 12)));
    EXPECT_EQ(ReadWholeFile(file), std::string("second\0bytes", 12));
    EXPECT_EQ(FolderEntries(h.DataDir()), std::vector<std::string>{"save.txt"});
}

TEST(FileUtilTest, FailureLeavesTargetAndFolderAlone) {
    TempFolders h;
    LogCapture log;
    // A folder in the target's place cannot be replaced by a file.
    const auto blocked = h.DataDir() / "blocked";
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(WriteFileAtomically(blocked, "text"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(FolderEntries(h.DataDir()), std::vector<std::string>{"blocked"});
    // A missing folder is reported, not created.
    EXPECT_FALSE(WriteFileAtomically(h.DataDir() / "missing" / "file", "text"));
    EXPECT_EQ(log.Count("FileUtil.WriteFileAtomically"), 2);
}

TEST(FileUtilTest, ReadingMissingFileGivesNothingQuietly) {
    TempFolders h;
    LogCapture log;
    EXPECT_FALSE(ReadWholeFile(h.DataDir() / "none"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(FileUtilTest, EnsureDirectoryMakesParentsAndRefusesFiles) {
    TempFolders h;
    LogCapture log;
    EXPECT_TRUE(EnsureDirectory(h.DataDir() / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(h.DataDir() / "a" / "b"));
    WriteText(h.DataDir() / "file", "x");
    EXPECT_FALSE(EnsureDirectory(h.DataDir() / "file"));
    EXPECT_EQ(log.Count("FileUtil.EnsureDirectory"), 1);
}

}  // namespace
}  // namespace qv::test
