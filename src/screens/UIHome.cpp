/*
 * Finds the widgets and wires the buttons in Awake, then keeps the screen current from its
 * lifecycle calls: Start sets the player's picture and hides the tips and the bubble, while
 * OnEnable rereads the language and the counters and listens for language switches until
 * OnDisable. Most buttons just open another panel, the settings one after the parent gate. Free
 * play first stores its launch value, then asks for the game by message. The challenge button
 * stays on this screen and shows a timed bubble.
 */
#include "screens/UIHome.h"

#include <memory>
#include <string>

#include "ads/MintegralHelper.h"
#include "core/hub/Define.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/PopIn.h"
#include "screens/ParentGate.h"
#include "screens/ScreenButtons.h"
#include "screens/UIPointer.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIHome";
// How long the challenge button's "coming soon" bubble stays up.
constexpr float kComingSoonSeconds = 2;
// Invoke and CancelInvoke must use this same name, or a pending hide could not be found and
// cancelled.
constexpr const char* kHideComingSoon = "UIHome.HideComingSoon";

// Accepts null, so nodes the template lacks, such as the optional challenge pictures, need no
// check at the calls.
void SetShown(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void UIHome::Awake() {
    Node* root = GetNode();
    // The mode buttons make their own "pattern_select" sound.
    btn_levelmode = WireButton(root, kScreen, "btn_levelmode/btn", [this] { OnLevelMode(); }, ClickSound::OwnEffect);
    btn_freemode = WireButton(root, kScreen, "btn_freemode/btn", [this] { OnFreeMode(); }, ClickSound::OwnEffect);
    btn_challengement =
        WireButton(root, kScreen, "btn_challengement/btn", [this] { OnChallenge(); }, ClickSound::OwnEffect);
    btn_user = WireButton(root, kScreen, "Top/btns/btn_user", [this] { OnUser(); });
    btn_setting = WireButton(root, kScreen, "Top/btns/btn_setting", [this] { OnSetting(); });
    btn_map = WireButton(root, kScreen, "Top/btns/btn_map", [this] { OnMap(); });
    text_star = FindScreenWidget<Text>(root, kScreen, "Top/Items/star/Text");
    text_build = FindScreenWidget<Text>(root, kScreen, "Top/Items/build/Text");
    StarTip = FindScreenNode(root, kScreen, "Top/Items/StarTip");
    BuildTip = FindScreenNode(root, kScreen, "Top/Items/BuildTip");
    langlevel_en = FindScreenNode(root, kScreen, "btn_levelmode/btn/lang/en");
    langlevel_cn = FindScreenNode(root, kScreen, "btn_levelmode/btn/lang/cn");
    langfree_en = FindScreenNode(root, kScreen, "btn_freemode/btn/lang/en");
    langfree_cn = FindScreenNode(root, kScreen, "btn_freemode/btn/lang/cn");
    // The challenge button's pictures are optional; they switch with the others.
    m_langchallenge_en = root->Find("btn_challengement/btn/lang/en");
    m_langchallenge_cn = root->Find("btn_challengement/btn/lang/cn");
    m_comingSoon = FindScreenNode(root, kScreen, "btn_challengement/ComingSoon");
    ConnectPointer("Top/Items/star", StarTip.Get());
    ConnectPointer("Top/Items/build", BuildTip.Get());
}

// Reuses a UIPointer already on the counter and adds one only if there is none, so a counter does
// not end up with two. Without the counter node its tip is simply left unconnected.
void UIHome::ConnectPointer(const char* counterPath, Node* tip) {
    Node* counter = FindScreenNode(GetNode(), kScreen, counterPath);
    if (!counter) return;
    UIPointer* pointer = counter->GetComponent<UIPointer>();
    if (!pointer) pointer = counter->AddComponent<UIPointer>();
    pointer->target = tip;
}

void UIHome::Start() {
    if (btn_user) {
        if (auto* image = btn_user->GetNode()->GetComponent<UiImage>()) {
            const auto& user = ConfigManager::Current().userData;
            if (!user) Log::Warning("UIHome.Start: no current player; showing the boy's picture");
            // The sprite name is built from the gender, "gender_" plus GenderName. With no current
            // player the boy's picture stands in, so the button still gets an image.
            image->SetSprite(std::string("gender_") + GenderName(user ? user->gender : Gender::Boy));
        }
    }
    SetShown(StarTip.Get(), false);
    SetShown(BuildTip.Get(), false);
    SetShown(m_comingSoon.Get(), false);
    SwitchLanguage();
}

// The listener lives from here to OnDisable, and both must bind the same method for the removal to
// match. While home is hidden no switch message reaches it.
void UIHome::OnEnable() {
    APP().RegisterListener(Global::Language_Switch, DelMessageDelivery::Bind(this, &UIHome::OnLanguageSwitch));
    // The interstitial advert is requested only while the switch is on; the game ships with it off
    // and this build has no advert helper behind it.
    if (Define::ShowOtherAD) MintegralHelper::Instance()->RequestInterstitialVideoAd();
    // Also here, not only at the first showing: the language may have changed while home was hidden.
    SwitchLanguage();
    // Puts game time back to normal speed, whatever scale was in force before home appeared.
    Time::SetTimeScale(1);
    const auto& config = ConfigManager::Current();
    // The counters are read at each showing and not updated in between, so stars or buildings
    // gained elsewhere appear when home is enabled again.
    if (text_star) text_star->SetText(std::to_string(config.GetStarNum()));
    if (text_build) text_build->SetText(std::to_string(config.GetBuildNum()));
}

void UIHome::OnDisable() {
    // Cancelling the timer also cancels the hiding it would have done, so the bubble is hidden by
    // hand on the next line. Otherwise it would still be up when home returns.
    CancelInvoke(kHideComingSoon);
    SetShown(m_comingSoon.Get(), false);
    APP().RemoveListener(Global::Language_Switch, DelMessageDelivery::Bind(this, &UIHome::OnLanguageSwitch));
}

void UIHome::OnLanguageSwitch(IMessage&) { SwitchLanguage(); }

void UIHome::SwitchLanguage() {
    // The match is on the exact word "Chinese"; any other language gets the English pictures. Each
    // pair gets opposite values, so its two pictures are not shown together.
    const bool chinese = LocalizationManager::Current().Language() == "Chinese";
    SetShown(langlevel_cn.Get(), chinese);
    SetShown(langfree_cn.Get(), chinese);
    SetShown(m_langchallenge_cn.Get(), chinese);
    SetShown(langlevel_en.Get(), !chinese);
    SetShown(langfree_en.Get(), !chinese);
    SetShown(m_langchallenge_en.Get(), !chinese);
}

void UIHome::OnLevelMode() {
    // The last value tells the modes apart: 1 for levels here, 2 for free play below.
    // UILevel::OnHome reports its completion with the same 1.
    Analytics::ProgressionEvent(ProgressionStatus::Start, "mode_start", 1);
    OpenPanel("UILevel", "UILevel", true);
    APP().SendMessage(Global::Sound_Sfx, std::string("pattern_select"));
}

void UIHome::OnFreeMode() {
    Analytics::ProgressionEvent(ProgressionStatus::Start, "mode_start", 2);
    // UILevel::OpenGame keeps a LaunchParameters object under this same key. Overwriting it with
    // the text "none" before the game is asked for keeps a level chosen earlier from being carried
    // into free play.
    ConfigManager::Current().Set(GameField::LevelParameters, std::string("none"));
    APP().SendMessage(Global::Sound_Sfx, std::string("pattern_select"));
    // The loading panel is opened before the Game_Run message goes out, so the request to start
    // the game comes last.
    OpenPanel("UILoadGame", "UILoadGame", true);
    APP().SendMessage(Global::Game_Run, std::string("FreePortraitGame"));
}

void UIHome::OnChallenge() {
    APP().SendMessage(Global::Sound_Sfx, std::string("pattern_select"));
    // The challenge mode is still to come: say so, so the button does not look dead.
    if (!m_comingSoon) return;
    // A new tap restarts the two seconds. With taps at 0 s and 1.5 s, the hide due at 2 s is
    // dropped and the bubble stays until 3.5 s.
    CancelInvoke(kHideComingSoon);
    m_comingSoon->SetActive(true);
    PopIn(m_comingSoon.Get());
    Invoke(kHideComingSoon, [this] { SetShown(m_comingSoon.Get(), false); }, kComingSoonSeconds);
}

// Also false when the bubble itself is active but a parent of it is hidden.
bool UIHome::ComingSoonShown() const { return m_comingSoon && m_comingSoon->ActiveInHierarchy(); }

void UIHome::OnUser() { OpenPanel("UIUserInfo", "UIUserInfo", false); }

// The settings are a parent's: behind the child lock's gate.
void UIHome::OnSetting() {
    PassParentGate([this] { OpenPanel("UISetting", "UISetting", false); });
}

void UIHome::OnMap() { OpenPanel("UIMap", "UIMap", true); }

}  // namespace qv
