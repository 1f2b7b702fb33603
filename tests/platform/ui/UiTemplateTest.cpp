// Screen templates in JSON hold interface components with their settings and references.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/scene/TemplateJson.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qv::test {
namespace {

// One panel that the first two tests load, covering the forms a setting can take: numbers, arrays,
// a hex colour, enums as numbers, and options given either as an object or as a plain string.
// References are paths from the panel's root, even on a nested node, with an optional ":Component"
// after the path, as in "Dropdown/Label:Text".
const char* kPanel = R"({
  "name": "UISetting",
  "components": [{"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}],
  "children": [
    {"name": "btn_sure", "components": [
      {"type": "RectTransform", "m_AnchorMin": [0.5, 0], "m_AnchorMax": [0.5, 0], "m_AnchoredPosition": [0, 200],
       "m_SizeDelta": [640, 240]},
      {"type": "Image", "m_Sprite": "btn_orange", "m_Color": "#FF9F1C"},
      {"type": "Button", "m_TargetGraphic": "btn_sure:UiImage", "m_PressScale": 0.9}]},
    {"name": "Music", "components": [
      {"type": "RectTransform", "m_SizeDelta": [600, 40]},
      {"type": "Slider", "m_FillRect": "Music/Fill", "m_MinValue": 0, "m_MaxValue": 1, "m_Value": 0.25}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Dropdown", "components": [
      {"type": "RectTransform"},
      {"type": "Dropdown", "m_CaptionText": "Dropdown/Label:Text",
       "m_Options": [{"text": "English", "image": "English"}, "中文"]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "m_FontSize": 56,
                                                    "m_Alignment": 4}]}]},
    {"name": "Grid", "components": [{"type": "RectTransform"},
      {"type": "GridLayoutGroup", "m_CellSize": [1000, 500], "m_Padding": [1, 2, 3, 4], "m_Constraint": 1,
       "m_ConstraintCount": 1}]}
  ]
})";

TEST(UiTemplateTest, ReadsInterfaceComponentsAndInstantiatesThem) {
    // Besides giving a canvas, this registers the interface components, which has to happen before
    // the template is loaded. The tests without a scene call RegisterUiComponents themselves.
    UiScene ui;
    auto panel = LoadTemplate(kPanel, "UISetting.json");
    ASSERT_TRUE(panel);
    // The panel stretches over its parent, so placing it under the 1080 x 1920 canvas fixes the
    // numbers checked below: the button's left edge is 540 - 640 / 2 = 220 and its lower edge 200
    // - 240 / 2 = 80.
    Node* copy = ui.scene().Instantiate(*panel, ui.canvasNode);
    auto* button = copy->Find("btn_sure")->GetComponent<Button>();
    ASSERT_TRUE(button);
    // The reference has to lead to the copy's own image. One still aimed at the loaded template
    // would be a different pointer and fail here.
    EXPECT_EQ(button->TargetGraphic(), copy->Find("btn_sure")->GetComponent<UiImage>());
    EXPECT_FLOAT_EQ(button->m_PressScale, 0.9f);
    EXPECT_EQ(copy->Find("btn_sure")->GetComponent<UiImage>()->GetColor(), Color::FromBytes(0xFF, 0x9F, 0x1C));
    auto* slider = copy->Find("Music")->GetComponent<Slider>();
    EXPECT_EQ(slider->m_FillRect.Get(), RectTransform::Of(copy->Find("Music/Fill")));
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    auto* dropdown = copy->Find("Dropdown")->GetComponent<Dropdown>();
    // Stops the test on a wrong count, because the next line reads the option at index 1.
    ASSERT_EQ(dropdown->Options().size(), 2u);
    // This option was written as a bare string, which stands for its text.
    EXPECT_EQ(dropdown->Options()[1].m_Text, "中文");
    EXPECT_EQ(copy->Find("Dropdown/Label")->GetComponent<Text>()->Alignment(), TextAnchor::MiddleCenter);
    auto* grid = copy->Find("Grid")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->m_Padding, (RectOffset{1, 2, 3, 4}));
    // The template stores enums as numbers: 1 here, and 4 for the centred alignment above.
    EXPECT_EQ(grid->m_Constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    // Anchored placement is read from the template: 200 above the bottom centre.
    EXPECT_EQ(RectTransform::Of(copy->Find("btn_sure"))->ScreenRect(), (Rect{220, 80, 640, 240}));
    // The label has no text in the template. The dropdown fills it with its selected option,
    // "English", and a frame has to run before that is checked.
    ui.h.StepFrames(1);
    EXPECT_EQ(copy->Find("Dropdown/Label")->GetComponent<Text>()->GetText(), "English");
}

TEST(UiTemplateTest, WritesBackWhatItRead) {
    RegisterUiComponents();
    auto panel = LoadTemplate(kPanel, "UISetting.json");
    ASSERT_TRUE(panel);
    const auto json = TemplateToJson(*panel);
    auto again = LoadTemplate(json.dump(), "again.json");
    ASSERT_TRUE(again);
    // Compares two written forms rather than the result with kPanel, whose spelling may differ
    // from the writer's. Whatever the first writing holds must survive another reading and
    // writing.
    EXPECT_EQ(TemplateToJson(*again), json);
}

TEST(UiTemplateTest, BadSettingsAreLoggedAndSkipped) {
    RegisterUiComponents();
    // Has to exist before the template is loaded, as the messages are logged during loading.
    LogCapture log;
    // Two mistakes of different kinds: a padding with two numbers where four are needed, and an
    // option whose text is a number.
    auto node = LoadTemplate(R"({"name": "G", "components": [
        {"type": "GridLayoutGroup", "m_Padding": [1, 2], "m_CellSize": [10, 10]},
        {"type": "Dropdown", "m_Options": [{"text": 5}]}]})",
                             "bad.json");
    ASSERT_TRUE(node);
    // The cell size comes after the bad padding in the same component, so one bad setting must not
    // stop the ones that follow it.
    EXPECT_EQ(node->GetComponent<GridLayoutGroup>()->m_CellSize, (Vec2{10, 10}));
    // The bad padding is dropped whole: the default stays, with no half-filled 1 and 2.
    EXPECT_EQ(node->GetComponent<GridLayoutGroup>()->m_Padding, (RectOffset{}));
    // At least one message naming the setting; how many there are is left open.
    EXPECT_GE(log.Count("m_Padding"), 1);
    EXPECT_GE(log.Count("m_Options"), 1);
}

}  // namespace
}  // namespace qv::test
