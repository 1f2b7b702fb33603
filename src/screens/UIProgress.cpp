/*
 * Sets up a reverse-change popup whose two buttons share one handler, OnAnswer, so the choice
 * itself is not recorded. Each showing replays the pop-in.
 */
#include "screens/UIProgress.h"

#include <string>

#include "core/hub/Global.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"

namespace qv {

namespace {
constexpr const char* kScreen = "UIProgress";
}

void UIProgress::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    Node* root = GetNode();
    WireButton(root, kScreen, "btn_sure", [this] { OnAnswer(); });
    WireButton(root, kScreen, "btn_cancel", [this] { OnAnswer(); });
}

void UIProgress::OnEnable() { PopIn(GetNode()); }

void UIProgress::OnAnswer() {
    // The dialog closes itself under its own panel name and home under a fixed one, both before
    // the game panel is opened.
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
    APP().SendMessage(Global::Colse_UIPanel, std::string("UIHome"));
    OpenPanel("UIGamePortrait", "UIGame", true);
}

}  // namespace qv
