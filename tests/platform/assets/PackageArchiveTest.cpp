// Package archives over PhysicsFS: the zip files the build writes (deflate) are listed and read
// back byte for byte; missing, empty and damaged packages are refused with a reason; two open
// packages never see each other's files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/PackageArchive.h"

namespace qv::test {
namespace {

// Checks PackageArchive against zips made by the build, comparing what it reads with the source
// files those zips were packed from. The built zips come from a directory fixed at compile time,
// and the sources are found relative to this file. One group of tests opens good packages from
// disk or from memory and compares lists and bytes. The other feeds in wrong names and damaged
// packages and expects a refusal with a filled error string. Methods reads the zip structure by
// itself, so the compression check does not depend on the class being tested.
const std::filesystem::path kPackages = QUORVEL_TEST_PACKAGES_DIR;
const std::filesystem::path kSources = std::filesystem::path(__FILE__).parent_path() / "../../data/packages";

// A file that cannot be opened gives an empty vector rather than an error, so a wrong path shows
// up later as a failed comparison.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes by starting at the highest byte and shifting
// down to the lowest. The bytes 50 4b 05 06 give 0x06054b50. Reading past the end throws through
// at().
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<size_t>(i));
    return v;
}

/// Compression method of each member, from the zip's central directory.
std::vector<std::pair<std::string, uint32_t>> Methods(const std::vector<uint8_t>& zip) {
    // The zip's end record takes 22 bytes when it has no trailing comment, so this is the last
    // place it can start. The loop steps back from here until the signature matches.
    size_t end = zip.size() - 22;
    while (end > 0 && Le(zip, end, 4) != 0x06054b50) --end;
    std::vector<std::pair<std::string, uint32_t>> out;
    // The end record holds the offset of the central directory at 16 and the number of entries at
    // 10.
    size_t at = Le(zip, end + 16, 4);
    for (uint32_t n = Le(zip, end + 10, 2); n > 0; --n) {
        // Each directory entry has a fixed part of 46 bytes, with the method at 10 and the name
        // length at 28; the name follows directly.
        const size_t nameLength = Le(zip, at + 28, 2);
        out.emplace_back(std::string(zip.begin() + static_cast<long>(at) + 46,
                                     zip.begin() + static_cast<long>(at + 46 + nameLength)),
                         Le(zip, at + 10, 2));
        // The extra field and the comment follow the name and must be skipped too. An entry for
        // Notes.txt with neither is 46 + 9 = 55 bytes long.
        at += 46 + nameLength + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    }
    return out;
}

TEST(PackageArchive, ListsAndReadsEveryMemberOfABuiltZip) {
    std::string error;
    auto archive = PackageArchive::Open(kPackages / "panel.zip", error);
    ASSERT_TRUE(archive) << error;
    const std::vector<std::string> expected = {"Icon.png", "Icon.sprite.json", "Notes.txt", "UITest.json"};
    // Vectors compare in order, so this fixes the order of Files() as well as its content.
    ASSERT_EQ(archive->Files(), expected);
    for (const auto& file : expected) {
        SCOPED_TRACE(file);
        auto bytes = archive->Read(file, error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(*bytes, ReadAll(kSources / "panel" / file));
    }
}

TEST(PackageArchive, TheBuildsZipsAreDeflatedAndStillReadBack) {
    const auto zip = ReadAll(kPackages / "panel.zip");
    bool deflated = false;
    // Method 8 is deflate in the zip format. Only Notes.txt has to use it; the other members may
    // be stored in another way.
    for (const auto& [name, method] : Methods(zip)) deflated = deflated || (name == "Notes.txt" && method == 8);
    EXPECT_TRUE(deflated) << "Notes.txt should be stored with deflate";
    std::string error;
    auto archive = PackageArchive::OpenBytes(zip, "panel", error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(*archive->Read("Notes.txt", error), ReadAll(kSources / "panel" / "Notes.txt"));
}

TEST(PackageArchive, TwoPackagesKeepTheirOwnFiles) {
    std::string error;
    auto panel = PackageArchive::Open(kPackages / "panel.zip", error);
    auto music = PackageArchive::Open(kPackages / "music.zip", error);
    // The same file is opened a second time while the first archive is still open.
    auto again = PackageArchive::Open(kPackages / "panel.zip", error);
    ASSERT_TRUE(panel && music && again) << error;
    EXPECT_EQ(music->Files(), std::vector<std::string>{"Click.wav"});
    // Icon.png exists in the open panel package, so a lookup shared between packages would wrongly
    // find it here.
    EXPECT_FALSE(music->Read("Icon.png", error));
    panel.reset();  // closing one copy leaves the other readable
    EXPECT_TRUE(again->Read("Icon.png", error)) << error;
    EXPECT_TRUE(music->Read("Click.wav", error)) << error;
}

TEST(PackageArchive, MembersOutsideTheListAreRefused) {
    std::string error;
    auto archive = PackageArchive::Open(kPackages / "panel.zip", error);
    ASSERT_TRUE(archive) << error;
    // "/Icon.png" and "./Icon.png" could both lead to a real member once a path is tidied up, but
    // a name must match its listed spelling exactly.
    for (const std::string name : {"Missing.png", "../panel.zip", "/Icon.png", "", "./Icon.png"}) {
        SCOPED_TRACE(name);
        // Cleared each time so that the check below proves this very call wrote a reason.
        error.clear();
        EXPECT_FALSE(archive->Read(name, error));
        EXPECT_FALSE(error.empty());
    }
}

struct BadPackage {
    const char* label;
    std::vector<uint8_t> bytes;
};

std::vector<BadPackage> BadPackages() {
    auto zip = ReadAll(kPackages / "panel.zip");
    // The end record sits at the back of a zip, so the first half starts like a real package but
    // has lost its directory.
    std::vector<uint8_t> truncated(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2));
    std::vector<uint8_t> garbage(512, 0x5a);
    return {{"empty", {}}, {"garbage", garbage}, {"truncated zip", truncated}};
}

TEST(PackageArchive, DamagedOrMissingPackagesAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(PackageArchive::Open(kPackages / "no_such_package.zip", error));
    EXPECT_NE(error.find("no such package file"), std::string::npos) << error;
    for (const auto& bad : BadPackages()) {
        SCOPED_TRACE(bad.label);
        error.clear();
        EXPECT_FALSE(PackageArchive::OpenBytes(bad.bytes, bad.label, error));
        EXPECT_FALSE(error.empty());
    }
    // A refused package leaves PhysicsFS fit for the next one.
    EXPECT_TRUE(PackageArchive::Open(kPackages / "panel.zip", error)) << error;
}

}  // namespace
}  // namespace qv::test
