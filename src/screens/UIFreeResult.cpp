#include "screens/UIFreeResult.h"

#include <string>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/FigureText.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIFreeResult";
/// A new free game runs at the field's speed again.
constexpr float kGameTimeScale = 2;

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void UIFreeResult::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    phb_part = FindScreenNode(root, kScreen, "phb_part");
    ts_part = FindScreenNode(root, kScreen, "ts_part");
    title = FindScreenWidget<UiImage>(root, kScreen, "phb_part/Bg/Image/Image");
    ts_height = FindScreenWidget<Text>(root, kScreen, "ts_part/Title/hight/Text");
    ts_id = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/id");
    ts_name = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/name");
    ts_blocks = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/blocks");
    ts_time = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/time");
    ts_myHeight = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/height");
    ts_gender = FindScreenWidget<UiImage>(root, kScreen, "ts_part/Me/boyGril");
    for (const char* part : {"phb_part", "ts_part"}) {
        const std::string path(part);
        WireButton(root, kScreen, path + "/btn_home", [this] { OnHome(); });
        WireButton(root, kScreen, path + "/btn_cancel", [this] { OnAgain(); });
    }
    if (phb_part) phb_part->SetActive(false);
    if (ts_part) ts_part->SetActive(false);
}

void UIFreeResult::OnEnable() {
    // The result is shown at normal speed, whatever the field ran at.
    Time::SetTimeScale(1);
    ShowOwnResult(StoredResult());
}

LeaderParameters UIFreeResult::StoredResult() {
    if (auto result = ConfigManager::Current().GetClassT<LeaderParameters>(GameField::OverParameters)) return *result;
    Log::Warning("UIFreeResult.OnEnable: no free-game result in the cache; showing an empty one");
    return {};
}

void UIFreeResult::ShowOwnResult(const LeaderParameters& result) {
    if (phb_part) phb_part->SetActive(false);
    if (ts_part) ts_part->SetActive(true);
    PopIn(ts_part.Get());
    const std::string height = MetresText(result.high);
    SetText(ts_height.Get(), height);
    SetText(ts_id.Get(), "");
    SetText(ts_name.Get(), MaskedAddress(IpMy));
    SetText(ts_blocks.Get(), std::to_string(result.num));
    SetText(ts_time.Get(), SecondsText(result.time));
    SetText(ts_myHeight.Get(), height);
    if (ts_gender) ts_gender->SetSprite(result.sex == "Boy" ? "icon_Boy" : "icon_Girl");
    if (title) title->SetSprite(LocalizationManager::Current().Language() + "_leader");
}

std::string UIFreeResult::MaskedAddress(const std::string& address) {
    const auto first = address.find('.');
    const auto last = address.rfind('.');
    const std::string head = address.substr(0, first);
    const std::string tail = last == std::string::npos ? address : address.substr(last + 1);
    return head + "***" + tail;
}

void UIFreeResult::OnHome() {
    OpenPanel("UIHome", "UIHome", true);
    APP().SendMessage(Global::Game_Over);
    APP().SendMessage(Global::Colse_UIPanel, std::string("UIGamePortrait"));
}

void UIFreeResult::OnAgain() {
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
    APP().SendMessage(GameField::Restart);
    Time::SetTimeScale(kGameTimeScale);
}

}  // namespace qv
