// Damaged and hostile save streams: every problem is an NrbfError naming it, never a crash, a
// hang or a huge allocation. Truncations and byte flips of the golden files, then crafted
// streams for each kind of damage.
#include <gtest/gtest.h>

#include "NrbfTestSupport.h"
#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/SaveFormat.h"

namespace qv::test {
namespace {

// Damages valid save streams and builds invalid ones, then checks that decoding ends in an
// NrbfError with the expected reason. DecodeError turns the outcome into text, which most tests
// search for a fragment. The golden files are first cut and flipped at every position, then
// patched at one chosen place per case. The remaining tests assemble streams with StreamBuilder,
// either to reach the reader's limits or to check unusual streams that must still be read.
const char* const kGoldenFiles[] = {"SystemSetting.binary", "User.binary", "GameData.binary",
                                    "User_older.binary", "GameData_older.binary"};

/// The NrbfError's text, or "" when the bytes read as a record.
std::string DecodeError(const std::string& bytes) {
    try {
        // The record itself is dropped, since only success or failure counts. Exceptions of other
        // types are not caught here and so fail the calling test.
        nrbf::DecodeRecord(bytes);
        return "";
    } catch (const nrbf::NrbfError& e) {
        return e.what();
    }
}

TEST(DamagedStreamTest, EveryTruncationIsAnError) {
    for (const char* file : kGoldenFiles) {
        const std::string bytes = Golden(file);
        // Stops one short of the full size, because the complete file is valid. Length 0 is the
        // empty stream, and the longest cut lacks only the final byte.
        for (size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_NE(DecodeError(bytes.substr(0, length)), "") << file << " cut to " << length;
        }
    }
}

TEST(DamagedStreamTest, FlippedBytesReadOrFailCleanly) {
    // Anything but NrbfError escaping fails the test; a decode that succeeds must write back.
    for (const char* file : kGoldenFiles) {
        const std::string bytes = Golden(file);
        for (size_t at = 0; at < bytes.size(); ++at) {
            // Three kinds of damage per byte: the lowest bit, the highest bit and all eight bits.
            // A byte 06 becomes 07, 86 and F9.
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::string damaged = bytes;
                damaged[at] = static_cast<char>(damaged[at] ^ flip);
                try {
                    const SaveRecord record = nrbf::DecodeRecord(damaged);
                    // Encoding has its own check inside the try block. Without EXPECT_NO_THROW, an
                    // NrbfError from the writer would land in the catch below and pass as a
                    // rejected stream.
                    EXPECT_NO_THROW(nrbf::EncodeRecord(record));
                } catch (const nrbf::NrbfError&) {
                }
            }
        }
    }
}

// ---- patched golden files --------------------------------------------------------------------

std::string Hex(const std::string& digits) {
    std::string bytes;
    // Takes two digits at a time and skips single spaces between pairs. The condition i + 1 < size
    // keeps substr from reading half a pair, so a lone last digit is ignored.
    for (size_t i = 0; i + 1 < digits.size();) {
        if (digits[i] == ' ') {
            ++i;
            continue;
        }
        // "0C" is parsed as 12 and stored as one byte. Values above 7F go through the cast as
        // well, keeping their bit pattern.
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// One replacement in a golden file. The byte patterns are std::string because they contain zero
// bytes, at which a plain C string would end.
struct PatchCase {
    const char* name;
    const char* file;
    std::string from;  ///< bytes that occur in the file (the first occurrence is patched)
    std::string to;
    const char* error;  ///< part of the expected error text
};

// Integers are little-endian: FF FF FF 7F reads as 2147483647, FF FF FF FF as -1 and 63 00 00 00
// as 99. String counts hold seven bits per byte, lowest first, so FF FF FF FF 0F is 2^32 - 1, over
// the limit, while FF FF 7F is 2097151, a legal count that runs past the end of the file. A
// pattern must be long enough that its first occurrence is the intended place, and a replacement
// may differ in length from what it replaces.
const PatchCase kPatches[] = {
    {"NewerVersion", "SystemSetting.binary", Hex("01 00 00 00 00 00 00 00 0C"),
     Hex("02 00 00 00 00 00 00 00 0C"), "unsupported format version 2.0"},
    {"NotAHeader", "SystemSetting.binary", Hex("00 01 00 00 00 FF"), Hex("0C 01 00 00 00 FF"),
     "does not start with a serialization header"},
    {"UnknownClass", "SystemSetting.binary", "Data.SystemSetting", "Data.SystemSettinX",
     "not a saved record"},
    {"OtherLibrary", "SystemSetting.binary", "Assembly-CSharp", "Assembly-CSharq",
     "not a saved record"},
    {"UnknownLibraryId", "SystemSetting.binary", Hex("02 00 00 00 9A 99 99 3E"),
     Hex("07 00 00 00 9A 99 99 3E"), "unknown library 7"},
    {"WrongMemberKind", "SystemSetting.binary", Hex("00 00 01 00 0B 0B 01"),
     Hex("00 00 01 00 08 0B 01"), "SystemSetting.MusicVolume is not a floating-point number"},
    {"UnknownMemberKind", "SystemSetting.binary", Hex("00 00 01 00 0B 0B 01"),
     Hex("00 09 01 00 0B 0B 01"), "member of unknown kind 9"},
    {"MissingString", "SystemSetting.binary", Hex("06 03 00 00 00 07") + "Chinese",
     Hex("09 63 00 00 00"), "refers to missing object 99"},
    {"HugeMemberCount", "SystemSetting.binary", Hex("04 00 00 00 0B"), Hex("FF FF FF 7F 0B"),
     "claims 2147483647 members"},
    {"NegativeMemberCount", "SystemSetting.binary", Hex("04 00 00 00 0B"), Hex("FF FF FF FF 0B"),
     "claims -1 members"},
    {"HugeStringCount", "SystemSetting.binary", Hex("07") + "Chinese", Hex("FF FF FF FF 0F"),
     "over 2^31 - 1"},
    {"StringPastTheEnd", "SystemSetting.binary", Hex("07") + "Chinese", Hex("FF FF 7F") + "Chinese",
     "ends early"},
    {"TopLevelReference", "SystemSetting.binary", "Chinese" + Hex("00 0B"), "Chinese" + Hex("00 09 01 00 00 00 0B"),
     "unexpected record type 9"},
    {"RemoteCallRecord", "SystemSetting.binary", "Chinese" + Hex("00 0B"), "Chinese" + Hex("00 15 0B"),
     "unexpected record type 21"},
    {"DuplicateId", "User.binary", Hex("06 04 00 00 00 03"), Hex("06 03 00 00 00 03"),
     "object id 3 is defined twice"},
    {"UnknownEnumValue", "User.binary", Hex("01 00 00 00 05 F9"), Hex("07 00 00 00 05 F9"),
     "holds 7, which is not a Gender"},
    {"EnumOfAnotherClass", "User.binary", Hex("FA FF FF FF 1F") + "QuorvelGame.Modules.Data.Gender",
     Hex("FA FF FF FF 1F") + "QuorvelGame.Modules.Data.Gendar", "not a Gender"},
    {"MissingRoot", "User.binary", Hex("00 01 00 00 00"), Hex("00 63 00 00 00"),
     "root object 99 is missing"},
    {"RootIsAString", "User.binary", Hex("00 01 00 00 00"), Hex("00 05 00 00 00"),
     "root object is not a class instance"},
    {"UnknownMetadata", "GameData.binary", Hex("01 08 00 00 00 07 00 00 00"),
     Hex("01 08 00 00 00 63 00 00 00"), "unknown class metadata 99"},
    {"CountOverCapacity", "GameData.binary", Hex("09 05 00 00 00 02 00 00 00"),
     Hex("09 05 00 00 00 09 00 00 00"), "counts 9 entries in an array of 4"},
    {"NegativeCount", "GameData.binary", Hex("09 05 00 00 00 02 00 00 00"),
     Hex("09 05 00 00 00 FF FF FF FF"), "counts -1 entries"},
    {"ListOfAnotherClass", "GameData.binary", Hex("09 03 00 00 00 09 04 00 00 00"),
     Hex("09 04 00 00 00 09 04 00 00 00"), "not a list of StarData"},
    {"NullEntryInTheCount", "GameData.binary", Hex("09 08 00 00 00 0D 02"), Hex("0A 0D 02"),
     "GameData.levels[1] is null"},
    {"NullRunPastTheArray", "GameData.binary", Hex("09 08 00 00 00 0D 02"),
     Hex("09 08 00 00 00 0D 03"), "does not fit its array"},
    {"HugeNullRun", "GameData.binary", Hex("09 08 00 00 00 0D 02"),
     Hex("09 08 00 00 00 0E FF FF FF 7F"), "does not fit its array"},
    {"HugeArray", "GameData.binary", Hex("00 01 00 00 00 04 00 00 00 04"),
     Hex("00 01 00 00 00 FF FF FF 7F 04"), "an array claims 2147483647 elements"},
    {"TwoDimensions", "GameData.binary", Hex("07 05 00 00 00 00 01 00 00 00"),
     Hex("07 05 00 00 00 02 02 00 00 00"), "has rank 2"},
    {"ArrayWhereAnEntryBelongs", "GameData.binary", Hex("09 07 00 00 00 09 08"),
     Hex("09 06 00 00 00 09 08"), "GameData.levels[0] is not a class instance"},
};

class PatchedStreamTest : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchedStreamTest, IsRejectedWithItsReason) {
    const auto& c = GetParam();
    std::string bytes = Golden(c.file);
    const size_t at = bytes.find(c.from);
    // Must stop here: replace would throw std::out_of_range for npos, and the case would no longer
    // say that its pattern is missing from the golden file.
    ASSERT_NE(at, std::string::npos) << "the patch does not match " << c.file;
    bytes.replace(at, c.from.size(), c.to);
    // A stream that is accepted gives "", in which no expected text can be found, so wrongly
    // reading the damaged file fails this check too.
    EXPECT_NE(DecodeError(bytes).find(c.error), std::string::npos) << DecodeError(bytes);
}

INSTANTIATE_TEST_SUITE_P(Patches, PatchedStreamTest, ::testing::ValuesIn(kPatches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- crafted streams -------------------------------------------------------------------------

TEST(CraftedStreamTest, EmptyStream) { EXPECT_NE(DecodeError("").find("empty"), std::string::npos); }

TEST(CraftedStreamTest, DeepNestingStopsAtTheLimit) {
    // Class N has one member of class N; every value is the next N inline, 200 deep.
    StreamBuilder s;
    s.Header().Library();
    // Object 1 defines the class: one member called next, whose type is class N of library 2. The
    // closing 2 is the library of the class itself.
    s.Record(nrbf::RecordType::ClassWithMembersAndTypes).Int(1).Str("N").Int(1).Str("next");
    s.Byte(static_cast<uint8_t>(nrbf::BinaryType::Class)).Str("N").Int(2).Int(2);
    // Each record is an object id followed by the id of the object whose class layout it reuses,
    // here 1. The ids run from -2 to -201 so that none repeats, since a repeated id would be an
    // error of its own.
    for (int depth = 0; depth < 200; ++depth) s.Record(nrbf::RecordType::ClassWithId).Int(-2 - depth).Int(1);
    // The null ends the chain, so the stream is complete and the depth is the only thing left to
    // reject.
    s.Record(nrbf::RecordType::ObjectNull).End();
    EXPECT_NE(DecodeError(s.Bytes()).find("nested too deeply"), std::string::npos);
}

TEST(CraftedStreamTest, ReaderLimitsBoundValuesAndObjects) {
    const std::string bytes = Golden("GameData.binary");
    nrbf::ReadLimits fewValues;
    fewValues.maxValues = 10;
    EXPECT_THROW(nrbf::ReadGraph(bytes, fewValues), nrbf::NrbfError);
    nrbf::ReadLimits fewObjects;
    fewObjects.maxObjects = 5;
    EXPECT_THROW(nrbf::ReadGraph(bytes, fewObjects), nrbf::NrbfError);
    // The same bytes pass with the default limits, which shows that the two failures above come
    // from the lowered limits and not from the file.
    EXPECT_NO_THROW(nrbf::ReadGraph(bytes));
}

TEST(CraftedStreamTest, ManyObjectsWithinTheByteBudgetStillStop) {
    // Tens of thousands of tiny string records: over the object limit long before memory.
    StreamBuilder s;
    s.Header().Library().IntClass(1, "QuorvelGame.Modules.Data.StarData", {"star"}).Int(0);
    // Ids start at 3 because 1 is the root and 2 the library. Each record takes six bytes (type,
    // four-byte id, zero count), so 70000 of them need only about 420 KB.
    for (int id = 3; id < 70000 + 3; ++id) s.Record(nrbf::RecordType::BinaryObjectString).Int(id).Str("");
    s.End();
    EXPECT_NE(DecodeError(s.Bytes()).find("too many objects"), std::string::npos);
}

TEST(CraftedStreamTest, ARecordOfNoClassOfOursIsNotASave) {
    StreamBuilder s;
    // StarData is a known class, but only as an entry of the level list. As the root of a stream
    // it is refused although its one member is well formed.
    s.Header().Library().IntClass(1, "QuorvelGame.Modules.Data.StarData", {"star"}).Int(3).End();
    EXPECT_NE(DecodeError(s.Bytes()).find("not a saved record"), std::string::npos);
}

TEST(CraftedStreamTest, MissingMembersKeepTheirDefaults) {
    // A settings record that only has a child lock member (another version of the class).
    StreamBuilder s;
    s.Header().Library();
    s.Record(nrbf::RecordType::ClassWithMembersAndTypes).Int(1).Str("QuorvelGame.Modules.Data.SystemSetting");
    // One member: its name, the primitive kind, the Boolean type and then the library id. The
    // value follows as a single byte, 0 for false.
    s.Int(1).Str("childLock").Byte(0).Byte(static_cast<uint8_t>(nrbf::PrimitiveType::Boolean)).Int(2);
    s.Byte(0).End();
    SystemSetting expected;
    // Set explicitly, so the comparison holds whatever the default of childLock is. The other
    // members of expected show the defaults that must survive.
    expected.childLock = false;
    EXPECT_EQ(std::get<SystemSetting>(nrbf::DecodeRecord(s.Bytes())), expected);
}

TEST(CraftedStreamTest, UntypedMembersAndAStringReferenceAreRead) {
    // ClassWithMembers (no member types): values carry their own kinds. The second string is a
    // reference to the first, as a formatter writes one string object met twice.
    StreamBuilder s;
    s.Header().Library();
    s.Record(nrbf::RecordType::ClassWithMembers).Int(1).Str("QuorvelGame.Modules.Data.UserData");
    // Three member names and the library id, with no type list in between. The three records that
    // follow are the values in this order.
    s.Int(3).Str("userID").Str("username").Str("usersix").Int(2);
    s.Record(nrbf::RecordType::BinaryObjectString).Int(3).Str("same");
    // Points back to the string with id 3, so username gets the same text as userID.
    s.Record(nrbf::RecordType::MemberReference).Int(3);
    // A null string is read as an empty one.
    s.Record(nrbf::RecordType::ObjectNull);
    s.End();
    const auto user = std::get<UserData>(nrbf::DecodeRecord(s.Bytes()));
    EXPECT_EQ(user.userID, "same");
    EXPECT_EQ(user.username, "same");
    EXPECT_EQ(user.usersix, "");
}

}  // namespace
}  // namespace qv::test
