// The pieces of the share card below the screens: QR codes read back with a real reader, the
// gallery's album (names that never replace a picture, refusals that leave nothing behind), and
// the QR texts' settings.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/FileUtil.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/sdk/Gallery.h"
#include "qr/QrReader.h"
#include "share/QRcodeHelper.h"
#include "share/ShareSettings.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Checks results through what a user would end up with: codes by decoding their pixels, the album
// by listing its files and reading their bytes back, settings by loading JSON written a moment
// before. Files go into temporary folders, so the cases build their own album, pictures and
// settings file. Encode's pixels start with the bottom row while SetAtTop counts rows from the
// top, so this helper turns them over for the reader: with a height of 190, row 0 lands on row
// 189. The pixel list must hold width times height entries, because it is indexed unchecked.
Image FromBottomUp(const std::vector<Color32>& pixels, int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetAtTop(x, height - 1 - y, pixels[static_cast<size_t>(y) * width + x]);
    return image;
}

// Gives an empty list for a folder that does not exist. The names are sorted because directory
// iteration has no fixed order and the tests compare with literal lists; "card-2.jpg" comes before
// "card.jpg" since '-' sorts before '.'.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The stream is a temporary, so the file is flushed and closed before the next statement reads it.
// An existing file is replaced, but missing parent folders are not made and a failure is not
// reported.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TEST(QRcodeHelper, CodesReadBackAsTheirTextAtEverySize) {
    struct Case {
        std::string text;
        int width, height;
    };
    const Case cases[] = {
        {"https://quorvel.example.org/en-us/", 190, 190},
        {"https://quorvel.example.org/zh-cn/?from=card", 256, 256},
        {"搭积木真好玩", 300, 200},  // UTF-8, on a picture wider than high
    };
    for (const auto& c : cases) {
        const auto pixels = QRcodeHelper::Encode(c.text, c.width, c.height);
        // Must stop the test on a wrong size: a refused text gives an empty list, and FromBottomUp
        // would read past its end. The 300 by 200 case needs 60000 pixels.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.width) * c.height) << c.text;
        // Comparing whole lists also fails when the reader finds no code or more than one.
        EXPECT_EQ(ReadQrCodes(FromBottomUp(pixels, c.width, c.height)), std::vector<std::string>{c.text}) << c.text;
    }
}

TEST(QRcodeHelper, ShowCodeMakesOneSizeAndNothingForNoText) {
    LogCapture logs;
    EXPECT_EQ(QRcodeHelper::ShowCode(""), nullptr);
    const auto code = QRcodeHelper::ShowCode("https://quorvel.example.org/en-us/");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Width(), QRcodeHelper::kCodeSide);
    EXPECT_EQ(code->Height(), QRcodeHelper::kCodeSide);
    // The texture's pixels go to the reader as they are, without the turn that Encode's list
    // needs.
    EXPECT_EQ(ReadQrCodes(code->Pixels()), std::vector<std::string>{"https://quorvel.example.org/en-us/"});
    // A text too long for a code this small is refused and said so, not drawn unreadable.
    EXPECT_TRUE(QRcodeHelper::Encode(std::string(600, 'x'), 190, 190).empty());
    // The capture spans the whole test, so exactly one line also means that neither the empty text
    // nor the address that fits was reported as too long.
    EXPECT_EQ(logs.Count("does not fit"), 1);
}

// Keeps the source pictures in the root of a temporary folder and the album in a subfolder of it,
// so a listing of the album never shows the sources. The fixture does not make the album folder
// itself; that is left to the first Add.
class GalleryAlbum : public ::testing::Test {
protected:
    // A second call with the same name overwrites the source file. The taken-name test relies on
    // this: the album's first picture must still read "first" after its source has become
    // "second".
    fs::path Picture(const std::string& name, const std::string& bytes) {
        const fs::path file = folders.Root() / name;
        Write(file, bytes);
        return file;
    }
    fs::path Album() const { return folders.Root() / "Pictures" / "QuorvelImage"; }
    Gallery::Registered Add(const fs::path& file) {
        return Gallery::AddImageToGallery(file, "QuorvelImage", folders.Root() / "Pictures");
    }

    TempFolders folders;
};

TEST_F(GalleryAlbum, APictureOfATakenNameIsKeptBesideTheEarlierOne) {
    const auto first = Add(Picture("card.jpg", "first"));
    const auto second = Add(Picture("card.jpg", "second"));
    ASSERT_EQ(first.status, Gallery::SaveStatus::SAVED) << first.reason;
    ASSERT_EQ(second.status, Gallery::SaveStatus::SAVED) << second.reason;
    EXPECT_EQ(first.picture, Album() / "card.jpg");
    EXPECT_EQ(second.picture, Album() / "card-2.jpg");
    EXPECT_EQ(ReadWholeFile(first.picture), "first") << "never replaced";
    EXPECT_EQ(ReadWholeFile(second.picture), "second");
    // The full listing catches leftovers that the two content checks would miss.
    EXPECT_EQ(FilesIn(Album()), (std::vector<std::string>{"card-2.jpg", "card.jpg"})) << "no temporary file left";
}

