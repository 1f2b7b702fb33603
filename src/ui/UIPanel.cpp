#include "ui/UIPanel.h"

#include "core/hub/Global.h"
#include "platform/scene/Node.h"
#include "ui/PanelMsg.h"
#include "ui/UIMask.h"

namespace qv {

void UIPanel::Display() { ActivateWithMask(); }

// Display and Redisplay share this body rather than call each other, so a screen that
// overrides one of them does not run that override for the other.
void UIPanel::ActivateWithMask() {
    GetNode()->SetActive(true);
    if (_CurrentUIType.UIForm_Type == UIFormType::PopUp)
        if (UIMask* mask = UIMask::Instance()) mask->SetMaskWindow(GetNode(), _CurrentUIType.UIForm_Lucency);
}

void UIPanel::Hiding() {
    GetNode()->SetActive(false);
    if (_CurrentUIType.UIForm_Type == UIFormType::PopUp)
        if (UIMask* mask = UIMask::Instance()) mask->CancelMaskWindow();
}

void UIPanel::Redisplay() { ActivateWithMask(); }

void UIPanel::Freeze() { GetNode()->SetActive(true); }

void UIPanel::OpenPanel(const std::string& panel, const std::string& type, bool close, const std::string& path) {
    if (type.empty() || type == "UIPanel") return;
    APP().SendMessage(Global::Open_UIPanel, PanelMsg(path, panel, type, ResourcePath::Default));
    if (close) APP().SendMessage(Global::Colse_UIPanel, PanelName());
}

std::string UIPanel::PanelName() const { return GetNode() ? GetNode()->Name() : std::string(); }

}  // namespace qv
