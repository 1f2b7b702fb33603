/*
 * Fills a popup about one building. Awake finds the widgets and collects the continent animations;
 * each OnEnable reads the level key from the configuration store, plays the matching continent,
 * sets picture and texts and leaves a share record in the store; OnDisable hides the continent
 * again. The key therefore has to be stored before the popup is enabled.
 */
#include "screens/UIBuildInfo.h"

#include <memory>

#include "core/hub/GameField.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LevelManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/app/Application.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/ScreenButtons.h"
#include "screens/UIMap.h"
#include "share/ShareParameters.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIBuildInfo";
constexpr const char* kShareClass = "UIShare";

}  // namespace

void UIBuildInfo::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    Node* root = GetNode();
    if (Node* continents = FindScreenNode(root, kScreen, "Item/country")) {
        // Animations are filed under their node names, which must equal the strings LevelManager's
        // Continent returns. The children start hidden, and OnEnable shows the one it needs.
        for (const auto& child : continents->Children()) {
            child->SetActive(false);
            if (auto* animation = child->GetComponent<SkeletonGraphic>()) countrys[child->Name()] = animation;
        }
    }
    icon = FindScreenWidget<UiImage>(root, kScreen, "Item/icon");
    build = FindScreenWidget<Text>(root, kScreen, "Item/name");
    country = FindScreenWidget<Text>(root, kScreen, "Item/countryText");
    btn_back = WireButton(root, kScreen, "btn_back", [this] { Close(); });
    btn_sure = WireButton(root, kScreen, "btn_sure", [this] { Close(); });
    btn_share = WireButton(root, kScreen, "btn_share", [this] { OpenPanel("UIShare_Map", kShareClass, false); });
}

void UIBuildInfo::Close() { APP().SendMessage(Global::Colse_UIPanel, PanelName()); }

void UIBuildInfo::OnEnable() {
    auto& config = ConfigManager::Current();
    const auto key = config.GetStructT<int>(kLevelKey);
    // Without a stored key there is no building to show, so the widgets keep what they had.
    if (!key) return;
    auto* levels = GetManager<LevelManager>();
    if (!levels) {
        Log::Error("UIBuildInfo.OnEnable: there is no LevelManager; the popup stays unfilled");
        return;
    }
    // The key is a level's index in the manager; an empty id means that no level has it.
    const std::string& id = (*levels)[*key];
    if (id.empty()) {
        Log::Warning("UIBuildInfo.OnEnable: there is no level " + std::to_string(*key) + "; the popup stays unfilled");
        return;
    }
    const std::string continent = levels->Continent(id).value_or("");
    Application* app = Application::Current();
    // Read before the flag is set at the end, so a building's first showing plays "animation" and
    // later ones "rand". Without an Application it counts as unseen.
    const bool seen = app && app->GetPrefs().GetInt(SeenKey(id)) != 0;
    const auto found = countrys.find(continent);
    // Set to null when nothing matches, so OnDisable does not act on the continent of an earlier
    // showing.
    graphic = found == countrys.end() ? nullptr : found->second.Get();
    if (graphic) {
        graphic->GetNode()->SetActive(true);
        graphic->GetAnimationState().SetAnimation(0, seen ? "rand" : "animation", false);
    } else {
        Log::Warning("UIBuildInfo.OnEnable: no animation for the continent \"" + continent + "\"");
    }
    const std::string album = "album_" + id;
    if (icon) icon->SetSprite(album);
    // The same number as the map shows for this building.
    const auto& texts = LocalizationManager::Current();
    if (build) build->SetText(MapNumber(*key) + " " + texts.Get(id));
    if (country) country->SetText(texts.Get(levels->Country(id).value_or("")));
    // Replaces the entry at each fill, so a share started from this popup finds the building on
    // display: its id, album picture and continent image.
    config.Set(GameField::OverParameters,
               std::make_shared<ShareParameters>(id, SpriteLibrary::Load(album), SpriteLibrary::Load(continent)));
    if (app) {
        // Reached only once the popup has been filled; the early returns above leave the building
        // unseen.
        app->GetPrefs().SetInt(SeenKey(id), 1);
        app->GetPrefs().Save();
    }
}

void UIBuildInfo::OnDisable() {
    // OnEnable switches on its own continent but hides no other, so without this the previous one
    // would still show beside the next.
    if (graphic) graphic->GetNode()->SetActive(false);
}

}  // namespace qv
