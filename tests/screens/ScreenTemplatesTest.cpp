// The screen templates: every node the screens look up is there with the widget it needs,
// every label has a text in both languages, and the loading screen uses built-in art only.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ScreenTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/UIPointer.h"
#include "ui/LanguageText.h"

namespace qv::test {
namespace {

enum class Widget { Node, Button, Text, LanguageText, Image, Slider, Animation };

struct Expected {
    const char* screen;
    const char* path;
    Widget widget;
};

bool Has(Node& node, Widget widget) {
    switch (widget) {
        case Widget::Node: return true;
        case Widget::Button: return node.GetComponent<Button>();
        case Widget::Text: return node.GetComponent<Text>();
        case Widget::LanguageText: return node.GetComponent<LanguageText>();
        case Widget::Image: return node.GetComponent<UiImage>();
        case Widget::Slider: return node.GetComponent<Slider>();
        case Widget::Animation: return node.GetComponent<SkeletonGraphic>();
    }
    return false;
}

void ForEachNode(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachNode(*node.GetChild(i), visit);
}

class ScreenTemplatesTest : public ScreenTest {};

TEST_F(ScreenTemplatesTest, EveryNodeTheScreensLookUpIsThere) {
    const Expected expected[] = {
        {"UILoading", "ProgressBar", Widget::Slider},
        {"UILoading", "Load/zh", Widget::Animation},
        {"UILoading", "Load/en", Widget::Animation},
        {"UIHome", "btn_levelmode/btn", Widget::Button},
        {"UIHome", "btn_freemode/btn", Widget::Button},
        {"UIHome", "btn_challengement/btn", Widget::Button},
        {"UIHome", "Top/btns/btn_user", Widget::Button},
        {"UIHome", "Top/btns/btn_user", Widget::Image},
        {"UIHome", "Top/btns/btn_setting", Widget::Button},
        {"UIHome", "Top/btns/btn_map", Widget::Button},
        {"UIHome", "Top/Items/star", Widget::Node},
        {"UIHome", "Top/Items/build", Widget::Node},
        {"UIHome", "Top/Items/star/Text", Widget::Text},
        {"UIHome", "Top/Items/build/Text", Widget::Text},
        {"UIHome", "Top/Items/StarTip", Widget::Node},
        {"UIHome", "Top/Items/BuildTip", Widget::Node},
        {"UIHome", "btn_levelmode/btn/lang/en", Widget::Image},
        {"UIHome", "btn_levelmode/btn/lang/cn", Widget::Image},
        {"UIHome", "btn_freemode/btn/lang/en", Widget::Image},
        {"UIHome", "btn_freemode/btn/lang/cn", Widget::Image},
        {"UIStartPortrait", "Gainstar", Widget::Animation},
        {"UIStartPortrait", "icon", Widget::Image},
        {"UIStartPortrait", "level", Widget::Text},
        {"UIStartPortrait", "buildName", Widget::LanguageText},
        {"UIStartPortrait", "btn_cancel", Widget::Button},
        {"UIStartPortrait", "btn_start", Widget::Button},
        {"UILoadGame", "ProgressBar", Widget::Slider},
        {"UIGender", "btn_boy", Widget::Button},
        {"UIGender", "btn_girl", Widget::Button},
        {"UIAge", "btn_age0/BoneFollower/btn", Widget::Button},
        {"UIAge", "btn_age1/BoneFollower/btn", Widget::Button},
        {"UIAge", "btn_age2/BoneFollower/btn", Widget::Button},
        {"UIGamePortrait", "btn_back", Widget::Button},
        {"UIGamePortrait", "btn_tip", Widget::Button},
        {"UIGamePortrait", "btn_refresh", Widget::Button},
        {"UIGamePortrait", "Tips", Widget::Node},
        {"UIGamePortrait", "Tips/BG/Image", Widget::Image},
        {"UIGamePortrait", "Tips/BG/Button", Widget::Button},
        {"UIGamePortrait", "Image", Widget::Node},
        {"UIGamePortrait", "Image/Text", Widget::Text},
        {"UIGamePortrait", "Tip6/Text", Widget::Text},
        {"UIGamePortrait", "Block", Widget::Image},
        {"UIGamePortrait", "Mark", Widget::Node},
        {"UIGamePortrait", "Mark/TargetArea", Widget::Node},
        {"UIGamePortrait", "Mark/rotate", Widget::Image},
        {"UIGamePortrait", "Mark/Head", Widget::Image},
        {"UIGamePortrait", "Mark/Drop", Widget::Image},
        {"UIGamePortrait", "Mark/Default", Widget::Image},
        {"UIGamePortrait", "Mark/Button", Widget::Button},
        {"UIGamePortrait", "Mark/Guide0/Text", Widget::Text},
        {"UIGamePortrait", "Mark/Guide1/Text", Widget::Text},
        {"UIGamePortrait", "Countdown/Num0", Widget::Node},
        {"UIGamePortrait", "Countdown/Num1", Widget::Node},
        {"UIGamePortrait", "Countdown/Num2", Widget::Node},
        {"UIFreeResult", "phb_part/Bg/Image/Image", Widget::Image},
        {"UIFreeResult", "phb_part/btn_home", Widget::Button},
        {"UIFreeResult", "phb_part/btn_cancel", Widget::Button},
        {"UIFreeResult", "ts_part/Title/hight/Text", Widget::Text},
        {"UIFreeResult", "ts_part/Me/id", Widget::Text},
        {"UIFreeResult", "ts_part/Me/name", Widget::Text},
        {"UIFreeResult", "ts_part/Me/num", Widget::Text},
        {"UIFreeResult", "ts_part/Me/blocks", Widget::Text},
        {"UIFreeResult", "ts_part/Me/time", Widget::Text},
        {"UIFreeResult", "ts_part/Me/height", Widget::Text},
        {"UIFreeResult", "ts_part/Me/boyGril", Widget::Image},
        {"UIFreeResult", "ts_part/btn_home", Widget::Button},
        {"UIFreeResult", "ts_part/btn_cancel", Widget::Button},
        {"UIPortraitResult", "Star", Widget::Animation},
        {"UIPortraitResult", "title_bg_success", Widget::Animation},
        {"UIPortraitResult", "title_bg_fail", Widget::Animation},
        {"UIPortraitResult", "title_bg_success/BoneFollower/Image", Widget::Image},
        {"UIPortraitResult", "title_bg_fail/BoneFollower/Image", Widget::Image},
        {"UIPortraitResult", "btn_next", Widget::Button},
        {"UIPortraitResult", "btn_home", Widget::Button},
        {"UIPortraitResult", "btn_cancel", Widget::Button},
        {"UIPortraitResult", "btn_map", Widget::Button},
        {"UIPortraitResult", "btn_share", Widget::Button},
        {"UIPortraitResult", "icon", Widget::Image},
        {"UIPortraitResult", "buildName", Widget::LanguageText},
        {"UIPortraitResult", "height", Widget::Text},
        {"UIPortraitResult", "num", Widget::Text},
        {"UIPortraitResult", "coverage", Widget::Text},
        {"UIProgress", "btn_sure", Widget::Button},
        {"UIProgress", "btn_cancel", Widget::Button},
    };
    for (const auto& e : expected) {
        auto tpl = Template(e.screen);
        ASSERT_TRUE(tpl) << e.screen;
        EXPECT_EQ(tpl->Name(), e.screen);
        Node* node = tpl->Find(e.path);
        ASSERT_TRUE(node) << e.screen << "/" << e.path;
        EXPECT_TRUE(Has(*node, e.widget)) << e.screen << "/" << e.path;
    }
}

TEST_F(ScreenTemplatesTest, TemplatesReadWithoutComplaintsAndLabelsHaveBothLanguages) {
    const auto& texts = LocalizationManager::Current();
    for (const char* screen : {"UILoading", "UIHome", "UIStartPortrait", "UILoadGame", "UIGender", "UIAge",
                               "UIGamePortrait", "UIFreeResult", "UIPortraitResult", "UIProgress"}) {
        LogCapture log;
        auto tpl = std::shared_ptr<Node>(LoadTemplateFile(TemplateFile(screen).string()).release());
        ASSERT_TRUE(tpl) << screen;
        EXPECT_EQ(log.CountOfType(LogType::Warning) + log.CountOfType(LogType::Error), 0)
            << screen << ": " << (log.Lines().empty() ? "" : log.Lines()[0].message);
        ForEachNode(*tpl, [&](Node& node) {
            if (auto* label = node.GetComponent<LanguageText>(); label && !label->Key().empty()) {
                EXPECT_NE(texts.Get("Chinese", label->Key()), "") << screen << " " << label->Key();
                EXPECT_NE(texts.Get("English", label->Key()), "") << screen << " " << label->Key();
            }
            if (auto* text = node.GetComponent<Text>()) {
                EXPECT_GE(text->FontSize(), 32) << screen << " " << node.Name();
            }
        });
    }
}

TEST_F(ScreenTemplatesTest, TheLoadingScreenUsesBuiltInArtOnly) {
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
    const std::filesystem::path folders[] = {data / "Resources" / "Sprite",
                                             data.parent_path() / "gen" / "packages" / "sprite"};
    for (const char* screen : {"UILoading", "UIHome", "UIStartPortrait", "UILoadGame", "UIGender", "UIAge",
                               "UIGamePortrait", "UIFreeResult", "UIPortraitResult", "UIProgress"}) {
        ForEachNode(*Template(screen), [&](Node& node) {
            auto* image = node.GetComponent<UiImage>();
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
        ASSERT_GE(clip, 0) << won;
        EXPECT_EQ(resultStars.At(static_cast<std::size_t>(clip)).events.size(), won);
    }
    for (const char* ribbon : {"title_bg_success", "title_bg_fail"}) {
        EXPECT_GE(result->Find(ribbon)->GetComponent<SkeletonGraphic>()->m_Clips.IndexOf("rand"), 0) << ribbon;
    }
}

TEST_F(ScreenTemplatesTest, TouchTargetsAreAtLeastTheSizeSmallFingersNeed) {
    const std::map<std::string, std::string> classes = {
        {"UIStartPortrait", "UIStart"}, {"UIGamePortrait", "UIGame"}, {"UIPortraitResult", "UILevelResult"}};
    for (const char* screen : {"UIHome", "UIStartPortrait", "UIGender", "UIAge", "UIGamePortrait", "UIFreeResult",
                               "UIPortraitResult", "UIProgress"}) {
        Open(screen, classes.count(screen) ? classes.at(screen) : screen);
        UIPanel* panel = manager->CachedPanel(screen);
        ASSERT_TRUE(panel) << screen;
        ForEachNode(*panel->GetNode(), [&](Node& node) {
            const bool target = node.GetComponent<Button>() || node.GetComponent<UIPointer>();
            if (!target) return;
            const Vec2 size = RectTransform::Of(&node)->Size();
            EXPECT_GE(size.x, 160) << screen << " " << node.Name();
            EXPECT_GE(size.y, 160) << screen << " " << node.Name();
        });
    }
}

}  // namespace
}  // namespace qv::test
