// The message record and its text form.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "core/hub/Message.h"
#include "core/hub/MessageBodyText.h"

namespace qv::test {
namespace {

// Checks how a Message becomes text and how it holds its name, body and optional type. A table of
// bodies goes through ToString, and further tests add a formatter for a type, read the text it
// gives and take it away again. Formatters are registered by type and not on a message, so a test
// that registers one also unregisters it before it ends. The record tests read and replace the
// stored parts without using the text.
struct LaunchRecord {
    int level = 0;
};
// Has no formatter, so its text falls back to the type name.
struct UnformattedRecord {};

struct TextCase {
    const char* name;
    std::any body;
    // An unset type is written as null, while an empty string leaves nothing after "Type:".
    std::optional<std::string> type;
    // Starts right after "Body:", so it holds the body text and the whole type line.
    std::string expected;
};

class MessageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageTextTest, ToStringWritesNameBodyAndType) {
    const TextCase& c = GetParam();
    Message m("Open_UIPanel", c.body, c.type);
    EXPECT_EQ(m.ToString(), "Notification Name: Open_UIPanel\nBody:" + c.expected);
}

// A string literal enters std::any as const char*, so CString and StdString test different stored
// types. The Float row expects 3.47, not the digits of the widened value, 3.4700000286.
const TextCase kTextCases[] = {
    {"EmptyBody", std::any(), std::nullopt, "null\nType:null"},
    {"StdString", std::string("LevelPortraitGame"), std::nullopt, "LevelPortraitGame\nType:null"},
    {"CString", "FreePortraitGame", std::nullopt, "FreePortraitGame\nType:null"},
    {"NullCString", static_cast<const char*>(nullptr), std::nullopt, "null\nType:null"},
    {"Int", 42, std::nullopt, "42\nType:null"},
    {"NegativeLong", -7L, std::nullopt, "-7\nType:null"},
    {"Float", 3.47f, std::nullopt, "3.47\nType:null"},
    {"FloatZero", 0.0f, std::nullopt, "0\nType:null"},
    {"Double", 1.25, std::nullopt, "1.25\nType:null"},
    {"BoolTrue", true, std::nullopt, "true\nType:null"},
    {"WithType", 1, std::string("tag"), "1\nType:tag"},
    {"EmptyTypeIsNotNull", std::any(), std::string(), "null\nType:"},
    {"UnformattedRecordWritesTypeName", UnformattedRecord{}, std::nullopt,
     "qv::test::(anonymous namespace)::UnformattedRecord\nType:null"},
};

INSTANTIATE_TEST_SUITE_P(Bodies, MessageTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageText, NameOnlyHasThreeLines) {
    EXPECT_EQ(Message("X").ToString(), "Notification Name: X\nBody:null\nType:null");
}

TEST(MessageText, RegisteredFormatterWritesRecordText) {
    MessageBodyText::Register<LaunchRecord>(
        [](const LaunchRecord& r) { return "level " + std::to_string(r.level); });
    EXPECT_EQ(Message("Game_Run", LaunchRecord{3}).ToString(),
              "Notification Name: Game_Run\nBody:level 3\nType:null");
    MessageBodyText::Unregister<LaunchRecord>();
    EXPECT_EQ(MessageBodyText::Of(LaunchRecord{3}), "qv::test::(anonymous namespace)::LaunchRecord");
}

TEST(MessageText, RegisteredFormatterOverridesBuiltIn) {
    // int has a text of its own, so 5 gives "#5" while the formatter is registered and "5"
    // afterwards.
    MessageBodyText::Register<int>([](const int& v) { return "#" + std::to_string(v); });
    EXPECT_EQ(MessageBodyText::Of(5), "#5");
    MessageBodyText::Unregister<int>();
    EXPECT_EQ(MessageBodyText::Of(5), "5");
}

TEST(MessageRecord, ConstructorsLeaveMissingPartsUnset) {
    Message nameOnly("A");
    EXPECT_EQ(nameOnly.Name(), "A");
    EXPECT_FALSE(nameOnly.Body().has_value());
    EXPECT_FALSE(nameOnly.Type().has_value());

    Message withBody("B", std::string("x"));
    ASSERT_NE(withBody.BodyAs<std::string>(), nullptr);
    EXPECT_EQ(*withBody.BodyAs<std::string>(), "x");
    // Asking for a type the body does not hold gives null; nothing is converted.
    EXPECT_EQ(withBody.BodyAs<int>(), nullptr);
    EXPECT_FALSE(withBody.Type().has_value());
}

TEST(MessageRecord, BodyAndTypeCanBeReplaced) {
    Message m("A", 1);
    m.SetBody(std::string("two"));
    m.SetType("t");
    EXPECT_EQ(*m.BodyAs<std::string>(), "two");
    EXPECT_EQ(m.Type(), std::optional<std::string>("t"));
}

}  // namespace
}  // namespace qv::test
