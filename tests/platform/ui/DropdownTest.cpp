// Drop-downs: the list opens over everything, a choice sets the value, outside closes it.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycast.h"

namespace qv::test {
namespace {

/// A 400 x 100 drop-down in the middle (y 910..1010) whose list template hangs below it, 300
/// high, with 80-high items at its top.
struct DropdownScene {
    // Wires the captions and the template first, then fills in the options, so the first option
    // can show up in the caption. Without a template `m_Template` stays unset, which is the case
    // the last test needs.
    explicit DropdownScene(bool withTemplate = true) {
        auto* root = MakeRect(ui.scene(), ui.canvasNode, "Dropdown", {}, {400, 100});
        root->GetNode()->AddComponent<UiImage>();
        caption = MakeRect(ui.scene(), root->GetNode(), "Label", {}, {360, 80})->GetNode()->AddComponent<Text>();
        captionImage = MakeRect(ui.scene(), root->GetNode(), "Icon", {-150, 0}, {60, 60})->GetNode()->AddComponent<UiImage>();
        dropdown = root->GetNode()->AddComponent<Dropdown>();
        dropdown->m_CaptionText = caption;
        dropdown->m_CaptionImage = captionImage;
        if (withTemplate) {
            // Anchored along the whole bottom edge with its pivot at the top, so it hangs down
            // from y = 910. A width of 0 means no difference from the parent's 400.
            auto* tmpl = MakeRect(ui.scene(), root->GetNode(), "Template", {0, 0}, {0, 300}, {0, 0}, {0.5f, 1});
            tmpl->SetAnchors({0, 0}, {1, 0});
            tmpl->GetNode()->AddComponent<UiImage>();
            auto* content = MakeRect(ui.scene(), tmpl->GetNode(), "Content", {}, {0, 300}, {0, 1}, {0.5f, 1});
            content->SetAnchors({0, 1}, {1, 1});
            // An 80-high item centred 40 below the content's top fills the first 80 units exactly.
            auto* item = MakeRect(ui.scene(), content->GetNode(), "Item", {0, -40}, {0, 80}, {0, 1});
            item->SetAnchors({0, 1}, {1, 1});
            item->GetNode()->AddComponent<UiImage>();
            MakeRect(ui.scene(), item->GetNode(), "Item Checkmark", {-170, 0}, {40, 40})->GetNode()->AddComponent<UiImage>();
            dropdown->m_ItemText = MakeRect(ui.scene(), item->GetNode(), "Item Label", {}, {300, 60})->GetNode()->AddComponent<Text>();
            dropdown->m_ItemImage = MakeRect(ui.scene(), item->GetNode(), "Item Icon", {150, 0}, {50, 50})->GetNode()->AddComponent<UiImage>();
            dropdown->m_Template = tmpl;
        }
        // The last option has an empty image name, for the test of a hidden caption image.
        dropdown->AddOptions(std::vector<DropdownOption>{{"English", "English"}, {"中文", "Chinese"}, {"Français", ""}});
        // Attached after the options are in, so `changes` holds what a test causes and nothing
        // from the set-up.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        // Something behind the list, to show that the list and its blocker cover it.
        MakeBox(ui.scene(), ui.canvasNode, "Behind", {0, -200}, {400, 100});
        ui.h.StepFrames(1);
    }
    /// Screen centre of option `i` of the open list.
    Vec2 ItemAt(int i) const { return {540, 910 - 40 - 80.0f * static_cast<float>(i)}; }

