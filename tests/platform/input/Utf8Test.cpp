// UTF-8 helpers: what is valid, what the placeholder replaces, code-point positions.
#include <gtest/gtest.h>

#include "platform/input/Utf8.h"

namespace qv::test {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    // A byte offset to where the broken sequence starts, not to the byte that breaks it:
    // "ab\xE9\x95" is cut short at its end, yet the answer is 2, the lead byte.
    size_t firstInvalid;  ///< npos when valid
    std::string sanitized;
};

TEST(Utf8Test, ValidatesAndSanitizes) {
    const std::string r(utf8::kReplacement);
    const auto npos = std::string::npos;
    // A whole malformed sequence becomes one placeholder, so the three surrogate bytes give a
    // single one, while a good byte that interrupts a sequence is kept, as the A after \xE4.
    // Literals such as "a\x80" "b" are split because a hex escape would otherwise swallow the
    // following b as another digit.
    const Utf8Case cases[] = {
        {"Empty", "", npos, ""},
        {"Ascii", "Level 7", npos, "Level 7"},
        {"Chinese", "长城", npos, "长城"},
        {"FourBytes", "\xF0\x9F\x98\x80", npos, "\xF0\x9F\x98\x80"},
        {"LoneContinuation", "a\x80" "b", 1, "a" + r + "b"},
        {"TruncatedAtEnd", "ab\xE9\x95", 2, "ab" + r},
        {"Overlong", "\xC0\xAF", 0, r},
        {"Surrogate", "\xED\xA0\x80x", 0, r + "x"},
        {"AboveMax", "\xF4\x90\x80\x80", 0, r},
        {"BadSecondByte", "\xE4" "A", 0, r + "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::FirstInvalid(c.text), c.firstInvalid) << c.name;
        EXPECT_EQ(utf8::Sanitize(c.text), c.sanitized) << c.name;
        EXPECT_TRUE(utf8::IsValid(utf8::Sanitize(c.text))) << c.name;
    }
}

TEST(Utf8Test, CountsAndFindsCodePoints) {
    const std::string text = "a长b城";
    EXPECT_EQ(utf8::CodePointCount(text), 4u);
    EXPECT_EQ(utf8::ByteOffset(text, 0), 0u);
    // Code point 2 is the b: one byte for a plus three for 长 puts it at byte 4.
    EXPECT_EQ(utf8::ByteOffset(text, 2), 4u);
    EXPECT_EQ(utf8::ByteOffset(text, 9), text.size()) << "clamped to the end";
    EXPECT_EQ(utf8::DecodeAt(text, 1), U'长');
    std::u32string decoded;
    utf8::ForEachCodePoint(text, [&](char32_t c, std::string_view) { decoded += c; });
    EXPECT_EQ(decoded, U"a长b城");
}

}  // namespace
}  // namespace qv::test
