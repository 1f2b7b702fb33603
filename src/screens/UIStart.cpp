/*
 * Presents the level chosen in the level list and starts it on request. OnEnable reads the launch
 * record under GameField::LevelParameters and fills the number, name, picture and star animation
 * from it. OnCancel only closes the dialog, while OnStart moves on to the loading panel and asks
 * for the game to run. Awake must have found the widgets first; any that are missing are skipped.
 */
#include "screens/UIStart.h"

#include <string>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "game/levels/LaunchParameters.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "screens/AlbumIcon.h"
#include "screens/ScreenButtons.h"
#include "ui/LanguageText.h"

namespace qv {

namespace {
constexpr const char* kScreen = "UIStart";
}

void UIStart::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    skeleton = FindScreenWidget<SkeletonGraphic>(root, kScreen, "Gainstar");
    icon = FindScreenWidget<UiImage>(root, kScreen, "icon");
    level = FindScreenWidget<Text>(root, kScreen, "level");
    buildName = FindScreenWidget<LanguageText>(root, kScreen, "buildName");
    btn_cancel = WireButton(root, kScreen, "btn_cancel", [this] { OnCancel(); });
    btn_start = WireButton(root, kScreen, "btn_start", [this] { OnStart(); });
}

void UIStart::OnEnable() {
    auto launch = ConfigManager::Current().GetClassT<LaunchParameters>(GameField::LevelParameters);
    // Without a launch record the dialog keeps whatever it showed before.
    if (!launch) return;
    if (level) level->SetText("Level " + std::to_string(launch->index));
    if (buildName) buildName->SetKey(launch->id);
    ShowIcon(launch->id);
    // The animations are numbered from 1 while stars count from 0, hence the shift: 2 stars play
    // "3".
    if (skeleton) skeleton->GetAnimationState().SetAnimation(0, std::to_string(launch->star + 1), false);
}

// The sprite is looked up before the icon is touched, so an unknown id leaves the old picture in
// place instead of a half-changed one.
void UIStart::ShowIcon(const std::string& id) {
    if (!icon) return;
    const std::string name = "album_" + id;
    const std::optional<UiSpriteInfo> sprite = LookUpUiSprite(name);
    if (!sprite) {
        Log::Warning("UIStart.OnEnable: no picture \"" + name + "\"; the icon stays as it was");
        return;
    }
    icon->SetSprite(name, *sprite);
    icon->SetNativeSize();
    // Comes after SetNativeSize and works from the sprite's own size, so the scale is matched to
    // the picture just set.
    ScaleAlbumIcon(*icon->GetNode(), sprite->size);
}

void UIStart::OnCancel() { APP().SendMessage(Global::Colse_UIPanel, PanelName()); }

// The loading panel is requested first, then the level list is closed, and the run message goes
// out last.
void UIStart::OnStart() {
    OpenPanel("UILoadGame", "UILoadGame", true);
    APP().SendMessage(Global::Colse_UIPanel, std::string("UILevel"));
    APP().SendMessage(Global::Game_Run, std::string("LevelPortraitGame"));
}

}  // namespace qv
