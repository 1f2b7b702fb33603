// The screen templates: every node the screens look up is there with the widget it needs,
// every label has a text in both languages, and the loading screen uses built-in art only.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <utility>

#include "ScreenTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/NodePaths.h"
#include "screens/UIAge.h"
#include "screens/UIFreeResult.h"
#include "screens/UIGame.h"
#include "screens/UIGender.h"
#include "screens/UIHome.h"
#include "screens/UILevelResult.h"
#include "screens/UILoadGame.h"
#include "screens/UILoading.h"
#include "screens/UIProgress.h"
#include "screens/UIStart.h"
#include "screens/UIPointer.h"
#include "ui/LanguageText.h"

namespace qv::test {
namespace {

// Checks the screen templates against what the screens expect of them. One table pairs each
// template with its class and the node paths that class looks up, and most tests walk it, reading
// the template or opening the panel and then visiting its nodes. Has decides whether a found node
// carries the widget a path asks for, and ForEachNode reaches the nodes that no path names. A
// renamed node, a missing sprite or a label without a translation thus fails here with the screen
// and the node in the message.
bool Has(Node& node, NodeNeed need) {
    switch (need) {
        // Finding the node already meets this need.
        case NodeNeed::Node: return true;
        case NodeNeed::Button: return node.GetComponent<Button>();
        case NodeNeed::Text: return node.GetComponent<Text>();
        case NodeNeed::LanguageText: return node.GetComponent<LanguageText>();
        case NodeNeed::Image: return node.GetComponent<UiImage>();
        case NodeNeed::Slider: return node.GetComponent<Slider>();
        case NodeNeed::Animation: return node.GetComponent<SkeletonGraphic>();
    }
    return false;
}

// Visits the parent before its children and does not ask whether a node is active, so parts that
// start hidden are checked as well.
void ForEachNode(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachNode(*node.GetChild(i), visit);
}

/// Every screen with a template: its template's name, its registered class, the nodes it looks
/// up (its own kNodePaths) and whether a child presses anything on it.
struct Screen {
    // Also the asset name a panel is opened and cached under, which can differ from its class:
    // UIStartPortrait is run by UIStart.
    const char* name;
    const char* type;
    // Refers to the screen class's own array without copying it, so a path added there is checked
    // without a change here.
    std::span<const NodePath> nodes;
    // False takes a screen out of the touch size test; the other checks still apply to it.
    bool touched = true;
};
// A new row is covered by every test that loops over this table. The UILoading template comes from
// Resources/panel and the others from packages/panel.
const Screen kScreens[] = {
    {"UILoading", "UILoading", UILoading::kNodePaths, false},
    {"UIHome", "UIHome", UIHome::kNodePaths},
    {"UIStartPortrait", "UIStart", UIStart::kNodePaths},
    {"UILoadGame", "UILoadGame", UILoadGame::kNodePaths, false},
    {"UIGender", "UIGender", UIGender::kNodePaths},
    {"UIAge", "UIAge", UIAge::kNodePaths},
    {"UIGamePortrait", "UIGame", UIGame::kNodePaths},
    {"UIFreeResult", "UIFreeResult", UIFreeResult::kNodePaths},
    {"UIPortraitResult", "UILevelResult", UILevelResult::kNodePaths},
    {"UIProgress", "UIProgress", UIProgress::kNodePaths},
};

class ScreenTemplatesTest : public ScreenTest {};

TEST_F(ScreenTemplatesTest, EveryNodeTheScreensLookUpIsThere) {
    // Each screen's own list of the nodes it looks up, against its template.
    for (const Screen& screen : kScreens) {
        auto tpl = Template(screen.name);
        ASSERT_TRUE(tpl) << screen.name;
        // The root node has to carry the file's name.
        EXPECT_EQ(tpl->Name(), screen.name);
        for (const NodePath& e : screen.nodes) {
            Node* node = tpl->Find(e.path);
            // A missing node ends the test, since Has needs a node to look at; a wrong widget is
            // only noted and the loop goes on.
            ASSERT_TRUE(node) << screen.name << "/" << e.path;
            EXPECT_TRUE(Has(*node, e.need)) << screen.name << "/" << e.path;
        }
    }
}

TEST_F(ScreenTemplatesTest, TemplatesReadWithoutComplaintsAndLabelsHaveBothLanguages) {
    const auto& texts = LocalizationManager::Current();
    for (const Screen& entry : kScreens) {
        const char* screen = entry.name;
        // A new capture for each screen, made before its file is read, so that a warning counts
        // against the screen that caused it.
        LogCapture log;
        auto tpl = std::shared_ptr<Node>(LoadTemplateFile(TemplateFile(screen).string()).release());
        ASSERT_TRUE(tpl) << screen;
        EXPECT_EQ(log.CountOfType(LogType::Warning) + log.CountOfType(LogType::Error), 0)
            << screen << ": " << (log.Lines().empty() ? "" : log.Lines()[0].message);
        ForEachNode(*tpl, [&](Node& node) {
            // A label with an empty key asks for no text, so there is nothing to look up for it.
            if (auto* label = node.GetComponent<LanguageText>(); label && !label->Key().empty()) {
                EXPECT_NE(texts.Get("Chinese", label->Key()), "") << screen << " " << label->Key();
                EXPECT_NE(texts.Get("English", label->Key()), "") << screen << " " << label->Key();
            }
            if (auto* text = node.GetComponent<Text>()) {
                // Holds for every text node, with or without a language key.
                EXPECT_GE(text->FontSize(), 32) << screen << " " << node.Name();
            }
        });
    }
}

TEST_F(ScreenTemplatesTest, TheLoadingScreenUsesBuiltInArtOnly) {
    // The full list of sprites this screen may name; one added to its template has to be added
    // here too. Images without a sprite name are passed over.
    const std::set<std::string> builtIn = {"loading_bg",   "logo",         "bar_back",     "bar_fill",
                                           "load_block_0", "load_block_1", "load_block_2", "load_block_3",
                                           "load_text_cn", "load_text_en", "sparkle",      "sparkle_ring"};
    auto tpl = Template("UILoading");
    ASSERT_TRUE(tpl);
    ForEachNode(*tpl, [&](Node& node) {
        if (auto* image = node.GetComponent<UiImage>(); image && !image->SpriteName().empty()) {
            EXPECT_TRUE(builtIn.count(image->SpriteName())) << node.Name() << ": " << image->SpriteName();
        }
        EXPECT_FALSE(node.GetComponent<LanguageText>()) << node.Name() << ": texts are not read yet";
    });
}

TEST_F(ScreenTemplatesTest, EverySpriteATemplateNamesIsDrawn) {
    const std::filesystem::path data(QUORVEL_BUILT_DATA_DIR);
    // With the data folder at build/data these are build/data/Resources/Sprite and
    // build/gen/packages/sprite. The path must not end in a slash, as parent_path would then
    // remove just the slash.
    const std::filesystem::path folders[] = {data / "Resources" / "Sprite",
                                             data.parent_path() / "gen" / "packages" / "sprite"};
    for (const Screen& entry : kScreens) {
        const char* screen = entry.name;
        // The fixture's cache keeps the template alive, so the nodes outlive the pointer returned
        // here.
        ForEachNode(*Template(screen), [&](Node& node) {
            auto* image = node.GetComponent<UiImage>();
            // Leaves the visit of this node only; the walk goes on with its children.
            if (!image || image->SpriteName().empty()) return;
            const std::string file = image->SpriteName() + ".png";
            const bool drawn = std::filesystem::exists(folders[0] / file) || std::filesystem::exists(folders[1] / file);
            EXPECT_TRUE(drawn) << screen << " " << node.Name() << ": " << image->SpriteName();
        });
    }
}

TEST_F(ScreenTemplatesTest, AnimatedWidgetsHaveTheClipsTheScreensPlay) {
    auto loading = Template("UILoading");
    for (const char* path : {"Load/zh", "Load/en"}) {
        // IndexOf gives a negative number for an unknown clip, so 0 or more means that the clip is
        // there.
        const auto& state = loading->Find(path)->GetComponent<SkeletonGraphic>();
        EXPECT_GE(state->m_Clips.IndexOf("rand1"), 0) << path;
        EXPECT_EQ(state->m_StartingAnimation, "animation") << path;
    }
    auto* stars = Template("UIStartPortrait")->Find("Gainstar")->GetComponent<SkeletonGraphic>();
    for (const char* clip : {"1", "2", "3", "4"}) {
        EXPECT_TRUE(stars->m_Clips.IndexOf(clip) >= 0) << clip;
    }
    // The result's stars: "rand1" for no star to "rand4" for three, one event per star won.
    auto result = Template("UIPortraitResult");
    const AnimClipSet& resultStars = result->Find("Star")->GetComponent<SkeletonGraphic>()->m_Clips;
    for (std::size_t won = 0; won <= 3; ++won) {
        const int clip = resultStars.IndexOf("rand" + std::to_string(won + 1));
        // Asserted before the cast below: a negative index turned into size_t would become a huge
        // one.
        ASSERT_GE(clip, 0) << won;
        // The clip number is one above the stars won: 2 stars play "rand3", which must raise 2
        // events, and no star plays "rand1" with none.
        EXPECT_EQ(resultStars.At(static_cast<std::size_t>(clip)).events.size(), won);
    }
    for (const char* ribbon : {"title_bg_success", "title_bg_fail"}) {
        EXPECT_GE(result->Find(ribbon)->GetComponent<SkeletonGraphic>()->m_Clips.IndexOf("rand"), 0) << ribbon;
    }
}

TEST_F(ScreenTemplatesTest, TouchTargetsAreAtLeastTheSizeSmallFingersNeed) {
    for (const Screen& entry : kScreens) {
        if (!entry.touched) continue;
        const char* screen = entry.name;
        // Measures the opened panel instead of the bare template. The asset name finds the
        // template and the type picks the class, and the panel is then cached under the asset
        // name.
        Open(screen, entry.type);
        UIPanel* panel = manager->CachedPanel(screen);
        ASSERT_TRUE(panel) << screen;
        ForEachNode(*panel->GetNode(), [&](Node& node) {
            // A node counts as a target if it has either component, since UIPointer takes presses
            // without a Button.
            const bool target = node.GetComponent<Button>() || node.GetComponent<UIPointer>();
            if (!target) return;
            const Vec2 size = RectTransform::Of(&node)->Size();
            // Each side is checked by itself, so a target of 300 by 120 fails on its height
            // although its area is large.
            EXPECT_GE(size.x, 160) << screen << " " << node.Name();
            EXPECT_GE(size.y, 160) << screen << " " << node.Name();
        });
    }
}

}  // namespace
}  // namespace qv::test
