/*
 * Loads the saved settings, runs the start-up bar and decides which screen comes next. Awake fixes
 * the language, which selects the animation that Start listens to. That animation's event and the
 * full bar in Update both report to Over, and the second report leads to MoveOn. MoveOn loads the
 * player record into the shared configuration before it opens the next panel.
 */
#include "screens/UILoading.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/DefaultRecords.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Slider.h"
#include "screens/ProfileScores.h"
#include "ui/ScreenNodes.h"
#include "screens/VersionScore.h"
#include "ui/PanelMsg.h"

namespace qv {

void UILoading::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::ImPenetrable;
    bar.Reset(FindScreenWidget<Slider>(GetNode(), "UILoading", "ProgressBar"));
    load_zh.Reset(FindScreenWidget<SkeletonGraphic>(GetNode(), "UILoading", "Load/zh"));
    load_en.Reset(FindScreenWidget<SkeletonGraphic>(GetNode(), "UILoading", "Load/en"));
    RegisterMessage(this, GameField::StartUpLoading);
    // Has to be done in Awake: Start and VisibleWidget choose the animation by `chinese`, which is
    // set in here.
    UseSavedSettings();
}

void UILoading::UseSavedSettings() {
    auto& config = ConfigManager::Current();
    config.systemSetting = std::make_shared<SystemSetting>(
        SaveLoadManager::LoadOrDefault<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder));
    // A reference into the shared record, so a language filled in below is seen by other users of
    // the configuration too.
    SystemSetting& settings = *config.systemSetting;
    // Empty means no language has been stored yet. The one found here is saved, so later starts
    // skip this block.
    if (settings.language.empty()) {
        auto& texts = LocalizationManager::Current();
        settings.language = texts.Language();
        // The device's language is switched to here only once the text tables know it;
        // before they are read, the start-up switches to it when it reads them.
        const auto known = texts.GetAllLanguage();
        if (!settings.language.empty() && std::find(known.begin(), known.end(), settings.language) != known.end())
            texts.SetCurrentLanguage(settings.language);
        // A failed save is only logged: the language still holds for this run, and the next start
        // works it out again.
        try {
            SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
        } catch (const SaveDataError& e) {
            Log::Error(std::string("UILoading.Awake: the settings could not be saved: ") + e.what());
        }
    }
    // Any other language gets the "Load/en" widget.
    chinese = settings.language == "Chinese";
}

// `chinese` must not change after Start, because OnDestroy uses this to find the widget the
// listener was added to.
SkeletonGraphic* UILoading::VisibleWidget() const { return chinese ? load_zh.Get() : load_en.Get(); }

void UILoading::Start() {
    if (SkeletonGraphic* hidden = chinese ? load_en.Get() : load_zh.Get()) hidden->GetNode()->SetActive(false);
    SkeletonGraphic* visible = VisibleWidget();
    if (!visible) {
        // Without its animation the gate would wait for ever: count the missing event as heard.
        Log::Warning("UILoading.Start: no loading animation; the full bar alone moves on");
        Over();
        return;
    }
    m_eventListener = visible->GetAnimationState().Event.Add([this](const TrackEntry&, const AnimEvent&) {
        if (SkeletonGraphic* widget = VisibleWidget()) widget->GetAnimationState().SetAnimation(0, "rand1", true);
        Over();
    });
}

void UILoading::Update() {
    if (Slider* slider = bar.Get()) slider->SetValueWithoutNotify(CurrentValue);
    // Success may be reported before or after the bar fills, so a full bar checks the flag on
    // every frame.
    if (CurrentValue >= 1) {
        if (over) {
            // Cleared so that one success message counts as one call. Left set, the next frame
            // would call Over again and pass the gate without the animation.
            over = false;
            Over();
            if (Slider* slider = bar.Get()) slider->GetNode()->SetActive(false);
        }
        return;
    }
    CurrentValue += Time::deltaTime();
}

void UILoading::OnMessage(IMessage& message) {
    if (message.Name() != GameField::StartUpLoading) return;
    const std::string* text = message.BodyAs<std::string>();
    // A message with no text or a different text sets the flag back to false.
    over = text && *text == "sucess";
}

void UILoading::Over() {
    if (!enter) {
        enter = true;
        return;
    }
    // Later calls (another bounce, a repeated success message) must not move on twice.
    if (m_movedOn) return;
    // Set before MoveOn runs, so a call that arrives while panels are being opened and closed is
    // ignored.
    m_movedOn = true;
    MoveOn();
}

void UILoading::MoveOn() {
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "game_load", 1);
    const Application* app = Application::Current();
    const std::string version = app ? std::string(app->Version()) : std::string();
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "game_package", VersionScore(version));

    auto& config = ConfigManager::Current();
    // Stays empty both when loading yields no player and when the file cannot be read, and either
    // case leads to the gender question.
    std::optional<UserData> saved;
    try {
        saved = SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder);
    } catch (const SaveDataError& e) {
        // Kept byte for byte before the new answers are saved under its name.
        const auto aside = SaveLoadManager::SetAside(SaveLoadManager::FilePath(UserData::File, SaveLoadManager::kFolder));
        Log::Warning(std::string("UILoading.Over: the saved player cannot be read, asking again: ") + e.what() +
                     (aside ? "; the file is kept as " + aside->string() : std::string()));
    }
    std::string next;
    if (saved) {
        config.userData = std::make_shared<UserData>(*saved);
        Analytics::ProgressionEvent(ProgressionStatus::Complete, "user_age", AgeScore(saved->age));
        Analytics::ProgressionEvent(ProgressionStatus::Complete, "user_sex", GenderScore(saved->gender));
        next = "UIHome";
    } else {
        // The defaults are only placed in memory; nothing is written to disk at this point.
        config.userData = std::make_shared<UserData>(DefaultUserData());
        next = "UIGender";
    }
    APP().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", next, next, ResourcePath::Default));
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
}

// The message registration and the animation handler both refer to this object, so they have to go
// before it does.
void UILoading::OnDestroy() {
    RemoveMessage(this, GameField::StartUpLoading);
    // An id of 0 means Start found no animation and added no listener.
    if (m_eventListener != 0)
        if (SkeletonGraphic* widget = VisibleWidget()) widget->GetAnimationState().Event.Remove(m_eventListener);
}

}  // namespace qv
