#pragma once
// Shared pieces of the save-format tests: the hand-made golden files, the records they hold,
// and a builder for crafted streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/nrbf/ByteSink.h"
#include "data/nrbf/NrbfTypes.h"
#include "data/records/SaveRecord.h"

namespace qv::test {

inline std::filesystem::path GoldenDir() { return QUORVEL_GOLDEN_DIR; }

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string Golden(const std::string& name) { return ReadFileBytes(GoldenDir() / name); }

/// The bytes of an annotated hex file: pairs of hex digits, "#" to the end of a line a comment.
inline std::string HexFileBytes(const std::string& name) {
    std::istringstream lines(ReadFileBytes(GoldenDir() / name));
    std::string line, bytes, digits;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        for (char c : line) {
            if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
            if (digits.size() == 2) {
                bytes.push_back(static_cast<char>(std::stoi(digits, nullptr, 16)));
                digits.clear();
            }
        }
    }
    EXPECT_TRUE(digits.empty()) << name << " has an odd number of hex digits";
    return bytes;
}

// ---- the records of the golden files ---------------------------------------------------------

inline SystemSetting GoldenSystemSetting() {
    SystemSetting s;
    s.language = "Chinese";
    s.childLock = false;
    return s;
}

inline UserData GoldenUserData() {
    UserData u;
    u.userID = "dev-1234";
    u.username = "Mia";
    u.gender = Gender::Girl;
    u.age = Age::Age6;
    return u;
}

inline GameData GoldenGameData() {
    GameData g;
    StarData first("1001");
    first.star = 3;
    StarData second("1002");
    second.star = 2;
    g.levels.Add(first);
    g.levels.Add(second);
    g.leader.Add(LeaderParameters{7, 12, 45, 3.5f, "Mia", "Girl"});
    return g;
}

// ---- crafted streams -------------------------------------------------------------------------

/// Builds streams record by record, for inputs no writer makes.
class StreamBuilder {
public:
    StreamBuilder& Byte(uint8_t b) { m_sink.U8(b); return *this; }
    StreamBuilder& Record(nrbf::RecordType t) { return Byte(static_cast<uint8_t>(t)); }
    StreamBuilder& Int(int32_t v) { m_sink.I32(v); return *this; }
    StreamBuilder& Str(const std::string& s) { m_sink.String(s); return *this; }
    StreamBuilder& Header(int32_t root = 1) {
        return Record(nrbf::RecordType::SerializedStreamHeader).Int(root).Int(-1).Int(1).Int(0);
    }
    StreamBuilder& Library(int32_t id = 2, const std::string& name = "Assembly-CSharp") {
        return Record(nrbf::RecordType::BinaryLibrary).Int(id).Str(name);
    }
    /// A ClassWithMembersAndTypes record of the game's library with Int32 members.
    StreamBuilder& IntClass(int32_t id, const std::string& name, const std::vector<std::string>& members) {
        Record(nrbf::RecordType::ClassWithMembersAndTypes).Int(id).Str(name);
        Int(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) Byte(0);
        for (size_t i = 0; i < members.size(); ++i) Byte(static_cast<uint8_t>(nrbf::PrimitiveType::Int32));
        return Int(2);
    }
    StreamBuilder& End() { return Record(nrbf::RecordType::MessageEnd); }
    const std::string& Bytes() const { return m_sink.Bytes(); }

private:
    nrbf::ByteSink m_sink;
};

}  // namespace qv::test
