/*
 * Lets the player try out a language and two volumes, then keep or undo them. OnEnable copies the
 * settings record into m_whenOpened and loads the widgets from it. While the popup is open, the
 * widget callbacks apply each change at once. OK writes the widget values into the shared record
 * and saves it; cancel restores the volumes from the copy and the language from the record.
 * Widgets are set without notifying wherever the code itself moves them, so that loading or
 * undoing does not count as a player's change.
 */
#include "screens/UISetting.h"

#include <memory>

#include "data/ConfigManager.h"
#include "data/DefaultRecords.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UISetting";
// While the sound slider is dragged, the click plays at most this often.
constexpr float kClickEverySeconds = 0.25f;

// `settings` refers to ConfigManager's own pointer, so a record made here becomes the one other
// users of that manager see, and the returned reference writes straight into it.
SystemSetting& Settings() {
    auto& settings = ConfigManager::Current().systemSetting;
    if (!settings) {
        Log::Warning("UISetting: no settings record; starting from the defaults");
        settings = std::make_shared<SystemSetting>();
    }
    return *settings;
}

}  // namespace

void UISetting::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    btn_cancel = WireButton(root, kScreen, "btn_cancel", [this] {
        Close();
        ResetSetting();
    });
    btn_sure = WireButton(root, kScreen, "btn_sure", [this] {
        Close();
        SaveSetting();
    });
    dropdown = FindScreenWidget<Dropdown>(root, kScreen, "Dropdown");
    Music = FindScreenWidget<Slider>(root, kScreen, "Music");
    Sound = FindScreenWidget<Slider>(root, kScreen, "Sound");
    if (Music) Music->onValueChanged.AddListener([this](float v) { OnMusicValueChanged(v); });
    if (Sound) Sound->onValueChanged.AddListener([this](float v) { OnSoundValueChanged(v); });
    auto& texts = LocalizationManager::Current();
    lans = texts.GetLanguages();
    if (dropdown) {
        std::vector<DropdownOption> options;
        for (const auto& name : lans) options.push_back({texts.Get(name), name});
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
        // Set before the listener is added and without notifying, so building the list does not
        // switch the language.
        dropdown->SetValueWithoutNotify(IndexOf(Settings().language));
        dropdown->onValueChanged.AddListener([this](int index) { LanguageChange(index); });
        // Gives cancel a list position to return to before anything has been confirmed with OK.
        LaungeValue = dropdown->Value();
    }
}

int UISetting::IndexOf(const std::string& language) const {
    // The search runs to the end, so if a name were listed twice the later position would win.
    int found = 0;  // a language the tables do not have selects the first
    for (int i = 0; i < static_cast<int>(lans.size()); ++i)
        if (lans[i] == language) found = i;
    return found;
}

void UISetting::OnEnable() {
    // A copy by value: the sound slider writes into the live record while dragged, and this is the
    // only place the old loudness survives.
    m_whenOpened = Settings();
    if (Music) Music->SetValueWithoutNotify(m_whenOpened.MusicVolume);
    if (Sound) Sound->SetValueWithoutNotify(m_whenOpened.SfxVolume);
    if (dropdown) dropdown->SetValueWithoutNotify(IndexOf(LocalizationManager::Current().Language()));
    APP().SendMessage(Global::Volume);
    PopIn(GetNode());
}

void UISetting::Close() { APP().SendMessage(Global::Colse_UIPanel, PanelName()); }

void UISetting::LanguageChange(int index) {
    // Guards the lookup in `lans`; an index outside the list leaves the language alone.
    if (index < 0 || index >= static_cast<int>(lans.size())) return;
    LocalizationManager::Current().SetCurrentLanguage(lans[index]);
}

// Only sends the value along; the record keeps its old MusicVolume until OK, which is why cancel
// can fall back on it.
void UISetting::OnMusicValueChanged(float value) { APP().SendMessage(Global::Volume, value); }

void UISetting::OnSoundValueChanged(float value) {
    // Stored before the rate limit is checked, so the new loudness counts even when this change
    // makes no click.
    Settings().SfxVolume = value;
    const float now = Time::unscaledTime();
    // A negative m_lastClick means nothing has played yet, so the first change always clicks.
    // After a click at 10.0, a change at 10.1 is silent and one at 10.3 clicks again.
    if (m_lastClick >= 0 && now - m_lastClick < kClickEverySeconds) return;
    m_lastClick = now;
    APP().SendMessage(Global::Sound_Sfx, std::string("button"));
}

void UISetting::ResetSetting() {
    if (dropdown) dropdown->SetValueWithoutNotify(LaungeValue);
    SystemSetting& settings = Settings();
    settings.MusicVolume = m_whenOpened.MusicVolume;
    settings.SfxVolume = m_whenOpened.SfxVolume;
    if (Music) Music->SetValueWithoutNotify(settings.MusicVolume);
    if (Sound) Sound->SetValueWithoutNotify(settings.SfxVolume);
    // LanguageChange does not touch settings.language, so it still names the language to return
    // to.
    LocalizationManager::Current().SetCurrentLanguage(settings.language);
    APP().SendMessage(Global::Volume);  // no body: back to the kept music volume
}

void UISetting::SaveSetting() {
    SystemSetting& settings = Settings();
    if (dropdown) LaungeValue = dropdown->Value();
    // When the position lies past the end of `lans`, as 0 does in an empty list, the language in
    // use is kept.
    const std::string chosen =
        LaungeValue < static_cast<int>(lans.size()) ? lans[LaungeValue] : LocalizationManager::Current().Language();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "game_language", chosen == "Chinese" ? 1 : 2);
    if (Music) settings.MusicVolume = Music->Value();
    if (Sound) settings.SfxVolume = Sound->Value();
    settings.language = chosen;
    // Sent after the record is updated, because a Volume message without a body works from the
    // kept volume.
    APP().SendMessage(Global::Volume);
    try {
        SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
    } catch (const std::exception& e) {
        // A failed save is only logged; the choices stay in the record for the rest of this run.
        Log::Error(std::string("UISetting.SaveSetting: the settings could not be saved: ") + e.what());
    }
}

}  // namespace qv
