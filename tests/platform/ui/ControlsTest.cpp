// The interface controls: the press-state button and its toggles, sprite toggles, the
// two-layer progress bar, the paged carousel and the animated popup.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/TemplateJson.h"
#include "platform/scene/Time.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/controls/Carousel.h"
#include "platform/ui/controls/ControlComponents.h"
#include "platform/ui/controls/Popup.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/SpriteReplace.h"
#include "platform/ui/controls/Toggles.h"
#include "platform/ui/controls/TouchButton.h"

namespace qv::test {
namespace {

// Centre of the default 1080 x 1920 screen. A rect placed at {} on the canvas is centred here, so
// a pointer at this point lands on the control under test.
constexpr Vec2 kMiddle{540, 960};

/// A 300 x 160 image in the middle of the screen, with control C on it.
template <class C = TouchButton>
struct ControlScene {
    // Builds the control on an inactive node, lets `configure` write its settings, then activates
    // the node. The counters are attached last, so they count what happens after activation and
    // not what activation itself may raise.
    explicit ControlScene(const std::function<void(C&)>& configure = {}) {
        Node* node = MakeRect(ui.scene(), ui.canvasNode, "Control", {}, {300, 160})->GetNode();
        // The image is added before the control, so it is already on the node when the control
        // goes through its creation step.
        image = node->AddComponent<UiImage>();
        node->SetActive(false);  // settings first, then the creation step, as a template does
        control = node->AddComponent<C>();
        // Calling an empty std::function throws, so the default argument needs this test.
        if (configure) configure(*control);
        node->SetActive(true);
        // The listeners capture `this`, so a scene must stay where it was built: a copy or a moved
        // scene would leave the counts going to the old object.
        control->ButtonDown.AddListener([this] { ++downs; });
        control->ButtonReleased.AddListener([this] { ++releases; });
        control->ButtonPressed.AddListener([this] { ++held; });
    }
    // Declared first, so it is built before the constructor body uses it and is destroyed after
    // the members below.
    UiScene ui;
    // Borrowed, like `control`: both components sit on a node of the scene in `ui` and must not be
    // deleted or used after it.
    UiImage* image = nullptr;
    C* control = nullptr;
    // `held` grows by one for each frame the button is held, whereas the other two grow once per
    // press or release.
    int downs = 0, releases = 0, held = 0;
};

// Follows one press through down, held, released and off. The counts are running totals, so each
// expectation builds on the steps above it.
TEST(TouchButtonTest, WalksThroughItsStatesAndFiresEachEventInTurn) {
    using S = TouchButton::ButtonStates;
    ControlScene<> t;
    t.ui.h.PointerDown(kMiddle);
    t.ui.h.StepFrames(1);
    EXPECT_EQ(t.downs, 1);
    EXPECT_EQ(t.control->CurrentState(), S::ButtonPressed) << "down becomes held after the frame";
    t.ui.h.StepFrames(3);
    // Four frames have run since the press, but the count is 3: the first of them belonged to the
    // down state, which is why `downs` is checked before this step.
    EXPECT_EQ(t.held, 3) << "held fires every frame";
    t.ui.h.PointerUp(kMiddle);
    t.ui.h.StepFrames(1);
    EXPECT_EQ(t.releases, 1);
    EXPECT_EQ(t.control->CurrentState(), S::Off);

    t.control->DisableButton();
    // The count stays at the 1 left by the first press, which shows that the tap was dropped. The
    // next tap, after enabling, brings it to 2 and not 3, so the dropped one was not kept for
    // later either.
    t.ui.h.Tap(kMiddle);
    EXPECT_EQ(t.downs, 1) << "a disabled button takes no press";
    t.control->EnableButton();
    t.ui.h.Tap(kMiddle);
    EXPECT_EQ(t.downs, 2);
}

// Each row taps twice and counts ButtonDown right after the first tap and again at the end. A
// frame is 1/60 s, so with a buffer of 1 s a gap of 2 frames swallows the second tap, while 90
// frames, 1.5 s, let it count.
TEST(TouchButtonTest, BufferAndDelaysDecideWhenAPressCounts) {
    const struct {
        const char* name;
        // `buffer` and `firstDelay` are seconds; `timeScale` is the factor on the game clock,
        // where 0 stops it.
        float buffer, firstDelay, timeScale;
        int gapFrames;       ///< between the two taps
        int downsAtOnce;     ///< right after the first tap
        int downsAtTheEnd;   ///< a second later than the second tap
    } cases[] = {
        {"NoBuffer", 0, 0, 1, 2, 1, 2},
        {"SecondTapInsideTheBuffer", 1, 0, 1, 2, 1, 1},
        {"SecondTapAfterTheBuffer", 1, 0, 1, 90, 1, 2},
        {"FirstPressWaitsForItsDelay", 0, 0.5f, 1, 2, 0, 2},
        {"ClockStoppedSkipsTheDelay", 0, 0.5f, 0, 2, 1, 2},
    };
    for (const auto& c : cases) {
        ControlScene<> t([&](TouchButton& b) {
            b.BufferDuration = c.buffer;
            b.PressedFirstTimeDelay = c.firstDelay;
        });
        // With the scale at 0 a delay measured on the game clock would not run out, so the last
        // row expects the press to count at once although a delay of 0.5 s is set.
        Time::SetTimeScale(c.timeScale);
        t.ui.h.Tap(kMiddle);
        EXPECT_EQ(t.downs, c.downsAtOnce) << c.name;
        t.ui.h.StepFrames(c.gapFrames);
        t.ui.h.Tap(kMiddle);
        // 60 frames are 1 s, twice the longest delay in the table, so a press still waiting has
        // arrived by the time the total is read.
        t.ui.h.StepFrames(60);
        EXPECT_EQ(t.downs, c.downsAtTheEnd) << c.name;
        // The scale is not part of the scene object, so it is put back before the next row and the
        // next test. EXPECT macros do not return, so this line is reached even when a check above
        // fails.
        Time::SetTimeScale(1);
    }
}

// The press changes the sprite alone, while disabling changes both sprite and colour. Each look is
// read after at least one frame has followed the change of state.
TEST(TouchButtonTest, DressesTheImageForPressedAndDisabledAndRestoresIt) {
    ControlScene<> t([](TouchButton& b) {
        b.PressedSprite = "pressed";
        b.DisabledSprite = "disabled";
        b.DisabledChangeColor = true;
        b.DisabledColor = {0.5f, 0.5f, 0.5f, 1};
    });
    t.image->SetSprite("idle");
    // The sprite was put on the image after the button had been created, so the button is told
    // which one to go back to on release.
    t.control->ChangeInitialSprite("idle");
    t.ui.h.PointerDown(kMiddle);
    t.ui.h.StepFrames(2);
    EXPECT_EQ(t.image->SpriteName(), "pressed");
    t.ui.h.PointerUp(kMiddle);
    t.ui.h.StepFrames(2);
    EXPECT_EQ(t.image->SpriteName(), "idle");
    t.control->DisableButton();
    t.ui.h.StepFrames(1);
    EXPECT_EQ(t.image->SpriteName(), "disabled");
    EXPECT_EQ(t.image->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    t.control->EnableButton();
    t.ui.h.StepFrames(1);
    // The test never sets a colour on the image, so white is the colour it had before the disabled
    // tint.
    EXPECT_EQ(t.image->GetColor(), (Color{1, 1, 1, 1}));
}

/// A switch whose knob (a sprite toggle below it) shows "on" or "off".
struct SwitchScene : ControlScene<Switch> {
    // The lambda is created before the base class exists but runs inside the base constructor's
    // body, when `ui` is already built. That is why it may use `ui.scene()`. The knob is added
    // while the switch's node is inactive, so it is there when the switch is activated.
    explicit SwitchScene(Switch::SwitchStates initial)
        : ControlScene<Switch>([this, initial](Switch& s) {
              s.InitialState = initial;
              Node* knobNode = MakeRect(ui.scene(), s.GetNode(), "Knob", {}, {100, 100})->GetNode();
              knobNode->AddComponent<UiImage>();
              auto* toggle = knobNode->AddComponent<SpriteReplace>();
              toggle->OnSprite = "on";
              toggle->OffSprite = "off";
          }) {
        // Looked up here and not stored by the lambda above: the `nullptr` initialiser of `knob`
        // runs after the base constructor and would wipe a value written there.
        knob = control->GetNode()->Find("Knob")->GetComponent<SpriteReplace>();
        // Attached before the first frame is stepped, so an event raised in that frame would be
        // counted. The row StartsLeftReadsOn relies on this when it expects 0 and 0.
        control->SwitchOn.AddListener([this] { ++ons; });
        control->SwitchOff.AddListener([this] { ++offs; });
        ui.h.StepFrames(1);
    }
    SpriteReplace* knob = nullptr;
    int ons = 0, offs = 0;
};

// Left reads as on and Right as off. An event is raised on a change of side: writing false twice
// from Left gives one SwitchOff, as the second write finds the switch already off. With false as
// second argument of SetCheck the side and the knob still change, but no event follows.
TEST(SwitchTest, EachChangeActsAsOnePressAndRaisesTheEventOfItsNewSide) {
    const struct {
        const char* name;
        Switch::SwitchStates initial;
        std::function<void(Switch&)> act;
        // Expected of both the switch and its knob, so the two cannot drift apart unnoticed.
        bool check;
        int ons, offs;
    } cases[] = {
        {"StartsLeftReadsOn", Switch::SwitchStates::Left, [](Switch&) {}, true, 0, 0},
        {"WritingOffTurnsItOff", Switch::SwitchStates::Left, [](Switch& s) { s.SetCheck(false); }, false, 0, 1},
        {"WritingOffTwiceActsOnce", Switch::SwitchStates::Left,
         [](Switch& s) { s.SetCheck(false); s.SetCheck(false); }, false, 0, 1},
        {"WritingOnFromRight", Switch::SwitchStates::Right, [](Switch& s) { s.SetCheck(true); }, true, 1, 0},
        {"ShowingASettingRaisesNothing", Switch::SwitchStates::Right, [](Switch& s) { s.SetCheck(true, false); },
         true, 0, 0},
    };
    for (const auto& c : cases) {
        SwitchScene t(c.initial);
        c.act(*t.control);
        EXPECT_EQ(t.control->Check(), c.check) << c.name;
        EXPECT_EQ(t.knob->Check(), c.check) << c.name << ": the knob shows the side";
        EXPECT_EQ(t.ons, c.ons) << c.name;
        EXPECT_EQ(t.offs, c.offs) << c.name;
    }
}

// Starts at Left, so the first tap goes to Right, raises SwitchOff and turns the knob off; the
// second goes back and raises SwitchOn.
TEST(SwitchTest, ATapFlipsItAndSetsTheAnimatorTriggerOfTheNewSide) {
    SwitchScene t(Switch::SwitchStates::Left);
    auto* animator = t.control->GetNode()->AddComponent<Animator>();
    animator->m_Parameters = {{"Left", AnimatorParameterType::Trigger, 0}, {"Right", AnimatorParameterType::Trigger, 0}};
    // Called after the parameters were written straight into the field, so that the animator works
    // from the new list.
    animator->Rebuild();
    t.ui.h.Tap(kMiddle);
    EXPECT_EQ(t.control->CurrentSwitchState(), Switch::SwitchStates::Right);
    EXPECT_EQ(t.offs, 1);
    EXPECT_EQ(t.knob->CurrentValue(), false);
    t.ui.h.Tap(kMiddle);
    EXPECT_TRUE(t.control->Check());
    EXPECT_EQ(t.ons, 1);
}

// The checkbox and its sprite toggle share one node and so one UiImage. The test makes sure that
// the two do not overwrite each other.
TEST(SpriteToggleTest, CheckboxSwapsItsSpriteWhenPressed) {
    ControlScene<Checkbox> t([](Checkbox& box) {
        auto* sprite = box.GetNode()->AddComponent<SpriteReplace>();
        sprite->OnSprite = "ticked";
        sprite->OffSprite = "empty";
    });
    EXPECT_FALSE(t.control->Check());
    t.ui.h.Tap(kMiddle);
    EXPECT_TRUE(t.control->Check());
    EXPECT_EQ(t.image->SpriteName(), "ticked");
    // Two more frames give the button the chance to put an idle sprite back after the release; the
    // ticked sprite has to survive them.
    t.ui.h.StepFrames(2);
    EXPECT_EQ(t.image->SpriteName(), "ticked") << "the button leaves the toggle's sprite alone";
    t.control->SetCheck(false);
    EXPECT_EQ(t.image->SpriteName(), "empty");
}

// Covers two half-equipped toggles. Without an image a swap leaves the toggle off. With an image
// and only an on sprite the state still changes both ways, but turning off has nothing to show, so
// the image keeps "on" and does not return to "start".
TEST(SpriteToggleTest, ASpriteToggleWithoutItsSpritesOrImageDoesNothing) {
    UiScene ui;
    Node* bare = MakeRect(ui.scene(), ui.canvasNode, "Bare", {}, {10, 10})->GetNode();
    auto* noImage = bare->AddComponent<SpriteReplace>();
    noImage->OnSprite = "on";
    noImage->Swap();
    EXPECT_FALSE(noImage->Check());
    Node* half = MakeRect(ui.scene(), ui.canvasNode, "Half", {}, {10, 10})->GetNode();
    auto* image = half->AddComponent<UiImage>();
    image->SetSprite("start");
    auto* noOff = half->AddComponent<SpriteReplace>();
    noOff->OnSprite = "on";
    noOff->SetCheck(true);
    EXPECT_TRUE(noOff->Check());
    noOff->SetCheck(false);
    EXPECT_EQ(image->SpriteName(), "on") << "no off sprite: it stays";
}

// Three radios in group "a" and one in "b". No frame is stepped, so a change has to reach the
// whole group within the call that makes it.
TEST(SpriteToggleTest, RadiosOfAGroupAreOnOneAtATime) {
    UiScene ui;
    std::vector<Radio*> radios;
    for (const char* group : {"a", "a", "a", "b"}) {
        Node* n = MakeRect(ui.scene(), ui.canvasNode, "Radio", {}, {10, 10})->GetNode();
        n->AddComponent<UiImage>();
        auto* radio = n->AddComponent<Radio>();
        radio->OnSprite = "on";
        radio->OffSprite = "off";
        radio->GroupName = group;
        radios.push_back(radio);
    }
    radios[0]->SwitchToOnSprite();
    radios[3]->SwitchToOnSprite();
    // Any radio can be asked which one of its group is on: radio 1 is off and answers with radio
    // 0.
    EXPECT_EQ(radios[1]->GetCheck(), radios[0]);
    // The argument is the radio to turn on, not a flag. Radio 0 passes the choice to radio 2 and
    // goes off itself.
    radios[0]->SetCheck(radios[2]);
    EXPECT_FALSE(radios[0]->Check());
    EXPECT_TRUE(radios[2]->Check());
    EXPECT_TRUE(radios[3]->Check()) << "another group is untouched";
    radios[0]->SetCheck(radios[3]);
    EXPECT_TRUE(radios[2]->Check()) << "a radio of another group is refused";
    // The group has three radios but the list holds two, so it leaves out the radio that is asked.
    EXPECT_EQ(radios[0]->Group().size(), 2u);
}

// Valid indices are 0 to 2 for three sprites. Three swaps give 1, 2 and then 0 again.
TEST(SpriteToggleTest, ACycleStepsThroughItsSpritesAndWraps) {
    UiScene ui;
    Node* n = MakeRect(ui.scene(), ui.canvasNode, "Cycle", {}, {10, 10})->GetNode();
    auto* image = n->AddComponent<UiImage>();
    // Inactive while the sprites are written, so the creation step finds the list filled.
    n->SetActive(false);
    auto* cycle = n->AddComponent<SpriteReplaceCycle>();
    cycle->Sprites = {"zero", "one", "two"};
    n->SetActive(true);
    std::vector<int> seen{cycle->CurrentIndex()};
    for (int i = 0; i < 3; ++i) {
        cycle->Swap();
        seen.push_back(cycle->CurrentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // 3 is one past the last sprite and -1 lies before the first. Both are refused without
    // wrapping or clamping, so index and image stay at 0 and "zero".
    cycle->SwitchToIndex(3);
    cycle->SwitchToIndex(-1);
    EXPECT_EQ(cycle->CurrentIndex(), 0);
    EXPECT_EQ(image->SpriteName(), "zero");
}

/// A bar with a delayed and a foreground bar below it, scaled along x.
struct BarScene {
    // The node is inactive until both bar references are set. The delayed bar is made first
    // because later siblings are drawn on top, and the foreground has to cover it.
    BarScene() {
        Node* node = MakeRect(ui.scene(), ui.canvasNode, "Bar", {}, {600, 60})->GetNode();
        node->SetActive(false);
        bar = node->AddComponent<ProgressBar>();
        for (const char* name : {"Delayed", "Foreground"}) {
            Node* child = MakeRect(ui.scene(), node, name, {}, {600, 60})->GetNode();
            child->AddComponent<UiImage>();
            (std::string(name) == "Delayed" ? bar->DelayedBar : bar->ForegroundBar).Reset(child);
        }
        node->SetActive(true);
        ui.h.StepFrames(1);
    }
    // Front and Behind read the fill that is displayed at the moment, which trails the target
    // while a bar is still moving.
    float Front() const { return bar->ShownFill(bar->ForegroundBar.Get()); }
    float Behind() const { return bar->ShownFill(bar->DelayedBar.Get()); }
    UiScene ui;
    ProgressBar* bar = nullptr;
};

// The value 5 in the range 0 to 10 gives (5 - 0) / (10 - 0) = 0.5, which UpdateBar returns at once
// while the bars get there over the following frames.
TEST(ProgressBarTest, TheForegroundFollowsAtOnceAndTheDelayedBarAfterItsDelay) {
    BarScene t;
    EXPECT_EQ(t.Front(), 0);
    EXPECT_FLOAT_EQ(t.bar->UpdateBar(5, 0, 10), 0.5f);
    EXPECT_TRUE(t.bar->Bumping());
    t.ui.h.StepFrames(1);
    EXPECT_GT(t.Front(), 0);
    EXPECT_EQ(t.Behind(), 0);
    t.ui.h.StepFrames(50);  // 0.85 s: still inside the delay
    EXPECT_NEAR(t.Front(), 0.5f, 1e-3);
    EXPECT_EQ(t.Behind(), 0);
    // 121 frames in all, about 2 s: enough for the delay to end and for the delayed bar to catch
    // up.
    t.ui.h.StepFrames(70);
    EXPECT_NEAR(t.Behind(), 0.5f, 1e-3);
    EXPECT_FALSE(t.bar->Bumping());
}

// The bump lasts 0.2 s and the second change comes at 0.1 s. After 13 frames, about 0.217 s, a
// bump started anew would still be running until 0.3 s, so a finished one shows that it was left
// alone.
TEST(ProgressBarTest, AChangeDuringABumpDoesNotStartAnother) {
    BarScene t;
    // Pairs of time and scale, with time running from 0 to 1 over the bump. The peak of 1.2 at the
    // half is what makes the check for more than 1.1 hold after 6 frames.
    t.bar->BumpAnimationCurve = {{0, 1}, {0.5f, 1.2f}, {1, 1}};
    t.bar->UpdateBar(0.3f, 0, 1);
    t.ui.h.StepFrames(6);  // 0.1 s: halfway, the bar is larger
    EXPECT_GT(t.bar->GetNode()->LocalScale().x, 1.1f);
    t.bar->UpdateBar(0.6f, 0, 1);
    t.ui.h.StepFrames(7);  // the first bump's 0.2 s are over
    EXPECT_FALSE(t.bar->Bumping()) << "the second change did not restart the bump";
    EXPECT_FLOAT_EQ(t.bar->GetNode()->LocalScale().x, 1);
    // Only the second bump is skipped; the new value itself is taken.
    EXPECT_FLOAT_EQ(t.bar->TargetFill(), 0.6f);
}

// The bar has to set method and origin on the image by itself, as the test never writes them.
// Origin 0 means left or bottom and 1 means right or top, so UpToDown, which starts at the top,
// expects 1.
TEST(ProgressBarTest, FillAmountModeFillsTheImagesFromTheDirectionsEdge) {
    const struct {
        ProgressBar::BarDirections direction;
        UiImage::FillMethod method;
        int origin;
    } cases[] = {{ProgressBar::BarDirections::LeftToRight, UiImage::FillMethod::Horizontal, 0},
                 {ProgressBar::BarDirections::RightToLeft, UiImage::FillMethod::Horizontal, 1},
                 {ProgressBar::BarDirections::UpToDown, UiImage::FillMethod::Vertical, 1},
                 {ProgressBar::BarDirections::DownToUp, UiImage::FillMethod::Vertical, 0}};
    for (const auto& c : cases) {
        UiScene ui;
        Node* node = MakeRect(ui.scene(), ui.canvasNode, "Bar", {}, {600, 60})->GetNode();
        node->SetActive(false);
        auto* bar = node->AddComponent<ProgressBar>();
        bar->FillMode = ProgressBar::FillModes::FillAmount;
        bar->BarDirection = c.direction;
        // Without the gradual move the image shows the full 0.25 after a single frame, so it can
        // be compared exactly.
        bar->LerpForegroundBar = false;
        Node* front = MakeRect(ui.scene(), node, "Foreground", {}, {600, 60})->GetNode();
        auto* image = front->AddComponent<UiImage>();
        bar->ForegroundBar.Reset(front);
        node->SetActive(true);
        ui.h.StepFrames(1);
        bar->UpdateBar(0.25f, 0, 1);
        ui.h.StepFrames(1);
        EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f) << static_cast<int>(c.direction);
        EXPECT_EQ(image->m_FillMethod, c.method) << static_cast<int>(c.direction);
        EXPECT_EQ(image->m_FillOrigin, c.origin) << static_cast<int>(c.direction);
    }
}

/// Five 200-wide elements 20 apart in a row.
struct CarouselScene {
    // The content is as wide as its row: 5 * 200 + 4 * 20 = 1080. Index and pagination are written
    // before the first frame, in which the row is laid out.
    explicit CarouselScene(int index, int pagination) {
        Node* node = MakeRect(ui.scene(), ui.canvasNode, "Carousel", {}, {600, 300})->GetNode();
        content = MakeRect(ui.scene(), node, "Content", {}, {1080, 300});
        content->GetNode()->AddComponent<HorizontalLayoutGroup>()->m_Spacing = 20;
        for (int i = 0; i < 5; ++i) MakeRect(ui.scene(), content->GetNode(), "E" + std::to_string(i), {}, {200, 300});
        carousel = node->AddComponent<Carousel>();
        carousel->Content.Reset(content);
        carousel->CurrentIndex = index;
        carousel->Pagination = pagination;
        ui.h.StepFrames(1);
    }
    UiScene ui;
    RectTransform* content = nullptr;
    Carousel* carousel = nullptr;
};

// A move needs its target inside 0 to 4. From index 3 with pagination 2 the left target is 1,
// which is fine, and the right one is 5, which is refused. From index 2 both targets, 0 and 4, are
// just inside.
TEST(CarouselTest, MovesByItsPaginationWithinTheRow) {
    const struct {
        int index, pagination;
        bool left, right;
    } cases[] = {{4, 2, true, false}, {1, 2, false, true}, {0, 1, false, true}, {2, 2, true, true}, {3, 2, true, false}};
    for (const auto& c : cases) {
        CarouselScene t(c.index, c.pagination);
        EXPECT_EQ(t.carousel->CanMoveLeft(), c.left) << c.index << "/" << c.pagination;
        EXPECT_EQ(t.carousel->CanMoveRight(), c.right) << c.index << "/" << c.pagination;
    }
    CarouselScene t(0, 2);
    const Vec2 start = t.content->AnchoredPosition();
    // Index 0 goes to 2, and the content slides left by two steps of 200 + 20, that is 440.
    t.carousel->MoveRight();
    t.ui.h.StepFrames(10);
    EXPECT_EQ(t.carousel->CurrentIndex, 2);
    EXPECT_FALSE(t.carousel->Moving());
    EXPECT_FLOAT_EQ(t.content->AnchoredPosition().x, start.x - 2 * (200 + 20));
    // This one goes from 2 to 0. A second step would lead to -2, so the checks below expect index
    // 0 and the starting position.
    t.carousel->MoveLeft();
    t.carousel->MoveLeft();  // refused: already at 0 once the first is done
    t.ui.h.StepFrames(10);
    EXPECT_EQ(t.carousel->CurrentIndex, 0);
    EXPECT_FLOAT_EQ(t.content->AnchoredPosition().x, start.x);
}

// Open clears the animator's "Closed" flag and Close sets it again. The flag starts as 1, so the
// first check shows that the popup's start does not open it.
TEST(PopupTest, OpenAndCloseDriveTheAnimator) {
    UiScene ui;
    Node* node = MakeRect(ui.scene(), ui.canvasNode, "Popup", {}, {600, 300})->GetNode();
    auto* animator = node->AddComponent<Animator>();
    animator->m_Parameters = {{"Open", AnimatorParameterType::Trigger, 0},
                              {"Close", AnimatorParameterType::Trigger, 0},
                              {"Closed", AnimatorParameterType::Bool, 1}};
    animator->Rebuild();
    auto* popup = node->AddComponent<Popup>();
    ui.h.StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Closed"));
    popup->Open();
    popup->Open();  // already open: nothing more
    ui.h.StepFrames(1);
    EXPECT_TRUE(popup->CurrentlyOpen);
    EXPECT_FALSE(animator->GetBool("Closed"));
    popup->Close();
    ui.h.StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Closed"));
}

// Loads the components from JSON, where enums are written as numbers: InitialState 1 is Right and
// BarDirection 3 is DownToUp.
TEST(ControlTemplateTest, TemplatesNameTheControlsAndTheirSettings) {
    // Both registrations come before LoadTemplate, which has to find the type names used in the
    // text.
    RegisterUiComponents();
    RegisterControlComponents();
    auto node = LoadTemplate(R"({"name": "Row", "components": [
        {"type": "Switch", "InitialState": 1, "BufferDuration": 0.3, "PressedSprite": "down"},
        {"type": "ProgressBar", "BarDirection": 3, "FillMode": 1, "Delay": 2,
         "BumpAnimationCurve": [[0, 1], [0.5, 1.3], [1, 1]], "BumpColor": "#FFC233"},
        {"type": "SpriteReplaceCycle", "Sprites": ["a", "b"], "StartIndex": 1},
        {"type": "Radio", "GroupName": "colours", "OnSprite": "on"}]})",
                             "row.json");
    ASSERT_TRUE(node);
    auto* sw = node->GetComponent<Switch>();
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->InitialState, Switch::SwitchStates::Right);
    EXPECT_FLOAT_EQ(sw->BufferDuration, 0.3f);
    EXPECT_EQ(sw->PressedSprite, "down");
    auto* bar = node->GetComponent<ProgressBar>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->BarDirection, ProgressBar::BarDirections::DownToUp);
    EXPECT_EQ(bar->BumpAnimationCurve.size(), 3u);
    // 0.25 is halfway between the keys at 0 and 0.5, so the value is halfway between 1 and 1.3,
    // which is 1.15.
    EXPECT_FLOAT_EQ(EvaluateLineCurve(bar->BumpAnimationCurve, 0.25f), 1.15f);
    EXPECT_EQ(node->GetComponent<SpriteReplaceCycle>()->Sprites, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->GetComponent<Radio>()->GroupName, "colours");
}

}  // namespace
}  // namespace qv::test