// Goes through three refusals, a failing write, an album folder that cannot be made and a missing
// source, with one earlier picture in the album as the thing that must survive.
TEST_F(GalleryAlbum, ARefusedPictureLeavesTheAlbumAsItWasAndSaysWhy) {
    const auto earlier = Add(Picture("earlier.jpg", "earlier"));
    ASSERT_EQ(earlier.status, Gallery::SaveStatus::SAVED);

    // A disk that takes no more: every write beyond a few bytes fails.
    const fs::path big = Picture("big.jpg", std::string(64 * 1024, 'x'));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the gallery can report.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Starts from the old limits so that the hard limit stays as it was; lowering it too would
    // keep an ordinary process from raising the soft limit again. The 65536-byte source is written
    // before the limit of 1024 bytes applies.
    rlimit tight = old;
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    const auto full = Add(big);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // the first expectation and before the test writes more files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full.status, Gallery::SaveStatus::DENIED);
    EXPECT_NE(full.reason.find("cannot write"), std::string::npos) << full.reason;

    // An album that cannot be made: something else has its name.
    const fs::path blocked = folders.Root() / "Blocked";
    // Write makes no folders, so the parent has to exist before a plain file can take the album's
    // name in it.
    fs::create_directories(blocked);
    Write(blocked / "QuorvelImage", "not a folder");
    const auto refused = Gallery::AddImageToGallery(Picture("card.jpg", "card"), "QuorvelImage", blocked);
    EXPECT_EQ(refused.status, Gallery::SaveStatus::DENIED);
    EXPECT_NE(refused.reason.find("album folder"), std::string::npos) << refused.reason;

    const auto missing = Add(folders.Root() / "missing.jpg");
    EXPECT_EQ(missing.status, Gallery::SaveStatus::DENIED);

    // One listing after the refusals covers both the failed write and the missing source. The
    // blocked attempt went to another pictures folder and could not show up here.
    EXPECT_EQ(FilesIn(Album()), std::vector<std::string>{"earlier.jpg"}) << "nothing half-written, nothing lost";
    EXPECT_EQ(ReadWholeFile(Album() / "earlier.jpg"), "earlier");
    EXPECT_TRUE(fs::exists(big)) << "the picture itself is still there";
}

// The environment comes from a table, so the variables set on the machine running the test do not
// decide the outcome.
TEST(GalleryFolder, ThePicturesFolderIsTheChosenOneElseTheHomesPictures) {
    const auto chosen = Gallery::PicturesFolder(EnvironmentFromTable({{"QUORVEL_PICTURES_DIR", "/srv/pictures"},
                                                                      {"HOME", "/home/kid"}}));
    EXPECT_EQ(chosen, fs::path("/srv/pictures"));
    // Without a choice: what xdg-user-dir says for the home, or the home's Pictures.
    const auto usual = Gallery::PicturesFolder(EnvironmentFromTable({{"QUORVEL_PICTURES_DIR", "relative/path"}}));
    // The answer may differ between machines, so the test fixes just the rule: a relative choice
    // is not used as it stands, and the result is either empty or absolute.
    EXPECT_TRUE(usual.empty() || usual.is_absolute()) << usual;
}

TEST(ShareSettings, EachLanguagesCodeTextComesFromTheFileOrStaysBuiltIn) {
    TempFolders folders;
    const ShareSettings defaults;
    EXPECT_EQ(ShareSettings::Load(folders.DataDir()).qrText, defaults.qrText) << "no file";
    // One good and one bad entry in the same file: the number must cost English its own entry
    // without discarding the Chinese one.
    Write(folders.DataDir() / ShareSettings::kFile, R"({"qrText": {"Chinese": "https://example.cn/", "English": 7}})");
    const auto mixed = ShareSettings::Load(folders.DataDir());
    EXPECT_EQ(mixed.QrTextFor("Chinese"), "https://example.cn/");
    EXPECT_EQ(mixed.QrTextFor("English"), defaults.QrTextFor("English")) << "a number is no text";
    EXPECT_EQ(mixed.QrTextFor("Klingon"), defaults.QrTextFor("English")) << "other languages get the English code";
    LogCapture logs;
    // Replaces the earlier valid file, so getting the defaults back also shows that the Chinese
    // text of the previous load is not carried over.
    Write(folders.DataDir() / ShareSettings::kFile, "{ not json");
    EXPECT_EQ(ShareSettings::Load(folders.DataDir()).qrText, defaults.qrText);
    EXPECT_EQ(logs.Count("is not valid JSON"), 1);
}

}  // namespace
}  // namespace qv::test
