// Atomic writes: the target is replaced whole or left alone, and no temporary file stays. The
// bounded JSON-lines log: cut lines skipped, rotation.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/FileUtil.h"
#include "platform/app/JsonLinesLog.h"

namespace qv::test {
namespace {

// Tests the file helpers and the JSON-lines log on real temporary folders. The first tests check
// what is left on disk after a write succeeds or fails, by listing the whole folder and so
// catching stray temporary files, and count the log lines each failure gives. The later ones
// append numbered objects to a JsonLinesLog and read the numbers back, which shows at once whether
// a line was lost, repeated or put out of order.
TEST(FileUtilTest, WritesAndReplacesLeavingNoTemporaryFile) {
    TempFolders h;
    const auto file = h.DataDir() / "save.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    // The length is needed because the text holds a zero byte: 6 + 1 + 5 = 12. Without it the
    // string would end after "second".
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
    // The listing shows that the failed write also removed its temporary file.
    EXPECT_EQ(FolderEntries(h.DataDir()), std::vector<std::string>{"blocked"});
    // A missing folder is reported, not created.
    EXPECT_FALSE(WriteFileAtomically(h.DataDir() / "missing" / "file", "text"));
    EXPECT_EQ(log.Count("FileUtil.WriteFileAtomically"), 2);
}

TEST(FileUtilTest, ReadingMissingFileGivesNothingQuietly) {
    TempFolders h;
    LogCapture log;
    EXPECT_FALSE(ReadWholeFile(h.DataDir() / "none"));
    // A missing file is an ordinary answer here, so it must not be logged as an error.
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

namespace qv::test {
namespace {

// ---- the bounded JSON-lines log (analytics) ------------------------------------------------

std::vector<int> Numbers(const JsonLinesLog& log) {
    std::vector<int> numbers;
    // An object without "n" becomes -1, so it shows up as a mismatch instead of being dropped.
    for (const auto& object : log.ReadAll()) numbers.push_back(object.value("n", -1));
    return numbers;
}

TEST(JsonLinesLogTest, ALineCutByAKillIsSkippedAndSpoilsNothingAfterIt) {
    TempFolders h;
    JsonLinesLog log(h.DataDir() / "analytics.jsonl");
    ASSERT_TRUE(log.Append({{"n", 1}}));
    {
        // Writes behind the log's back while the same object stays in use, so the next Append has
        // to notice that the file doesn't end with a newline.
        std::ofstream cut(log.File(), std::ios::app | std::ios::binary);
        cut << R"({"n": 2, "name": "lev)";  // the process died here
    }
    EXPECT_EQ(Numbers(log), (std::vector<int>{1})) << "the partial last line is skipped";
    ASSERT_TRUE(log.Append({{"n", 3}}));
    EXPECT_EQ(Numbers(log), (std::vector<int>{1, 3}));
    ASSERT_TRUE(log.Append({{"n", 4}}));
    EXPECT_EQ(ReadWholeFile(log.File()), std::string("{\"n\":1}\n") + R"({"n": 2, "name": "lev)" + "\n{\"n\":3}\n{\"n\":4}\n")
        << "a new line only after the cut one: whole lines follow each other without blank lines";
}

TEST(JsonLinesLogTest, TheLogIsRotatedSoItStaysBounded) {
    TempFolders h;
    // A line such as {"n":10,"name":"level_won"} takes 28 bytes with its newline, so seven fit in
    // 200 and an eighth doesn't. The 100 events come to 2790 bytes and force many rotations.
    constexpr std::uintmax_t kMax = 200;
    JsonLinesLog log(h.DataDir() / "analytics.jsonl", kMax);
    for (int n = 0; n < 100; ++n) ASSERT_TRUE(log.Append({{"n", n}, {"name", "level_won"}}));
    EXPECT_LE(std::filesystem::file_size(log.File()), kMax);
    EXPECT_LE(std::filesystem::file_size(log.RotatedFile()), kMax);
    // Just one rotated file is kept; each rotation replaces the one before, which is how the
    // oldest events go.
    EXPECT_EQ(FolderEntries(h.DataDir()), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
    const auto numbers = Numbers(log);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 99) << "the newest events are kept";
    // Steps of exactly one show that the rotated file is read before the current one, with no gap
    // where they meet.
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << "in order, none lost between the files";
}

TEST(JsonLinesLogTest, AnUnwritableFolderIsReportedOnce) {
    TempFolders h;
    JsonLinesLog log(h.DataDir() / "missing" / "analytics.jsonl");
    LogCapture capture;
    EXPECT_FALSE(log.Append({{"n", 1}}));
    EXPECT_FALSE(log.Append({{"n", 2}}));
    // Two failed appends give one report, so a lasting fault can't flood the log.
    EXPECT_EQ(capture.Count("JsonLinesLog"), 1);
    EXPECT_TRUE(log.ReadAll().empty());
}

}  // namespace
}  // namespace qv::test
