// Buttons: clicks only when interactable, tints for pressed and disabled, the press scale.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

namespace qv::test {
namespace {

/// A 300 x 160 image button in the middle of the screen, counting its clicks.
struct ButtonScene {
    // The image goes on the node before the button that tints it. The listener captures this, so a
    // ButtonScene must stay where it was built and not be copied or moved.
    ButtonScene() {
        image = MakeRect(ui.scene(), ui.canvasNode, "Button", {}, {300, 160})->GetNode()->AddComponent<UiImage>();
        button = image->GetNode()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Declared first, so it is built before the constructor body uses it and destroyed after the
    // other members.
    UiScene ui;
    UiImage* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// Inheriting the scene gives each test its own fresh button and lets it use the members directly.
class ButtonTest : public ::testing::Test, public ButtonScene {};

TEST_F(ButtonTest, ClicksOnlyWhenInteractable) {
    const struct {
        const char* name;
        std::function<void(ButtonScene&)> set;
        int clicks;
    } cases[] = {
        {"Interactable", [](ButtonScene&) {}, 1},
        {"NotInteractable", [](ButtonScene& t) { t.button->SetInteractable(false); }, 0},
        {"GroupNotInteractable", [](ButtonScene& t) { t.ui.canvasNode->AddComponent<CanvasGroup>()->m_Interactable = false; }, 0},
        {"ComponentDisabled", [](ButtonScene& t) { t.button->SetEnabled(false); }, 0},
    };
    for (const auto& c : cases) {
        // A new scene for each case, because the changes made by set would otherwise carry over
        // into the next one.
        ButtonScene fresh;
        c.set(fresh);
        fresh.ui.h.Tap(540, 960);
        EXPECT_EQ(fresh.clicks, c.clicks) << c.name;
    }
}

TEST_F(ButtonTest, TintsFollowTheState) {
    ui.h.StepFrames(1);
    EXPECT_EQ(image->Tint(), button->m_NormalColor);
    ui.h.PointerDown({540, 960});
    ui.h.StepFrames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(image->Tint(), button->m_PressedColor);
    ui.h.PointerMove({100, 100});  // slides off: no longer shown pressed
    ui.h.StepFrames(1);
    // Says only that the pressed tint is gone, leaving open which other tint is shown.
    EXPECT_NE(image->Tint(), button->m_PressedColor);
    ui.h.PointerUp({100, 100});
    ui.h.StepFrames(1);
    button->SetInteractable(false);
    ui.h.StepFrames(1);
    EXPECT_EQ(image->Tint(), button->m_DisabledColor);
    // The disabled colour's alpha must also reach the colour the image is drawn with.
    EXPECT_EQ(image->DrawColor().a, button->m_DisabledColor.a);
}

TEST_F(ButtonTest, ShrinksWhilePressedAndSpringsBack) {
    ui.h.PointerDown({540, 960});
    // A third of a second, long enough for the scale to settle at 0.95.
    ui.h.StepFrames(20);
    EXPECT_NEAR(image->GetNode()->LocalScale().x, 0.95f, 1e-3);
    float lowest = 1;
    ui.h.PointerUp({540, 960});
    float highest = 0;
    // The scale is sampled after each of the 30 frames, since the overshoot is brief and the final
    // value alone would not show it.
    for (int i = 0; i < 30; ++i) {
        ui.h.StepFrames(1);
        lowest = std::min(lowest, image->GetNode()->LocalScale().x);
        highest = std::max(highest, image->GetNode()->LocalScale().x);
    }
    EXPECT_FLOAT_EQ(image->GetNode()->LocalScale().x, 1.0f) << "back at rest";
    EXPECT_GT(highest, 1.0f) << "a slight overshoot on the way back";
    EXPECT_LT(highest, 1.02f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, KeepsAScaleSetWhileAtRest) {
    image->GetNode()->SetLocalScale({2, 2, 1});
    ui.h.PointerDown({540, 960});
    ui.h.StepFrames(20);
    // The press multiplies the scale found at rest: 2 x 0.95 = 1.9. On release the button returns
    // to 2, not to 1.
    EXPECT_NEAR(image->GetNode()->LocalScale().x, 1.9f, 1e-3);
    ui.h.PointerUp({540, 960});
    ui.h.StepFrames(40);
    EXPECT_FLOAT_EQ(image->GetNode()->LocalScale().x, 2.0f);
}

TEST_F(ButtonTest, EveryClickIsAnnouncedFirst) {
    std::vector<std::string> order;
    // This event is shared by all buttons, and the listener refers to a local list. It must be
    // removed before the test ends, or later clicks would write to a list that is gone.
    const auto id = Button::AnyClicked().AddListener([&](Button& b) { order.push_back("any:" + b.GetNode()->Name()); });
    button->onClick.AddListener([&] { order.push_back("own"); });
    ui.h.Tap(540, 960);
    button->SetInteractable(false);
    // A tap on a button that is not interactable must not be announced either, so the order list
    // does not grow.
    ui.h.Tap(540, 960);
    Button::AnyClicked().RemoveListener(id);
    EXPECT_EQ(order, (std::vector<std::string>{"any:Button", "own"}));
}

TEST_F(ButtonTest, ReturnClicksTheSelectedButton) {
    // The key press has no position, so the selection alone decides which button gets the click.
    ui.events().SetSelected(button->GetNode());
    ui.h.PressKey(Key::Return);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qv::test