    UiScene ui;
    // Borrowed, like the two pointers below: the components live on nodes of the scene in `ui`.
    Text* caption = nullptr;
    UiImage* captionImage = nullptr;
    Dropdown* dropdown = nullptr;
    // The values passed to onValueChanged, in order, so a missing, extra or wrong call shows up.
    std::vector<int> changes;
};

// GoogleTest makes a new fixture object for each test, so each starts with a fresh scene, a closed
// list and no recorded changes. The scene is built with its default argument, that is with a
// template.
class DropdownTest : public ::testing::Test, public DropdownScene {};

// No value is set here, so option 0 is the one shown after filling the list.
TEST_F(DropdownTest, ShowsTheChosenOption) {
    EXPECT_EQ(caption->GetText(), "English");
    EXPECT_EQ(captionImage->SpriteName(), "English");
    EXPECT_FALSE(dropdown->m_Template->GetNode()->ActiveSelf()) << "the template stays hidden";
}

TEST_F(DropdownTest, ATapOpensAListWithAnItemPerOption) {
    ui.h.Tap(540, 960);
    // An ASSERT, since the list is dereferenced below.
    ASSERT_TRUE(dropdown->IsExpanded());
    Node* list = dropdown->List();
    EXPECT_EQ(list->Parent(), ui.canvasNode) << "moved to the top of the canvas";
    EXPECT_EQ(ui.canvasNode->Children().back().get(), list) << "drawn over everything";
    // Three items of 80 need 240, less than the template's 300.
    EXPECT_NEAR(RectTransform::Of(list)->Size().y, 240, 1e-3) << "shrunk to the three items";
    Node* content = list->Find("Content");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->ChildCount(), 4u) << "the hidden item template and three items";
    // Items are named by index and option text. The checkmark is active on the current value, 0,
    // and hidden on item 1.
    EXPECT_TRUE(list->Find("Content/Item 0: English/Item Checkmark")->ActiveSelf());
    EXPECT_FALSE(list->Find("Content/Item 1: 中文/Item Checkmark")->ActiveSelf());
    EXPECT_EQ(list->Find("Content/Item 1: 中文/Item Label")->GetComponent<Text>()->GetText(), "中文");
    // Item 1 is centred at y = 910 - 40 - 80 = 790. The box "Behind" spans 710 to 810 and so lies
    // under the same point; the list has to be hit before it.
    const auto hits = RaycastUi(ui.scene(), ItemAt(1));
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().node->IsChildOf(list) || hits.front().node == list);
}

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndCloses) {
    ui.h.Tap(540, 960);
    ui.h.Tap(ItemAt(1));
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(caption->GetText(), "中文");
    EXPECT_EQ(captionImage->SpriteName(), "Chinese");
    EXPECT_FALSE(dropdown->IsExpanded());
    // IsExpanded turns false at once, but the nodes of the list and the blocker are looked for
    // only after a further frame, which lets their removal finish.
    ui.h.StepFrames(1);
    EXPECT_EQ(ui.canvasNode->Find("Dropdown List"), nullptr) << "the list is gone";
    EXPECT_EQ(ui.canvasNode->Find("Blocker"), nullptr);
}

TEST_F(DropdownTest, ATapOutsideClosesWithoutAChoice) {
    ui.h.Tap(540, 960);
    // The open list covers y 670 to 910 and the drop-down 910 to 1010, so a tap at 200 misses
    // both. It closes the list but raises no change.
    ui.h.Tap(540, 200);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown->Value(), 0);
}

// With three options 9 becomes 2, and the listener receives the clamped 2 as well.
TEST_F(DropdownTest, ValuesAreClampedToTheOptions) {
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_FALSE(captionImage->Enabled()) << "an option without an image hides the caption image";
    dropdown->SetValueWithoutNotify(0);
    // Still one entry: going back to 0 without notifying changed the value but did not reach the
    // listener.
    EXPECT_EQ(changes, (std::vector<int>{2}));
    dropdown->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
}

// The same tap that opens the list in the other tests has no effect here.
TEST_F(DropdownTest, ANotInteractableDropdownStaysClosed) {
    dropdown->SetInteractable(false);
    ui.h.Tap(540, 960);
    EXPECT_FALSE(dropdown->IsExpanded());
}

// Uses its own scene, as the fixture has a template. The log capture is created first, so messages
// from building the scene would be seen too; two taps must give one message.
TEST(DropdownWithoutTemplateTest, SaysSoOnceAndStaysClosed) {
    LogCapture log;
    DropdownScene s(false);
    s.ui.h.Tap(540, 960);
    s.ui.h.Tap(540, 960);
    EXPECT_FALSE(s.dropdown->IsExpanded());
    EXPECT_EQ(log.Count("the list cannot open"), 1);
}

}  // namespace
}  // namespace qv::test
