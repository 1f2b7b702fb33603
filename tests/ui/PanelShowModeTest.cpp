// The panel manager's show modes: plain screens, the stack of ReverseChange pop-ups and the
// HideOther screens that hide everything and bring it back; where a made panel is placed.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"

namespace qv::test {
namespace {

using Strings = std::vector<std::string>;

// Opens and closes panels of different classes on one scene and compares the resulting visibility,
// the list of shown panels, the stack and the order of the calls the panels received. The class
// named in the request decides the behaviour: TestNormal and TestFixed are simply shown, TestStack
// is pushed on a stack and freezes the panel below, and TestHideOther hides the rest until it is
// closed. PanelCalls gathers entries such as "Display:Home" across panels, so its order is part of
// what is checked. Templates are served in SetUp before the manager is added.
class PanelShowModeTest : public PanelTestBase {
protected:
    void SetUp() override {
        PanelTestBase::SetUp();
        s = std::make_unique<PanelScene>();
        for (const char* name : {"Home", "Level", "Fixed", "Result", "Info", "Game"}) s->Serve(name);
        s->AddManager();
    }
    // The scene goes first, so the panels and their manager are gone before the base cleans up.
    void TearDown() override {
        s.reset();
        PanelTestBase::TearDown();
    }
    // A pointer, so that the scene can be built after the base's SetUp and destroyed before its
    // TearDown.
    std::unique_ptr<PanelScene> s;
};

TEST_F(PanelShowModeTest, MadePanelIsNamedAsItsTemplateCarriesItsClassAndFillsItsLayer) {
    const struct {
        const char* asset;
        const char* type;
        const char* layer;
    } cases[] = {{"Home", "TestNormal", "Normal"}, {"Fixed", "TestFixed", "Fixed"}, {"Result", "TestStack", "Popup"}};
    // The cases share one scene, so the recorded loads add up to three entries by the end.
    for (const auto& c : cases) {
        s->Open(c.asset, c.type);
        Node* node = s->PanelNode(c.asset);
        ASSERT_NE(node, nullptr) << c.asset;
        EXPECT_EQ(node->Name(), c.asset);
        EXPECT_EQ(node->Parent(), s->Layer(c.layer)) << c.asset;
        EXPECT_EQ(ComponentRegistry::Instance().NameOf(*s->manager->CachedPanel(c.asset)), c.type);
        const RectTransform* rt = RectTransform::Of(node);
        ASSERT_NE(rt, nullptr);
        // Anchors from (0, 0) to (1, 1) with no size delta stretch the panel over its layer: in a
        // layer 1080 wide, (1 - 0) * 1080 + 0 = 1080.
        EXPECT_EQ(rt->AnchorMin(), Vec2(0, 0));
        EXPECT_EQ(rt->AnchorMax(), Vec2(1, 1));
        EXPECT_EQ(rt->SizeDelta(), Vec2(0, 0));
        EXPECT_EQ(rt->AnchoredPosition(), Vec2(0, 0));
        EXPECT_EQ(node->LocalScale(), Vec3(1, 1, 1));
        EXPECT_TRUE(node->ActiveSelf());
    }
    // Templates are asked for the built-in way, whatever the message said.
    EXPECT_EQ(s->loads, (Strings{"Panel/Home#1", "Panel/Fixed#1", "Panel/Result#1"}));
}

TEST_F(PanelShowModeTest, APlainPanelIsMadeOnceShownOnceAndHiddenByItsClose) {
    s->Open("Home", "TestNormal");
    Node* home = s->PanelNode("Home");
    s->Open("Home", "TestNormal");
    EXPECT_EQ(s->PanelNode("Home"), home);
    EXPECT_EQ(s->Layer("Normal")->ChildCount(), 1u);
    EXPECT_EQ(s->loads.size(), 1u);
    // The second open of a visible panel neither loads nor displays it again; there is a single
    // Display entry for two requests.
    EXPECT_EQ(PanelCalls(), (Strings{"Display:Home"}));
    EXPECT_EQ(s->manager->ShownPanelNames(), (Strings{"Home"}));

    s->Close("Home");
    EXPECT_FALSE(s->Visible("Home"));
    EXPECT_TRUE(s->manager->ShownPanelNames().empty());
    s->Close("Home");  // closing again changes nothing
    EXPECT_EQ(PanelCalls(), (Strings{"Display:Home", "Hiding:Home"}));

    s->Open("Home", "TestNormal");  // the kept panel comes back
    // The same node as before: closing hides a panel but keeps it, so pointers to it stay usable.
    EXPECT_EQ(s->PanelNode("Home"), home);
    EXPECT_TRUE(s->Visible("Home"));
}

TEST_F(PanelShowModeTest, StackedPanelsFreezeTheOneBelowAndCloseFromTheTop) {
    s->Open("Result", "TestStack");
    s->Open("Info", "TestStack");
    EXPECT_TRUE(s->Visible("Result"));  // frozen, still visible under Info
    EXPECT_TRUE(s->Visible("Info"));
    // Names are listed from the bottom of the stack to the top.
    EXPECT_EQ(s->StackNames(), (Strings{"Result", "Info"}));

    s->Close("Info");
    EXPECT_TRUE(s->Visible("Result"));
    EXPECT_FALSE(s->Visible("Info"));
    EXPECT_EQ(s->StackNames(), (Strings{"Result"}));

    s->Close("Result");
    EXPECT_FALSE(s->Visible("Result"));
    EXPECT_TRUE(s->StackNames().empty());
    s->Close("Result");  // an empty stack: nothing happens
    // Opening Info freezes Result before Info is displayed, and closing Info hides it before
    // Result is redisplayed. The extra close on the empty stack adds no entry.
    EXPECT_EQ(PanelCalls(), (Strings{"Display:Result", "Freeze:Result", "Display:Info", "Hiding:Info",
                                     "Redisplay:Result", "Hiding:Result"}));
}

TEST_F(PanelShowModeTest, ClosingAStackedPanelByAnyNamePopsTheTop) {
    s->Open("Result", "TestStack");
    s->Open("Info", "TestStack");
    // The name picks the panel's show mode, not the stack entry: asking for Result, which lies
    // below, takes Info off the top.
    s->Close("Result");
    EXPECT_FALSE(s->Visible("Info"));
    EXPECT_TRUE(s->Visible("Result"));
    EXPECT_EQ(s->StackNames(), (Strings{"Result"}));
}

TEST_F(PanelShowModeTest, AStackedPanelOpenedAgainIsPushedAgain) {
    s->Open("Result", "TestStack");
    s->Open("Result", "TestStack");
    // The stack accepts the same panel twice, while the panel itself is reused rather than made
    // again.
    EXPECT_EQ(s->StackNames(), (Strings{"Result", "Result"}));
    EXPECT_EQ(s->Layer("Popup")->ChildCount(), 2u);  // the mask and one panel
}

TEST_F(PanelShowModeTest, HideOtherHidesEverythingAndItsCloseBringsItBackShownFirstThenStackTopDown) {
    s->Open("Home", "TestNormal");
    s->Open("Fixed", "TestFixed");
    s->Open("Result", "TestStack");
    s->Open("Info", "TestStack");
    // Drops the entries of the four openings, so the next comparison holds just what the HideOther
    // panel causes.
    PanelCalls().clear();

    s->Open("Game", "TestHideOther");
    for (const char* name : {"Home", "Fixed", "Result", "Info"}) EXPECT_FALSE(s->Visible(name)) << name;
    EXPECT_TRUE(s->Visible("Game"));
    // Plain panels are hidden in the order they were opened, then the stack from its top, Info
    // before Result. The new panel is displayed last.
    EXPECT_EQ(PanelCalls(), (Strings{"Hiding:Home", "Hiding:Fixed", "Hiding:Info", "Hiding:Result", "Display:Game"}));
    // Hidden, not forgotten.
    EXPECT_EQ(s->manager->ShownPanelNames(), (Strings{"Home", "Fixed", "Game"}));
    EXPECT_EQ(s->StackNames(), (Strings{"Result", "Info"}));

    s->Open("Game", "TestHideOther");  // already shown: nothing happens
    PanelCalls().clear();
    // One close is enough although the panel was opened twice.
    s->Close("Game");
    EXPECT_FALSE(s->Visible("Game"));
    for (const char* name : {"Home", "Fixed", "Result", "Info"}) EXPECT_TRUE(s->Visible(name)) << name;
    // The closing panel is hidden first, then the others return in the same order in which they
    // were hidden.
    EXPECT_EQ(PanelCalls(), (Strings{"Hiding:Game", "Redisplay:Home", "Redisplay:Fixed", "Redisplay:Info",
                                     "Redisplay:Result"}));
    EXPECT_EQ(s->manager->ShownPanelNames(), (Strings{"Home", "Fixed"}));
}

TEST_F(PanelShowModeTest, TheClassDefaultsToThePlainPanel) {
    // An empty class name in an open request stands for UIPanel, whose panels go to the Normal
    // layer.
    s->Open("Home", "");
    UIPanel* panel = s->manager->CachedPanel("Home");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ComponentRegistry::Instance().NameOf(*panel), "UIPanel");
    EXPECT_EQ(panel->GetNode()->Parent(), s->Layer("Normal"));
}

TEST_F(PanelShowModeTest, OpenPanelMovesToTheNextScreenAndClosesTheCaller) {
    s->Open("Result", "TestStack");
    UIPanel* result = s->manager->CachedPanel("Result");
    // The caller is closed by default. Being a stacked panel, it leaves by popping the stack.
    result->OpenPanel("Home", "TestNormal");
    EXPECT_TRUE(s->Visible("Home"));
    EXPECT_FALSE(s->Visible("Result"));

    // The hidden caller can still be used, because closed panels stay cached. Unlike an open
    // message, OpenPanel does not turn an empty class into the plain one.
    result->OpenPanel("Level", "UIPanel");  // the plain class opens nothing
    result->OpenPanel("Level", "");
    // "Level" has a template from SetUp, so its absence means that the requests were dropped, not
    // that loading failed.
    EXPECT_EQ(s->PanelNode("Level"), nullptr);

    // Passing false keeps the caller open beside the new panel.
    s->manager->CachedPanel("Home")->OpenPanel("Info", "TestStack", false);
    EXPECT_TRUE(s->Visible("Home"));
    EXPECT_TRUE(s->Visible("Info"));
}

}  // namespace
}  // namespace qv::test
