/*
 * Pins down what the JSON parser accepts beyond strict JSON, what it refuses and the exact error
 * texts, then how parsed values are bound to struct members and turned into text. Documents parse
 * into an ordered JsonMap whose lookup ignores case, with numbers held as doubles. A top-level
 * array is wrapped in a map, so callers receive the same type either way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "net/json/JsonParser.h"

namespace qv {
namespace {

// Turns a refusal into its message so it can be compared as text. A document that is accepted
// yields "(no error)", which matches no expected message; other exception types pass through and
// fail the test.
std::string ErrorOf(const std::string& json) {
    try {
        JsonParser::FromJson(json);
    } catch (const InvalidJsonException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonParser, ObjectDocumentYieldsItsOwnMapFoundIgnoringCase) {
    const JsonMap map = JsonParser::FromJson(" \r\n\t{\"a\" : 1}");
    ASSERT_EQ(map.size(), 1u);
    ASSERT_NE(map.Find("A"), nullptr);
    EXPECT_EQ(*map.Find("a"), JsonValue(1.0));
}

TEST(JsonParser, ArrayDocumentIsWrappedAndKeepsOrder) {
    JsonToken type = JsonToken::Unknown;
    const JsonMap wrapper = JsonParser::FromJson("[1, true, null, \"x\"]", type);
    // The token type tells an array document apart from an object that happens to have a member
    // called "array0".
    EXPECT_EQ(type, JsonToken::LeftBracket);
    ASSERT_EQ(wrapper.size(), 1u);
    EXPECT_EQ(wrapper.Entries().front().first, "array0");
    EXPECT_EQ(wrapper.Entries().front().second, JsonValue(JsonList{1.0, true, nullptr, "x"}));
    // FromJson(json) hands an array document back in its wrapper.
    EXPECT_TRUE(JsonParser::FromJson("[]").Contains("array0"));
}

TEST(JsonParser, LenientForms) {
    // A missing closing brace at the very end is accepted.
    EXPECT_EQ(*JsonParser::FromJson("{\"a\":{\"b\":2}").Find("a")->AsMap()->Find("b"), JsonValue(2.0));
    // Commas are optional; '/' and '\' between tokens are skipped like blanks.
    const JsonMap map = JsonParser::FromJson("{\"a\":1 \"b\":2 / \\ \"c\":[1 2]}");
    // Three entries show that neither the missing comma nor the stray slashes swallowed a member.
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(*map.Find("c"), JsonValue(JsonList{1.0, 2.0}));
    // A bare object or array inside an object is kept under object<n> / array<n>.
    const JsonMap bare = JsonParser::FromJson("{\"k\":0,[5],{}}");
    // The number is the entry's position in the map, not a count of arrays: "k" is entry 0, so [5]
    // becomes array1.
    EXPECT_EQ(*bare.Find("array1"), JsonValue(JsonList{5.0}));
    // Stray '}' and ':' inside an array are skipped.
    EXPECT_EQ(*JsonParser::FromJson("[1:}2]").Find("array0"), JsonValue(JsonList{1.0, 2.0}));
}

TEST(JsonParser, StringEscapes) {
    // The raw string literal leaves the backslashes alone, so the parser, not the compiler,
    // resolves these escapes.
    const JsonMap map = JsonParser::FromJson(
        R"({"slash":"a\/b","u":"\u0041\u4e2d","std":"q\"b\\n\nt\t","pair":"\ud83d\ude00"})");
    EXPECT_EQ(*map.Find("slash"), JsonValue("a/b"));
    EXPECT_EQ(*map.Find("u"), JsonValue("A\xe4\xb8\xad"));
    EXPECT_EQ(*map.Find("std"), JsonValue("q\"b\\n\nt\t"));
    // The two surrogates join into one code point: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which
    // is four bytes in UTF-8.
    EXPECT_EQ(*map.Find("pair"), JsonValue("\xf0\x9f\x98\x80"));
    // UTF-8 text passes through whole.
    EXPECT_EQ(*JsonParser::FromJson("{\"n\":\"\xe4\xb8\xad\xe5\x9b\xbd\"}").Find("n"), JsonValue("\xe4\xb8\xad\xe5\x9b\xbd"));
}

TEST(JsonParser, NumbersUseTheInvariantRules) {
    // A leading '.' and a leading '+' are accepted although strict JSON forbids them, and 1e999
    // overflows to infinity instead of being refused.
    const JsonMap map = JsonParser::FromJson("{\"a\":-12.5e1,\"b\":.5,\"c\":+3,\"d\":1e999}");
    EXPECT_EQ(*map.Find("a"), JsonValue(-125.0));
    EXPECT_EQ(*map.Find("b"), JsonValue(0.5));
    EXPECT_EQ(*map.Find("c"), JsonValue(3.0));
    EXPECT_TRUE(std::isinf(*map.Find("d")->AsNumber()));
}

TEST(JsonParser, Refusals) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"\"text\"", "JSON must begin with an object or array"},
        {"12", "JSON must begin with an object or array"},
        {"true", "JSON must begin with an object or array"},
        {"", "JSON must begin with an object or array"},
        {"{\"a\":1,\"A\":2}", "An item with the same key has already been added. Key: A"},
        {"{\"a\":1.2.3}", "Value '1.2.3' was not a valid JSON number"},
        {"{1}", "Invalid JSON found while parsing an object at index 1."},
        {"{\"a\" 1}", "Invalid JSON found while parsing a value pair at index 5."},
        {"{\"a\":x}", "Invalid JSON found while parsing a value at index 5."},
        {"[1,x]", "Invalid JSON found while parsing an array at index 3."},
        {"{\"a\":\"\\uZZZZ\"}", "Invalid hexadecimal digits after \\u at index 8."},
        {"{\"a\":1}{\"b\":2}", "JSON must hold exactly one top-level object, found 2 entries"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.json), c.error) << c.json;
}

TEST(JsonParser, DepthAndSizeAreBounded) {
    // None of these brackets is closed, yet the error must be about depth: the limit has to stop
    // the descent before the end of the text is reached.
    const std::string deep(10000, '[');
    EXPECT_NE(ErrorOf(deep).find("nested deeper than 128 levels"), std::string::npos);
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW(JsonParser::FromJson(fine));
    // Two characters over the limit, counting the brackets. Apart from its length this is a valid
    // empty array.
    const std::string huge = "[" + std::string(JsonParser::kMaxLength, ' ') + "]";
    EXPECT_NE(ErrorOf(huge).find("longer than"), std::string::npos);
}

// The defaults differ from the values in the JSON below, so a member that was not bound stands
// out.
struct Entry {
    std::string user_name;
    double height = -1;
    std::int32_t count = -1;
    std::vector<std::uint8_t> bytes;
    bool flag = false;
    std::string untouched = "keep";

    // Pairs each JSON name with a member pointer for Deserialize. The static list is built on the
    // first call and then shared, so the returned reference stays valid.
    static const std::vector<JsonMember<Entry>>& JsonMembers() {
        static const std::vector<JsonMember<Entry>> members{
            JsonField("user_name", &Entry::user_name), JsonField("height", &Entry::height),
            JsonField("count", &Entry::count),         JsonField("bytes", &Entry::bytes),
            JsonField("flag", &Entry::flag),           JsonField("untouched", &Entry::untouched)};
        return members;
    }
};

TEST(JsonParser, DeserializeBindsListedMembers) {
    // The values are loosely typed on purpose: height comes as text and is converted, while count
    // comes as a fraction and is rounded.
    const Entry e = JsonParser::Deserialize<Entry>(
        R"({"USERNAME":"ann","height":"12.5","count":2.5,"bytes":[1,255],"flag":true})");
    EXPECT_EQ(e.user_name, "ann");  // found without its '_', ignoring case
    EXPECT_DOUBLE_EQ(e.height, 12.5);
    EXPECT_EQ(e.count, 2);  // ties round to even
    EXPECT_EQ(e.bytes, (std::vector<std::uint8_t>{1, 255}));
    EXPECT_TRUE(e.flag);
    // This member is listed but absent from the JSON, so it keeps its default.
    EXPECT_EQ(e.untouched, "keep");
    EXPECT_THROW(JsonParser::Deserialize<Entry>(R"({"count":"many"})"), InvalidJsonException);
    // 256 is one more than a byte holds, and 1e20 below is far beyond a 32-bit integer; both are
    // refused, not wrapped or clamped.
    EXPECT_THROW(JsonParser::Deserialize<Entry>(R"({"bytes":[256]})"), InvalidJsonException);
    EXPECT_THROW(JsonParser::Deserialize<Entry>(R"({"count":1e20})"), InvalidJsonException);
}

TEST(JsonValue, TextOfNumbersIsTheGeneralFormat) {
    EXPECT_EQ(JsonValue(12.5).ToText(), "12.5");
    EXPECT_EQ(JsonValue(3.0).ToText(), "3");
    // The sum is really 0.30000000000000004 as a double; the text is rounded to fewer digits,
    // which hides the error.
    EXPECT_EQ(JsonValue(0.1 + 0.2).ToText(), "0.3");
    EXPECT_EQ(JsonValue(1e20).ToText(), "1E+20");
    // Text values are returned unchanged, so the trailing zero stays.
    EXPECT_EQ(JsonValue("12.50").ToText(), "12.50");
}

}  // namespace
}  // namespace qv
