// Every record written and read back is the same record, and writing it again gives the same
// bytes: strings of every length class and script, enumeration values, empty, long, grown and
// emptied lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NrbfTestSupport.h"
#include "data/nrbf/SaveFormat.h"

namespace qv::test {
namespace {

// Encodes save records and decodes them again, comparing once as records and once as bytes. Small
// builders make settings, users, levels and rankings from a few parameters, and both parameterized
// tests run over the table of cases built from them. The two special tests at the end cover what
// the table can't express: values that are unequal to themselves and the exact form of null runs.
struct RoundTripCase {
    const char* name;
    SaveRecord record;
};

SystemSetting Settings(std::string language, float music, float sfx, bool childLock) {
    SystemSetting s;
    s.language = std::move(language);
    s.MusicVolume = music;
    s.SfxVolume = sfx;
    s.childLock = childLock;
    return s;
}

UserData User(Gender gender, Age age, std::string name) {
    UserData u;
    u.userID = "0123456789abcdef";
    u.username = std::move(name);
    u.usersix = "x";
    u.gender = gender;
    u.age = age;
    return u;
}

GameData Levels(int count, bool clearAfterwards) {
    GameData g;
    for (int i = 0; i < count; ++i) {
        StarData s("level" + std::to_string(i));
        s.star = i % 4;
        g.levels.Add(s);
    }
    // Clear drops the entries but keeps the slots, so 300 levels added and cleared are written as
    // 512 nulls.
    if (clearAfterwards) g.levels.Clear();
    return g;
}

GameData Ranking(int count) {
    GameData g;
    for (int i = 0; i < count; ++i) {
        // The values vary with i to tell the entries apart. The third one, 60 - (i % 50), falls
        // from 60 to 11 and starts again at i = 50.
        g.leader.Add(LeaderParameters{i, 10 + i, 60 - i % 50, 12.5f - 0.1f * static_cast<float>(i),
                                      "Player" + std::to_string(i), i % 2 ? "Girl" : "Boy"});
    }
    g.levels.Add(StarData("1001"));
    return g;
}

// A string count holds seven bits per byte: 200 is over 127 and takes two bytes, 20000 is over
// 16383 and takes three. The floats include a subnormal (1e-40f), a negative zero and a value near
// the upper end of the range.
const RoundTripCase kCases[] = {
    {"DefaultSettings", SystemSetting{}},
    {"EnglishSettings", Settings("English", 0.0f, 0.75f, true)},
    {"ChineseScriptLanguage", Settings("中文", 1.0f, 0.0f, false)},
    {"TwoByteStringCount", Settings(std::string(200, 'a'), -1.5f, 3.0e38f, true)},
    {"ThreeByteStringCount", Settings(std::string(20000, 'b'), 1e-40f, -0.0f, false)},
    {"DefaultUser", UserData{}},
    {"BoyAge0_2", User(Gender::Boy, Age::Age0_2, "Tom")},
    {"GirlAge3_5", User(Gender::Girl, Age::Age3_5, "Lily 🌟")},
    {"BoyAge6", User(Gender::Boy, Age::Age6, "")},
    {"EmptyGameData", GameData{}},
    {"OneLevel", Levels(1, false)},
    {"FourLevelsNoNulls", Levels(4, false)},
    {"FiveLevelsOneNull", Levels(5, false)},
    {"ThreeHundredLevels", Levels(300, false)},  // 212 nulls: ObjectNullMultiple256
    {"EmptiedAfterThreeHundred", Levels(300, true)},  // 512 nulls: ObjectNullMultiple
    {"HundredRankingEntries", Ranking(100)},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsBackAsTheSameRecord) {
    const SaveRecord& record = GetParam().record;
    EXPECT_EQ(nrbf::DecodeRecord(nrbf::EncodeRecord(record)), record);
}

TEST_P(RoundTripTest, WritesTheSameBytesAgain) {
    const std::string bytes = nrbf::EncodeRecord(GetParam().record);
    // Compares bytes because -0.0f == 0.0f: a lost sign would go unnoticed when records are
    // compared.
    EXPECT_EQ(nrbf::EncodeRecord(nrbf::DecodeRecord(bytes)), bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, RoundTripTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTripSpecialsTest, NotANumberKeepsItsBits) {
    // NaN is unequal to itself, so this record can't be checked by comparing floats. isnan and the
    // byte comparison below replace that.
    const auto bytes = nrbf::EncodeRecord(Settings("", std::numeric_limits<float>::quiet_NaN(),
                                                   std::numeric_limits<float>::infinity(), true));
    const auto back = std::get<SystemSetting>(nrbf::DecodeRecord(bytes));
    EXPECT_TRUE(std::isnan(back.MusicVolume));
    EXPECT_TRUE(std::isinf(back.SfxVolume));
    EXPECT_EQ(nrbf::EncodeRecord(back), bytes);
}

TEST(RoundTripSpecialsTest, NullRunsUseTheShortestRecord) {
    // 300 entries in 512 slots leave 212 nulls: one ObjectNullMultiple256 (0D D4) at the end.
    const std::string grown = nrbf::EncodeRecord(Levels(300, false));
    EXPECT_NE(grown.find(std::string("\x0D\xD4", 2)), std::string::npos);
    // An emptied list of 512 slots: one ObjectNullMultiple (0E, count 512).
    const std::string emptied = nrbf::EncodeRecord(Levels(300, true));
    // The explicit length 5 is needed because the pattern contains zero bytes. 00 02 00 00 is 512
    // in little-endian order.
    EXPECT_NE(emptied.find(std::string("\x0E\x00\x02\x00\x00", 5)), std::string::npos);
}

}  // namespace
}  // namespace qv::test
