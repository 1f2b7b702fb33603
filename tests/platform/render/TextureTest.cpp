// Textures without a renderer: bottom-left pixel addressing, PNG and JPEG round trips, atomic
// saving, and bad images turning into the placeholder with one log line. Sprites' rectangles.
// Pictures decoded on first use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RenderTestSupport.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/FileUtil.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace qv::test {
namespace {

// Red and blue depend on x, green and alpha on y, so a flipped, shifted or channel-swapped copy
// differs. In a 7 x 5 picture the last pixel (6, 4) is {180, 160, 140, 55}. From y 6 on alpha
// drops below zero and wraps: 255 - 300 = -45 becomes 211.
std::shared_ptr<Texture> Gradient(int w, int h) {
    auto texture = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(x, y, {uint8_t(x * 30), uint8_t(y * 40), uint8_t(200 - x * 10), uint8_t(255 - y * 50)});
    texture->Apply();
    return texture;
}

// The result is only a view into the string, which has to outlive every use of it.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(TextureTest, PixelsCountFromTheBottomLeft) {
    auto texture = Texture::Create(3, 2);
    texture->SetPixel(0, 0, kRed);
    texture->SetPixel(2, 1, kBlue);
    texture->SetPixel(5, 5, kGreen);  // outside: ignored
    // Addressing counts up from the bottom while storage runs from the top, so y 0 of a two-row
    // picture is stored row 1.
    EXPECT_EQ(texture->Pixels().AtTop(0, 1), kRed);   // bottom row is stored last
    EXPECT_EQ(texture->Pixels().AtTop(2, 0), kBlue);
    const auto pixels = texture->GetPixels32();
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], kRed);
    // The copy also starts at the bottom left and goes row by row: (2, 1) lands at 1 * 3 + 2 = 5.
    EXPECT_EQ(pixels[5], kBlue);
    // Reads and writes outside the picture differ: a write is dropped, while a read moves each
    // coordinate to the nearest valid one, here (-4, 9) to (0, 1).
    EXPECT_EQ(texture->GetPixel(-4, 9), texture->GetPixel(0, 1)) << "outside reads the nearest edge";
}

TEST(TextureTest, SetPixels32NeedsEveryPixelAndRgb24StaysOpaque) {
    LogCapture log;
    auto texture = Texture::Create(2, 2, TextureFormat::RGB24);
    EXPECT_EQ(texture->GetPixel(1, 1), kBlack);
    // A 2 x 2 texture needs exactly four colours. A shorter list is refused with one log line that
    // names both counts.
    EXPECT_FALSE(texture->SetPixels32(std::vector<Color32>(3, kRed)));
    EXPECT_EQ(log.Count("needs 4 pixels, got 3"), 1);
    ASSERT_TRUE(texture->SetPixels32(std::vector<Color32>(4, {10, 20, 30, 40})));
    // The format has no alpha channel, so the 40 passed in is dropped and reads back as 255.
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{10, 20, 30, 255}));
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    auto original = Gradient(7, 5);
    const std::string png = original->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // A PNG starts with one non-text byte followed by these three letters, so the comparison
    // begins at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto decoded = Texture::LoadBytes(Bytes(png), "round trip");
    EXPECT_FALSE(decoded->IsPlaceholder());
    EXPECT_EQ(decoded->Width(), 7);
    EXPECT_EQ(decoded->Height(), 5);
    // PNG is lossless, so the pixels must match exactly, including the partly transparent rows.
    EXPECT_EQ(decoded->GetPixels32(), original->GetPixels32());
}

TEST(TextureTest, JpegRoundTripIsCloseAndOpaque) {
    auto original = Texture::Create(16, 16);
    // Two flat halves of eight rows each match the 8 x 8 blocks JPEG works in, which keeps the
    // colours close after lossy coding. The lower half has alpha 90 to show that transparency is
    // lost.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) original->SetPixel(x, y, y < 8 ? Color32{200, 40, 40, 90} : Color32{30, 90, 220, 255});
    const std::string jpeg = original->EncodeToJPG(95);
    ASSERT_FALSE(jpeg.empty());
    // FF D8 is the marker that opens every JPEG file.
    EXPECT_EQ(static_cast<uint8_t>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(jpeg[1]), 0xD8);
    auto decoded = Texture::LoadBytes(Bytes(jpeg), "jpeg");
    // The samples lie well inside each half, away from the border where the colours could bleed.
    // Each may be off by 12, but the expected alpha is 255 in both.
    EXPECT_TRUE(NearColor(decoded->GetPixel(4, 3), {200, 40, 40, 255}, 12));
    EXPECT_TRUE(NearColor(decoded->GetPixel(11, 12), {30, 90, 220, 255}, 12));
}

