// Pictures rewritten for a quick decode: the same pixels, every row unfiltered; input the
// rewriter cannot read is refused; and the built-in pictures the build ships are stored so.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FastDecodePng.h"
#include "platform/render/Image.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A generated picture is encoded, passed through png::Unfiltered and checked twice: its row filter
// bytes must all be 0, and its decoded pixels must equal the original. RowFilters supplies the
// first check by walking the PNG chunks and inflating the data itself, so it does not depend on
// the image decoder. The same helper then examines the pictures in the built data folder. Empty,
// foreign and cut-off input must be refused.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// PNG stores its numbers with the high byte first: 00 00 00 61 in hex is 97. Each byte is widened
// before the shift so that the top one cannot overflow a signed int.
uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

/// The filter byte of every row of an 8-bit, non-interlaced PNG; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> RowFilters(const std::vector<uint8_t>& png) {
    // 33 bytes are the 8-byte signature plus the whole header chunk (4 length, 4 type, 13 data, 4
    // checksum), so the fixed offsets below are in range.
    if (png.size() < 33) return std::nullopt;
    const uint32_t width = BigEndian(&png[16]), height = BigEndian(&png[20]);
    // Byte 25 is the colour type: 6 is RGBA, 2 is RGB, 4 is grey with alpha. The rest, grey and
    // palette, take one byte per pixel.
    const int channels = png[25] == 6 ? 4 : png[25] == 2 ? 3 : png[25] == 4 ? 2 : 1;
    std::vector<uint8_t> compressed;
    // Starts after the signature. The 12 bytes are a chunk's length, type and checksum fields
    // around its data. All IDAT data is joined before inflating, because together the chunks form
    // one zlib stream that may be split anywhere.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian(&png[at]);
        if (at + 12 + length > png.size()) return std::nullopt;
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
            compressed.insert(compressed.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    // Each row is preceded by its filter byte. A 97 by 61 RGBA picture has rows of 1 + 97 * 4 =
    // 389 bytes, 23729 in all.
    const size_t stride = 1 + static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw(stride * height);
    uLongf size = raw.size();
    // size goes in as the room available and comes back as the bytes written, so the second test
    // catches data shorter than the header promises.
    if (uncompress(raw.data(), &size, compressed.data(), compressed.size()) != Z_OK || size != raw.size())
        return std::nullopt;
    std::vector<uint8_t> filters;
    for (uint32_t row = 0; row < height; ++row) filters.push_back(raw[row * stride]);
    return filters;
}

/// Smooth gradients with a little noise: the encoder picks Sub, Up and Paeth rows for these.
Image Picture(bool withAlpha) {
    Image image(97, 61);
    uint32_t noise = 12345;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Uses bits 16 to 18, giving 0 to 7, since the low bits of such a generator repeat in
            // short cycles. The fixed seed gives the same picture on every run.
            const auto jitter = static_cast<uint8_t>((noise >> 16) & 7);
            // No channel wraps at this size: the peaks are 96 * 2 + 7 = 199, 60 * 4 = 240 and 156
            // * 3 / 2 = 234. A wrap would break the smooth gradients.
            image.SetAtTop(x, y, {static_cast<uint8_t>(x * 2 + jitter), static_cast<uint8_t>(y * 4),
                                  static_cast<uint8_t>((x + y) * 3 / 2), withAlpha ? static_cast<uint8_t>(y * 4) : uint8_t{255}});
        }
    return image;
}

TEST(FastDecodePng, KeepsEveryPixelAndStoresEveryRowUnfiltered) {
    for (const bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha ? "RGBA" : "opaque");
        const Image original = Picture(withAlpha);
        const auto encoded = EncodePng(original);
        ASSERT_TRUE(encoded);
        const auto filtered = RowFilters(Bytes(*encoded));
        ASSERT_TRUE(filtered);
        // Without a filtered row to begin with, the checks below would pass even if the rewriter
        // did nothing.
        ASSERT_NE(*filtered, std::vector<uint8_t>(original.height, 0)) << "the encoder filtered nothing to undo";

        const auto rewritten = png::Unfiltered(Bytes(*encoded));
        ASSERT_TRUE(rewritten);
        const auto filters = RowFilters(*rewritten);
        ASSERT_TRUE(filters);
        EXPECT_EQ(*filters, std::vector<uint8_t>(original.height, 0));
        const auto decoded = DecodeImage(*rewritten);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, original.width);
        EXPECT_EQ(decoded->height, original.height);
        // Covers the colours under alpha 0 too, which the alpha picture has in its row y = 0.
        EXPECT_EQ(decoded->rgba, original.rgba);
    }
}

TEST(FastDecodePng, RefusesWhatIsNotAReadablePng) {
    const auto whole = EncodePng(Picture(true));
    ASSERT_TRUE(whole);
    const std::vector<uint8_t> bytes = Bytes(*whole);
    EXPECT_FALSE(png::Unfiltered({}));
    EXPECT_FALSE(png::Unfiltered(Bytes("not a picture at all, just some text")));
    // Half a file still has a good signature and header, so the refusal has to come from the later
    // data.
    EXPECT_FALSE(png::Unfiltered(std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)));
}

TEST(FastDecodePng, ShippedBuiltInPicturesAreUnfiltered) {
    const fs::path folder = fs::path(QUORVEL_BUILT_DATA_DIR) / "Resources" / "Sprite";
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto filters = RowFilters(png);
        ASSERT_TRUE(filters) << entry.path();
        EXPECT_EQ(*filters, std::vector<uint8_t>(filters->size(), 0)) << entry.path();
        ++pictures;
    }
    // A folder without PNG files would otherwise pass with nothing checked.
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace qv::test
