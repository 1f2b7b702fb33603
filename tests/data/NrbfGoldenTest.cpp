// Byte-exact save files: what the writer makes for one record of each class equals the files
// laid out by hand from the format's record layouts (tests/data/golden/README.md), and those
// files, and their older-runtime variants, read back as the records.
#include <gtest/gtest.h>

#include "NrbfTestSupport.h"
#include "data/nrbf/SaveFormat.h"

namespace qv::test {
namespace {

struct GoldenCase {
    const char* file;  ///< without extension: <file>.hex (annotated) and <file>.binary
    SaveRecord record;
};

// What this writer makes, in the current runtime's form.
const GoldenCase kWritten[] = {
    {"SystemSetting", GoldenSystemSetting()},
    {"User", GoldenUserData()},
    {"GameData", GoldenGameData()},
};
// What older runtimes write for the same records; read only.
const GoldenCase kOlder[] = {
    {"User_older", GoldenUserData()},
    {"GameData_older", GoldenGameData()},
};

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};
class OlderGoldenTest : public GoldenTest {};

TEST_P(GoldenTest, BinaryMatchesItsAnnotatedHex) {
    const auto& c = GetParam();
    EXPECT_EQ(Golden(std::string(c.file) + ".binary"), HexFileBytes(std::string(c.file) + ".hex"));
}

TEST_P(GoldenTest, ReadsAsTheRecord) {
    const auto& c = GetParam();
    EXPECT_EQ(nrbf::DecodeRecord(Golden(std::string(c.file) + ".binary")), c.record);
}

TEST_P(GoldenTest, WriterMakesTheSameBytes) {
    const auto& c = GetParam();
    const std::string expected = Golden(std::string(c.file) + ".binary");
    const std::string written = nrbf::EncodeRecord(c.record);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(static_cast<uint8_t>(written[i]), static_cast<uint8_t>(expected[i])) << "at byte " << i;
    }
}

TEST_P(OlderGoldenTest, BinaryMatchesItsAnnotatedHex) {
    const auto& c = GetParam();
    EXPECT_EQ(Golden(std::string(c.file) + ".binary"), HexFileBytes(std::string(c.file) + ".hex"));
}

TEST_P(OlderGoldenTest, ReadsAsTheRecord) {
    const auto& c = GetParam();
    EXPECT_EQ(nrbf::DecodeRecord(Golden(std::string(c.file) + ".binary")), c.record);
}

TEST_P(OlderGoldenTest, IsWrittenBackInTheCurrentForm) {
    const auto& c = GetParam();
    const std::string current = std::string(c.file).substr(0, std::string(c.file).find('_'));
    EXPECT_EQ(nrbf::EncodeRecord(nrbf::DecodeRecord(Golden(std::string(c.file) + ".binary"))),
              Golden(current + ".binary"));
}

auto FileName = [](const auto& info) { return std::string(info.param.file); };
INSTANTIATE_TEST_SUITE_P(Files, GoldenTest, ::testing::ValuesIn(kWritten), FileName);
INSTANTIATE_TEST_SUITE_P(Files, OlderGoldenTest, ::testing::ValuesIn(kOlder), FileName);

}  // namespace
}  // namespace qv::test
