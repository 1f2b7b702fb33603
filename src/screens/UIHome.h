#pragma once
// UIHome: the home screen. Three mode buttons (levels, free play, challenge), the user,
// settings and map buttons, and the star and building counters, whose tips show while held.
// The level and free buttons show their names as pictures in the current language.

#include "platform/scene/Object.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class Node;
class Text;

class UIHome : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIHome").
    static constexpr NodePath kNodePaths[] = {
        {"btn_levelmode/btn", NodeNeed::Button},
        {"btn_freemode/btn", NodeNeed::Button},
        {"btn_challengement/btn", NodeNeed::Button},
        {"Top/btns/btn_user", NodeNeed::Button},
        {"Top/btns/btn_user", NodeNeed::Image},
        {"Top/btns/btn_setting", NodeNeed::Button},
        {"Top/btns/btn_map", NodeNeed::Button},
        {"Top/Items/star", NodeNeed::Node},
        {"Top/Items/build", NodeNeed::Node},
        {"Top/Items/star/Text", NodeNeed::Text},
        {"Top/Items/build/Text", NodeNeed::Text},
        {"Top/Items/StarTip", NodeNeed::Node},
        {"Top/Items/BuildTip", NodeNeed::Node},
        {"btn_levelmode/btn/lang/en", NodeNeed::Image},
        {"btn_levelmode/btn/lang/cn", NodeNeed::Image},
        {"btn_freemode/btn/lang/en", NodeNeed::Image},
        {"btn_freemode/btn/lang/cn", NodeNeed::Image},
    };

    Ref<Button> btn_levelmode;
    Ref<Button> btn_freemode;
    Ref<Button> btn_challengement;
    Ref<Button> btn_user;
    Ref<Button> btn_setting;
    Ref<Button> btn_map;
    Ref<Text> text_star;
    Ref<Text> text_build;
    Ref<Node> StarTip;
    Ref<Node> BuildTip;
    Ref<Node> langlevel_en;
    Ref<Node> langlevel_cn;
    Ref<Node> langfree_en;
    Ref<Node> langfree_cn;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the mode pictures of the current language and hides the others.
    void SwitchLanguage();

    void OnLevelMode();
    void OnFreeMode();
    /// Plays its sound and shows the "coming soon" bubble beside the button for two seconds.
    void OnChallenge();
    bool ComingSoonShown() const;
    void OnUser();
    void OnSetting();
    void OnMap();

private:
    void OnLanguageSwitch(IMessage& message);
    void ConnectPointer(const char* counterPath, Node* tip);

    Ref<Node> m_langchallenge_en;
    Ref<Node> m_langchallenge_cn;
    Ref<Node> m_comingSoon;
};

}  // namespace qv
