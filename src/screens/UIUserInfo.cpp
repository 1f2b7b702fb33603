/*
 * Shows the player's gender picture, age and name, and lets the name and the child lock be
 * changed. Editing the name and switching the lock off both pass through the parent gate;
 * switching it on does not. The two are saved differently: the lock as soon as it changes, in the
 * settings record, and the name only on OK, in the player record. Each showing reloads the widgets
 * and covers the name field again. The panel listens for language changes from Awake until
 * OnDestroy.
 */
#include "screens/UIUserInfo.h"

#include <memory>
#include <string>

#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/controls/Toggles.h"
#include "screens/CurrentPlayer.h"
#include "screens/ParentGate.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIUserInfo";

// The trailing space separates the range from the translated word that ShowAge appends. A value
// outside the three cases gives null, and ShowAge then leaves the text as it is.
const char* AgePrefix(Age age) {
    switch (age) {
        case Age::Age0_2: return "0~2 ";
        case Age::Age3_5: return "3~5 ";
        case Age::Age6: return "6 ";
    }
    return nullptr;
}

/// The name without spaces, tabs or line breaks at either end.
std::string Trimmed(const std::string& text) {
    // For "  Ann " the first kept position is 2 and the last is 4, so 4 - 2 + 1 = 3 characters are
    // taken. Text made only of blanks has no first position and gives an empty string.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void SaveSettings(const SystemSetting& settings) {
    try {
        SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIUserInfo.SetChildLock: the settings could not be saved: ") + e.what());
    }
}

}  // namespace

void UIUserInfo::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    btn_cancel = WireButton(root, kScreen, "btn_cancel", [this] { Close(); });
    btn_sure = WireButton(root, kScreen, "btn_sure", [this] {
        Close();
        SaveSetting();
    });
    gender = FindScreenWidget<UiImage>(root, kScreen, "gender");
    age = FindScreenWidget<Text>(root, kScreen, "age");
    name = FindScreenWidget<InputField>(root, kScreen, "name/InputField");
    // A limit of zero or less, or one above kNameLimit, is replaced; a tighter limit set in the
    // template is kept.
    if (name && (name->m_CharacterLimit <= 0 || name->m_CharacterLimit > kNameLimit)) name->m_CharacterLimit = kNameLimit;
    nameGate = WireButton(root, kScreen, "name/Gate", [this] { OpenNameForEditing(); });
    lockSwitch = FindScreenWidget<Switch>(root, kScreen, "Switch");
    if (lockSwitch) {
        lockSwitch->SwitchOn.AddListener([this] { SetChildLock(true); });
        lockSwitch->SwitchOff.AddListener([this] {
            PassParentGate([this] { SetChildLock(false); },
                           [this] {
                               // The player has already moved the switch, but the setting has not
                               // changed, so a gate that is not passed must set the switch back to
                               // on.
                               if (lockSwitch) lockSwitch->SetCheck(true, false);
                           });
        });
        lockSwitch->ButtonDown.AddListener([this] { APP().SendMessage(Global::Sound_Sfx, std::string("button")); });
    }
    APP().RegisterListener(Global::Language_Switch, DelMessageDelivery::Bind(this, &UIUserInfo::SwitchLanguage));
}

// Pairs with the registration in Awake; without it the hub would keep a callback to a destroyed
// panel.
void UIUserInfo::OnDestroy() {
    APP().RemoveListener(Global::Language_Switch, DelMessageDelivery::Bind(this, &UIUserInfo::SwitchLanguage));
}

void UIUserInfo::OnEnable() {
    const UserData& user = CurrentPlayer("UIUserInfo.OnEnable");
    if (gender) gender->SetSprite(std::string("icon_") + GenderName(user.gender));
    ShowAge();
    const auto& settings = ConfigManager::Current().systemSetting;
    // With no settings record the lock counts as on.
    if (lockSwitch) lockSwitch->SetCheck(settings ? settings->childLock : true, false);
    if (name) name->SetTextWithoutNotify(user.username);
    // Covers the name field again, so passing the gate once does not carry over to the next
    // showing.
    if (nameGate) nameGate->GetNode()->SetActive(true);
    PopIn(GetNode());
}

void UIUserInfo::Close() { APP().SendMessage(Global::Colse_UIPanel, PanelName()); }

// No refusal callback is given: the cover stays active, and the next tap on it asks again. Once
// passed, the cover is removed before the field is selected and activated for typing.
void UIUserInfo::OpenNameForEditing() {
    PassParentGate([this] {
        if (!name) return;
        if (nameGate) nameGate->GetNode()->SetActive(false);
        if (Scene* scene = GetScene()) EventSystem::Ensure(*scene).SetSelected(name->GetNode());
        name->ActivateInputField();
    });
}

void UIUserInfo::SetChildLock(bool on) {
    auto& settings = ConfigManager::Current().systemSetting;
    if (!settings) settings = std::make_shared<SystemSetting>();
    // An unchanged value is not written to disk. Otherwise the record is updated before saving, so
    // the new state holds for this run even if the save fails.
    if (settings->childLock == on) return;
    settings->childLock = on;
    SaveSettings(*settings);
}

void UIUserInfo::SaveSetting() {
    if (!name) return;
    UserData& user = CurrentPlayer("UIUserInfo.SaveSetting");
    // Trimming comes before the comparison, so adding only blanks around the name counts as no
    // change.
    const std::string typed = Trimmed(name->GetText());
    if (typed == user.username) return;  // an unchanged name is not saved again
    user.username = typed;
    try {
        SaveLoadManager::Save(user, UserData::File, SaveLoadManager::kFolder);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIUserInfo.SaveSetting: the player could not be saved: ") + e.what());
    }
}

// The age text is put together here from a prefix and a translated word, so it has to be rebuilt
// when the language changes.
void UIUserInfo::SwitchLanguage(IMessage&) { ShowAge(); }

void UIUserInfo::ShowAge() {
    if (!age) return;
    // Reads the player record directly and accepts that there may be none, since a language
    // message can arrive while the panel is not being shown.
    const auto& user = ConfigManager::Current().userData;
    const char* prefix = user ? AgePrefix(user->age) : nullptr;
    if (prefix) age->SetText(prefix + LocalizationManager::Current().Get("age"));
}

}  // namespace qv