TEST(TextureTest, SavingWritesWholeFilesThatLoadBack) {
    TempFolders folders;
    auto original = Gradient(4, 4);
    const auto png = folders.DataDir() / "shot.png";
    const auto jpg = folders.DataDir() / "shot.jpg";
    ASSERT_TRUE(original->SavePNG(png));
    ASSERT_TRUE(original->SaveJPG(jpg, 90));
    // Only the PNG is compared pixel by pixel. The JPEG is lossy, so for it the test just asks
    // that it decodes.
    EXPECT_EQ(Texture::LoadFile(png)->GetPixels32(), original->GetPixels32());
    EXPECT_FALSE(Texture::LoadFile(jpg)->IsPlaceholder());
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folders.DataDir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "no temporary file is left behind";
    LogCapture log;
    // Saving does not create a missing parent folder: it reports failure through its result.
    EXPECT_FALSE(original->SavePNG(folders.DataDir() / "missing-folder" / "x.png"));
}

struct BadImage {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must be unique in the list.
    const char* name;
    std::string bytes;
};

class BadImageTest : public ::testing::TestWithParam<BadImage> {};

TEST_P(BadImageTest, GivesThePlaceholderAndOneLogLine) {
    LogCapture log;
    // The texture starts as 4 x 4, so the width of 64 below shows that a failed load replaces the
    // old picture instead of leaving it in place.
    auto texture = Texture::Create(4, 4);
    texture->SetName("broken.png");
    EXPECT_FALSE(texture->LoadImage(Bytes(GetParam().bytes)));
    EXPECT_TRUE(texture->IsPlaceholder());
    EXPECT_EQ(texture->Width(), 64);
    // Row 63 is the placeholder's top row, and its left corner is magenta.
    EXPECT_EQ(texture->GetPixel(0, 63), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(log.Count("Texture.LoadImage: 'broken.png'"), 1);
    // The line above counts the expected message; this one makes sure that nothing else was logged
    // beside it.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The cases fail at different depths: no bytes, no picture format, a PNG cut off after its header,
// and a bare signature. In a PNG the signature and header chunk take 8 + 25 = 33 bytes, so the 40
// kept bytes end inside the chunk that follows.
INSTANTIATE_TEST_SUITE_P(
    BadBytes, BadImageTest,
    ::testing::Values(BadImage{"Empty", ""}, BadImage{"Text", "this is not an image at all"},
                      BadImage{"TruncatedPng", Gradient(8, 8)->EncodeToPNG().substr(0, 40)},
                      BadImage{"PngSignatureOnly", std::string("\x89PNG\r\n\x1a\n", 8)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureTest, MissingFileGivesThePlaceholder) {
    LogCapture log;
    auto texture = Texture::LoadFile("/nonexistent/art/block.png");
    // A missing file still gives a texture that can be used, so the caller gets no null pointer
    // here.
    EXPECT_TRUE(texture->IsPlaceholder());
    EXPECT_EQ(log.Count("cannot read '/nonexistent/art/block.png'"), 1);
}

TEST(SpriteTest, SizeBoundsAndClampedRectangle) {
    LogCapture log;
    auto texture = Texture::Create(200, 100);
    auto sprite = Sprite::Create(texture, {0, 2, 120, 40}, {0, 0}, 100, "tray");
    // Size is pixels divided by pixels per unit: 120 / 100 = 1.2 wide and 40 / 100 = 0.4 high.
    // With the pivot at (0, 0) the bounds run from 0 up to that size.
    EXPECT_FLOAT_EQ(sprite->Size().x, 1.2f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 0.4f);
    EXPECT_FLOAT_EQ(sprite->LocalBounds().Min().x, 0);
    EXPECT_FLOAT_EQ(sprite->LocalBounds().Max().y, 0.4f);
    EXPECT_EQ(log.Lines().size(), 0u);
    auto clamped = Sprite::Create(texture, {150, 50, 100, 100}, {0.5f, 0.5f}, 100, "wide");
    // The rectangle starts inside the 200 x 100 texture but reaches x 250 and y 150. It keeps its
    // corner and is cut to the 50 x 50 that fits.
    EXPECT_EQ(clamped->Rect(), (RectF{150, 50, 50, 50}));
    EXPECT_EQ(log.Count("lies outside its 200x100 texture"), 1);
    auto orphan = Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100, "orphan");
    // Without a texture the sprite is still created and takes the shared placeholder.
    EXPECT_EQ(orphan->GetTexture(), Texture::Placeholder());
}

TEST(SpriteLibraryTest, ResolvesRegisteredThenLoadedThenPlaceholder) {
    LogCapture log;
    // The library is shared by the whole process, so it is emptied here and again at the end to
    // keep sprites from leaking between tests.
    SpriteLibrary::Clear();
    auto red = SolidSprite(4, 4, kRed);
    SpriteLibrary::Register("red", red);
    int loads = 0;
    SpriteLibrary::SetLoader([&](const std::string& name) -> std::shared_ptr<Sprite> {
        ++loads;
        return name == "lazy" ? SolidSprite(2, 2) : nullptr;
    });
    // A registered sprite is found without asking the loader: the count of 1 below belongs to
    // "lazy" alone.
    EXPECT_EQ(SpriteLibrary::Resolve("red"), red);
    auto lazy = SpriteLibrary::Resolve("lazy");
    EXPECT_EQ(SpriteLibrary::Resolve("lazy"), lazy);
    EXPECT_EQ(loads, 1) << "a loaded sprite is kept";
    EXPECT_EQ(SpriteLibrary::Resolve("gone"), Sprite::Placeholder());
    // The second request for the same missing name gives the same placeholder but no second log
    // line.
    EXPECT_EQ(SpriteLibrary::Resolve("gone"), Sprite::Placeholder());
    EXPECT_EQ(log.Count("no sprite named 'gone'"), 1);
    SpriteLibrary::Clear();
}

// ---- pictures decoded on first use ---------------------------------------------------------------

std::vector<uint8_t> PngOf(const Texture& texture) {
    // Turns the encoder's string into the byte vector that the encoded loaders take. The result is
    // a copy, so it does not depend on the texture.
    const std::string png = texture.EncodeToPNG();
    return {png.begin(), png.end()};
}

TEST(EncodedTextureTest, KnowsItsSizeBeforeDecodingAndReadsTheSamePixels) {
    auto original = Gradient(7, 5);
    auto encoded = Texture::LoadEncoded(PngOf(*original), "gradient");
    EXPECT_TRUE(encoded->PixelsEncoded());
    // The width and height come from the PNG header, so asking for them leaves the picture
    // encoded.
    EXPECT_EQ(encoded->Width(), 7);
    EXPECT_EQ(encoded->Height(), 5);
    EXPECT_TRUE(encoded->PixelsEncoded()) << "the size alone does not decode";
    // Reading the pixels forces the decoding, and the result must equal what an ordinary load
    // would give.
    EXPECT_EQ(encoded->GetPixels32(), original->GetPixels32());
    EXPECT_FALSE(encoded->IsPlaceholder());
}

TEST(EncodedTextureTest, ChangedPixelsStayChanged) {
    auto encoded = Texture::LoadEncoded(PngOf(*Gradient(4, 4)), "gradient");
    encoded->SetPixel(1, 2, kRed);
    encoded->Apply();
    // Once changed, the pixels cannot be dropped and decoded again, because the PNG bytes do not
    // contain the change.
    EXPECT_FALSE(encoded->PixelsEncoded());
    EXPECT_EQ(encoded->GetPixel(1, 2), kRed);
}

TEST(EncodedTextureTest, DamagedBodyShowsThePlaceholderWhenFirstUsed) {
    LogCapture log;
    std::vector<uint8_t> bytes = PngOf(*Gradient(8, 8));
    bytes.resize(40);  // the header survives, the picture does not
    auto encoded = Texture::LoadEncoded(bytes, "cut.png");
    EXPECT_EQ(encoded->Width(), 8);
    // So far only the header was used, so the damage has gone unnoticed and nothing is logged.
    EXPECT_EQ(log.Lines().size(), 0u);
    // This first read decodes, fails and swaps in the placeholder. The change of size from 8 to
    // the placeholder's comes only now, so a size asked for earlier may no longer hold.
    EXPECT_EQ(encoded->GetPixel(0, 63), (Color32{255, 0, 255, 255}));
    EXPECT_TRUE(encoded->IsPlaceholder());
    EXPECT_EQ(log.Count("Texture.LoadImage: 'cut.png'"), 1);
}

TEST(EncodedTextureTest, BytesThatAreNotAPngAreDecodedAtOnce) {
    LogCapture log;
    auto texture = Texture::LoadEncoded({'n', 'o', 'p', 'e'}, "nope");
    // Without a PNG header there is no size to report, so decoding cannot be put off, and the
    // failure is logged during the load.
    EXPECT_FALSE(texture->PixelsEncoded());
    EXPECT_TRUE(texture->IsPlaceholder());
    EXPECT_EQ(log.Count("Texture.LoadImage: 'nope'"), 1);
}

TEST(EncodedTextureTest, ADeferredPictureAsksItsReaderOnlyWhenItsPixelsAreNeeded) {
    const auto original = Gradient(6, 3);
    const std::vector<uint8_t> png = PngOf(*original);
    int reads = 0;
    // Only the header bytes are handed over, and the reader delivers the whole file later. It
    // captures the counter and bytes by reference, so both must outlive the texture; they are
    // declared before it and so destroyed after it.
    auto deferred = Texture::LoadDeferred({png.data(), Texture::kPngHeaderBytes}, [&] { ++reads; return png; }, "g");
    EXPECT_EQ(deferred->Width(), 6);
    EXPECT_EQ(deferred->Height(), 3);
    EXPECT_TRUE(deferred->PixelsEncoded());
    EXPECT_EQ(reads, 0) << "the header gives the size";
    EXPECT_EQ(deferred->GetPixels32(), original->GetPixels32());
    EXPECT_EQ(reads, 1);
    deferred->SetPixel(0, 0, kRed);
    EXPECT_EQ(deferred->GetPixel(0, 0), kRed) << "changed pixels are the texture's own";
    EXPECT_FALSE(deferred->PixelsEncoded());
}

TEST(EncodedTextureTest, ADeferredPictureWhoseReaderFailsShowsThePlaceholderLoggedOnce) {
    LogCapture log;
    const std::vector<uint8_t> png = PngOf(*Gradient(8, 8));
    auto deferred = Texture::LoadDeferred({png.data(), Texture::kPngHeaderBytes}, [] { return std::vector<uint8_t>{}; },
                                          "gone.png");
    EXPECT_EQ(deferred->Width(), 8);
    // Asking whether it is a placeholder cannot be answered from the header, so this call runs the
    // reader. Its empty result counts as a failed load, and the repeated question must not log
    // again.
    EXPECT_TRUE(deferred->IsPlaceholder());
    EXPECT_TRUE(deferred->IsPlaceholder());
    EXPECT_EQ(log.Count("Texture.LoadImage: 'gone.png'"), 1);
    auto notPng = Texture::LoadDeferred(std::vector<uint8_t>{'n', 'o'}, [] { return std::vector<uint8_t>{'n', 'o'}; }, "no");
    EXPECT_FALSE(notPng->PixelsEncoded()) << "bytes that are not a PNG are decoded at once";
    EXPECT_TRUE(notPng->IsPlaceholder());
}

TEST(EncodedTextureTest, DrawnPictureKeepsOnlyItsGpuCopyAndStillDrawsAndReads) {
    RenderScene scene(100, 100);
    // A machine without a headless renderer skips this test instead of failing it.
    if (!scene.Ready()) GTEST_SKIP() << "no headless renderer here";
    auto red = Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red->SetPixel(x, y, kRed);
    const std::vector<uint8_t> png = PngOf(*red);
    // Pictures kept as bytes and pictures read again from their package alike.
    auto encoded = Texture::LoadEncoded(png, "red");
    auto deferred = Texture::LoadDeferred({png.data(), Texture::kPngHeaderBytes}, [&] { return png; }, "red too");
    scene.AddCamera(0.5f);
    // Four pixels at 16 per unit make a square of 0.25 units. The camera shows one unit over 100
    // pixels, so the centres at -0.25 and 0.25 land on columns 25 and 75, and each square is 25
    // pixels wide.
    scene.AddSprite(Sprite::Create(encoded, {0, 0, 4, 4}, {0.5f, 0.5f}, 16), {-0.25f, 0, 0});
    scene.AddSprite(Sprite::Create(deferred, {0, 0, 4, 4}, {0.5f, 0.5f}, 16), {0.25f, 0, 0});
    scene.Step(2);
    for (auto& [texture, x] : {std::pair{encoded, 25}, std::pair{deferred, 75}}) {
        EXPECT_EQ(scene.Pixel(x, 50), kRed) << texture->Name();
        EXPECT_TRUE(texture->PixelsEncoded()) << texture->Name() << ": the decoded pixels are let go once on the GPU";
        // The read comes after the check that the pixels were let go, so it has to decode again,
        // from the kept bytes for one texture and through the reader for the other.
        EXPECT_EQ(texture->GetPixel(3, 3), kRed) << texture->Name() << ": and decoded again when read";
    }
}

}  // namespace
}  // namespace qv::test
