// Text fields: focus by a tap, typing, editing keys, limits and filters, submit and end-edit.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace qv::test {
namespace {

/// A 600 x 100 field in the middle with its text and placeholder widgets.
struct FieldScene {
    // Builds the widgets first, then the field on the root node, and only then links the two texts
    // to it. The listeners record the notifications so that tests can check their number and order
    // as well as the final text.
    FieldScene() {
        auto* root = MakeRect(ui.scene(), ui.canvasNode, "InputField", {}, {600, 100});
        root->GetNode()->AddComponent<UiImage>();
        text = MakeRect(ui.scene(), root->GetNode(), "Text", {}, {560, 80})->GetNode()->AddComponent<Text>();
        // Takes the text widget out of hit testing, so it does not catch the taps meant for the
        // field.
        text->SetRaycastTarget(false);
        placeholder = MakeRect(ui.scene(), root->GetNode(), "Placeholder", {}, {560, 80})->GetNode()->AddComponent<Text>();
        placeholder->SetText("Your name");
        field = root->GetNode()->AddComponent<InputField>();
        field->m_TextComponent = text;
        field->m_Placeholder = placeholder;
        // The listeners capture this, so a FieldScene has to stay where it was constructed and
        // must not be copied or moved.
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        field->onSubmit.AddListener([this](const std::string& s) { submits.push_back(s); });
    }
    // Declared before the scene: tearing the scene down ends the edit, and the listeners still
    // write into them.
    std::vector<std::string> values, ends, submits;
    UiScene ui;
    // These point at components that live in the scene, so they are valid only as long as ui is.
    Text* text = nullptr;
    Text* placeholder = nullptr;
    InputField* field = nullptr;
};

// FieldScene is a separate struct so that the table test can also build one per row. As a base
// class it gives each test a new scene.
class InputFieldTest : public ::testing::Test, public FieldScene {};

// Positions count code points: "Mia" and two Chinese characters give a caret at 5, although the
// UTF-8 text is 9 bytes long. The change listener runs once per typed piece, so two TypeText calls
// leave two entries and not five.
TEST_F(InputFieldTest, TypingIntoAFocusedField) {
    ui.h.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    ui.h.Tap(540, 960);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(ui.h.GetInput().TextInputActive()) << "the platform is asked for text entry";
    ui.h.TypeText("Mia");
    ui.h.TypeText("你好");
    EXPECT_EQ(field->GetText(), "Mia你好");
    EXPECT_EQ(text->GetText(), "Mia你好");
    EXPECT_EQ(field->CaretPosition(), 5);
    EXPECT_FALSE(placeholder->Enabled());
    EXPECT_EQ(values, (std::vector<std::string>{"Mia", "Mia你好"}));
}

// The caret goes from 3 to 2 with Left, and Backspace then removes the whole three-byte character,
// leaving the caret at 1. Home and Delete take the "a", End moves behind the "b", and Right at the
// end leaves the caret at 2.
TEST_F(InputFieldTest, EditingKeysWorkInCodePoints) {
    ui.h.Tap(540, 960);
    ui.h.TypeText("a长b");
    ui.h.PressKey(Key::Left);
    ui.h.PressKey(Key::Backspace);  // removes 长
    EXPECT_EQ(field->GetText(), "ab");
    ui.h.PressKey(Key::Home);
    ui.h.PressKey(Key::Delete);
    EXPECT_EQ(field->GetText(), "b");
    ui.h.PressKey(Key::End);
    ui.h.TypeText("c");
    EXPECT_EQ(field->GetText(), "bc");
    ui.h.PressKey(Key::Right);  // already at the end
    EXPECT_EQ(field->CaretPosition(), 2);
}

TEST_F(InputFieldTest, KeysAndTextOfOneFrameApplyInOrder) {
    ui.h.Tap(540, 960);
    // All three are queued before a single frame runs. In order they give "ab", "a", "ac".
    // Handling the text before the keys would give "ab", and the keys before the text "abc".
    ui.h.GetInput().QueueText("ab");
    ui.h.GetInput().QueueKey(Key::Backspace);
    ui.h.GetInput().QueueText("c");
    ui.h.StepFrames(1);
    EXPECT_EQ(field->GetText(), "ac");
}

TEST_F(InputFieldTest, LimitsAndContentTypes) {
    // A limit of 0 means no limit, and other limits count code points, so 3 keeps three Chinese
    // characters. Unwanted characters are dropped one at a time while the rest is kept: the
    // integer row loses the letter and the trailing minus but keeps the leading one, and the
    // decimal row loses its second point.
    const struct {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    } cases[] = {
        {InputField::ContentType::Standard, 0, "Tom 1", "Tom 1"},
        {InputField::ContentType::Standard, 3, "长城好玩", "长城好"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "ab c!9", "abc9"},
        {InputField::ContentType::Standard, 0, "a\nb", "ab"},  // single line
    };
    for (const auto& c : cases) {
        // A scene per row, so text, caret and focus from one row cannot leak into the next.
        FieldScene s;
        s.field->m_ContentType = c.type;
        s.field->m_CharacterLimit = c.limit;
        s.ui.h.Tap(540, 960);
        s.ui.h.TypeText(c.typed);
        EXPECT_EQ(s.field->GetText(), c.expected) << c.typed;
    }
}

// Return submits and also ends the edit, so both listeners get the text exactly once. Text entry
// is switched off with the focus, and the "x" typed afterwards changes nothing.
TEST_F(InputFieldTest, ReturnSubmitsAndEndsEditing) {
    ui.h.Tap(540, 960);
    ui.h.TypeText("Leo");
    ui.h.PressKey(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submits, (std::vector<std::string>{"Leo"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Leo"}));
    EXPECT_FALSE(ui.h.GetInput().TextInputActive());
    ui.h.TypeText("x");
    EXPECT_EQ(field->GetText(), "Leo");
}

TEST_F(InputFieldTest, EscapePutsTheOldTextBack) {
    // Set before the field gets the focus, so this is the text that Escape has to return to.
    field->SetText("Ann");
    ui.h.Tap(540, 960);
    ui.h.TypeText("ie");
    ui.h.PressKey(Key::Escape);
    EXPECT_EQ(field->GetText(), "Ann");
    // End-edit is reported for a cancelled edit too, and with the restored text. Only the missing
    // submit tells the two apart.
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, TappingElsewhereEndsEditingAndKeepsTheText) {
    ui.h.Tap(540, 960);
    ui.h.TypeText("Zoe");
    // The field covers x 240 to 840 and y 910 to 1010, so this tap lands on empty canvas. It ends
    // the edit but, unlike Escape, keeps what was typed.
    ui.h.Tap(100, 100);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Zoe");
    EXPECT_EQ(ends, (std::vector<std::string>{"Zoe"}));
}

TEST_F(InputFieldTest, TheCaretBlinksWhileEditing) {
    ui.h.Tap(540, 960);
    ui.h.TypeText("ab");
    EXPECT_EQ(text->Caret(), 2);
    bool hidden = false;
    // Waits for the first frame with a hidden caret, at most 60, so the test does not depend on
    // the exact blink period. A negative Caret() means that none is drawn.
    for (int i = 0; i < 60 && !hidden; ++i) {
        ui.h.StepFrames(1);
        hidden = text->Caret() < 0;
    }
    EXPECT_TRUE(hidden);
    ui.h.Tap(100, 100);
    EXPECT_EQ(text->Caret(), -1);
}

TEST_F(InputFieldTest, SetTextRepairsInvalidUtf8WithOneLine) {
    LogCapture log;
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD, and
    // the two valid letters before it stay.
    field->SetText("ok\xFF");
    EXPECT_EQ(field->GetText(), "ok\xEF\xBF\xBD");
    // Further frames show that the repaired text does not bring up the message again.
    ui.h.StepFrames(5);
    EXPECT_EQ(log.Count("not valid UTF-8"), 1);
}

TEST_F(InputFieldTest, ANotInteractableFieldDoesNotFocus) {
    // The same tap that gives the focus in the other tests must have no effect here.
    field->SetInteractable(false);
    ui.h.Tap(540, 960);
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace qv::test
