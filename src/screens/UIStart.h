#pragma once
// UIStart: the dialog that starts a chosen level (template "UIStartPortrait"). Each showing
// reads the launch record the level list left: level number, building name and picture, and
// the stars earned so far ("Gainstar" plays "1".."4" for 0..3 stars).

#include "platform/scene/Object.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class LanguageText;
class SkeletonGraphic;
class Text;
class UiImage;

class UIStart : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIStartPortrait").
    static constexpr NodePath kNodePaths[] = {
        {"Gainstar", NodeNeed::Animation},
        {"icon", NodeNeed::Image},
        {"level", NodeNeed::Text},
        {"buildName", NodeNeed::LanguageText},
        {"btn_cancel", NodeNeed::Button},
        {"btn_start", NodeNeed::Button},
    };


    Ref<SkeletonGraphic> skeleton;
    Ref<UiImage> icon;
    Ref<Text> level;
    Ref<LanguageText> buildName;
    Ref<Button> btn_cancel;
    Ref<Button> btn_start;

    void Awake() override;
    void OnEnable() override;

    void OnCancel();
    void OnStart();

private:
    void ShowIcon(const std::string& id);
};

}  // namespace qv
