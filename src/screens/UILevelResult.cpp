/*
 * Turns the cached result of a finished level into the popup's contents and takes the player on
 * from there. OnEnable reads the result, puts a share record in the same cache slot, fills the
 * widgets, keeps the stars and then starts the animations. The `parameters` member holds the
 * result from then on, because the button handlers can no longer find it in the cache. ShowOutcome
 * mostly switches widgets on, so it relies on HideOutcome having run in Awake or in the last
 * OnDisable.
 */
#include "screens/UILevelResult.h"

#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/AlbumIcon.h"
#include "screens/FigureText.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"
#include "ui/LanguageText.h"
#include "util/GameConstants.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UILevelResult";
constexpr const char* kGamePanel = "UIGamePortrait";

// Null is accepted in these three helpers, so a widget that was not found is skipped and the rest
// of the popup still fills.
void SetShown(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetShown(Component* widget, bool shown) {
    if (widget) SetShown(widget->GetNode(), shown);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void UILevelResult::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    Node* root = GetNode();
    star = FindScreenWidget<SkeletonGraphic>(root, kScreen, "Star");
    // The order must match img_Ribbon, where ShowOutcome and PlayAnimations pick 0 for success and
    // 1 for failure. The title picture's path is built from the same name, as in
    // "title_bg_fail/BoneFollower/Image".
    const char* ribbons[] = {"title_bg_success", "title_bg_fail"};
    for (std::size_t i = 0; i < img_Ribbon.size(); ++i) {
        img_Ribbon[i] = FindScreenWidget<SkeletonGraphic>(root, kScreen, ribbons[i]);
        img_Tip[i] = FindScreenWidget<UiImage>(root, kScreen, std::string(ribbons[i]) + "/BoneFollower/Image");
    }
    btn_next = WireButton(root, kScreen, "btn_next", [this] { OnNext(); });
    btn_home = WireButton(root, kScreen, "btn_home", [this] { OnHome(); });
    btn_cancel = WireButton(root, kScreen, "btn_cancel", [this] { OnRetry(); });
    btn_map = WireButton(root, kScreen, "btn_map", [this] { OnMap(); });
    btn_share = WireButton(root, kScreen, "btn_share", [this] { OnShare(); });
    icon = FindScreenWidget<UiImage>(root, kScreen, "icon");
    buildName = FindScreenWidget<LanguageText>(root, kScreen, "buildName");
    height = FindScreenWidget<Text>(root, kScreen, "height");
    num = FindScreenWidget<Text>(root, kScreen, "num");
    coverage = FindScreenWidget<Text>(root, kScreen, "coverage");
    // OnDisable has not run before the first showing, so the outcome widgets are hidden here once.
    HideOutcome();
    // One sound per star, as each star lands in the animation.
    if (star)
        star->GetAnimationState().Event.Add([this](const TrackEntry&, const AnimEvent&) {
            // The handler does not look at which event came. It is added in Awake because adding
            // it at each showing would stack handlers and play the sound several times per star.
            APP().SendMessage(Global::Sound_Sfx, std::string("get_star"));
        });
}

void UILevelResult::OnEnable() {
    // OnRetry sets kGameTimeScale again when play goes on.
    Time::SetTimeScale(1);
    PopIn(GetNode());
    // This must come before the Set below, which writes a different type of record under the same
    // key.
    parameters = ConfigManager::Current().GetClassT<OverParameters>(GameField::OverParameters);
    if (!parameters) {
        Log::Warning("UILevelResult.OnEnable: no level result in the cache; nothing to show");
        return;
    }
    // The reference stays valid after the cache slot is overwritten, since `parameters` shares
    // ownership of the record.
    const OverParameters& result = *parameters;
    Analytics::DesignEvent("level_complete", static_cast<float>(result.index));
    share = std::make_shared<ShareParameters>(result.id, result.sprite, result.height);
    ConfigManager::Current().Set(GameField::OverParameters, share);
    ShowFigures(result);
    ShowOutcome(result.success);
    if (buildName) buildName->SetKey(result.id);
    ShowPicture(result.sprite);
    KeepStars(result);
    PlayAnimations(result.star, result.success);
}

// Without this, a success shown after a failure would still have the failure ribbon and the list
// button on.
void UILevelResult::OnDisable() { HideOutcome(); }

void UILevelResult::ShowFigures(const OverParameters& result) {
    SetText(height.Get(), LevelMetresText(result.height));
    SetText(num.Get(), LevelBlocksText(result.num));
    SetText(coverage.Get(), CoverageText(result.coverage));
}

void UILevelResult::ShowOutcome(bool success) {
    const std::string& language = LocalizationManager::Current().Language();
    // Index into img_Ribbon and img_Tip.
    const std::size_t shown = success ? 0 : 1;
    SetShown(img_Ribbon[shown].Get(), true);
    // Only one of the two is switched on and the other is not touched, unlike map and share below,
    // which are set either way.
    SetShown(success ? btn_next.Get() : btn_home.Get(), true);
    SetShown(btn_map.Get(), success);
    SetShown(btn_share.Get(), success);
    APP().SendMessage(Global::Sound_Sfx, std::string(success ? "win" : "lose"));
    if (UiImage* tip = img_Tip[shown].Get()) {
        // The sprite name is the language plus the outcome: "Chinese" after a success gives
        // "Chinese_success". It is looked up first so that a language without a title picture is
        // logged.
        const std::string title = language + (success ? "_success" : "_fail");
        if (LookUpUiSprite(title)) {
            tip->SetSprite(title);
        } else {
            Log::Warning("UILevelResult.OnEnable: no title picture \"" + title + "\"");
            tip->SetSprite("");
        }
    }
    // Has to follow the calls above, because the row is made up of the buttons that are active at
    // this moment.
    ArrangeButtons();
}

void UILevelResult::ShowPicture(const std::shared_ptr<Sprite>& picture) {
    if (!icon) return;
    // Without a picture the frame stays empty: the last result's tower must not show instead.
    SetShown(icon.Get(), picture != nullptr);
    if (!picture) {
        Log::Info("UILevelResult.OnEnable: the result has no picture of the building");
        return;
    }
    // Each result registers its picture under this one name, so the previous picture is not kept
    // under a name of its own.
    SpriteLibrary::Register(kPictureSprite, picture);
    icon->SetSprite("");  // the name stays the same from result to result: look it up afresh
    icon->SetSprite(kPictureSprite);
    icon->SetNativeSize();
    const auto size = icon->SpriteSize();
    // With no positive size there is nothing to work a scale out from, and the icon keeps the
    // scale it had.
    if (!size || size->x <= 0 || size->y <= 0) return;
    // The tower's picture is as wide as the screen: a tall tower's is nearly square, and fitted
    // to the frame's width alone it would stand over the stars and the building's name.
    const float scale = AlbumIconScaleInRoom(*size);
    Node* node = icon->GetNode();
    node->SetLocalScale({scale, scale, node->LocalScale().z});
}

// The stars are handed over before the save so that the file includes them. A missing manager, a
// missing record or a failed save is only logged, and OnEnable goes on to the animations in each
// case.
void UILevelResult::KeepStars(const OverParameters& result) {
    if (auto* levels = GetManager<LevelManager>()) {
        levels->SetStarInfo(result.id, result.star);
    } else {
        Log::Warning("UILevelResult.OnEnable: no level manager; the stars of " + result.id + " are not kept");
    }
    const auto& progress = ConfigManager::Current().gameData;
    if (!progress) {
        Log::Warning("UILevelResult.OnEnable: no game data record to save");
        return;
    }
    try {
        SaveLoadManager::Save(*progress, GameData::File, SaveLoadManager::kFolder);
    } catch (const std::exception& error) {
        // The stars stay in the record and go out with the next save.
        Log::Error(std::string("UILevelResult.OnEnable: the game data could not be saved: ") + error.what());
    }
}

void UILevelResult::PlayAnimations(int stars, bool success) {
    // Animation names count from one: no stars plays "rand1", three stars play "rand4". The last
    // argument makes it play once instead of looping.
    if (star) star->GetAnimationState().SetAnimation(0, "rand" + std::to_string(stars + 1), false);
    if (SkeletonGraphic* ribbon = img_Ribbon[success ? 0 : 1].Get())
        ribbon->GetAnimationState().SetAnimation(0, "rand", false);
}

void UILevelResult::HideOutcome() {
    for (auto& ribbon : img_Ribbon) SetShown(ribbon.Get(), false);
    // btn_cancel is left out because retry is offered after either outcome.
    for (Button* button : {btn_home.Get(), btn_next.Get(), btn_map.Get(), btn_share.Get()}) SetShown(button, false);
}

// Adds up the widths and gaps, then places each button by its centre from the left edge. Four
// buttons 100 wide take 4 * 100 + 3 * 44 = 532, so the row starts at -266 and the centres land at
// -216, -72, 72 and 216. Each button keeps its own height on the card.
void UILevelResult::ArrangeButtons() {
    std::vector<RectTransform*> row;
    for (Button* button : {btn_cancel.Get(), btn_home.Get(), btn_map.Get(), btn_share.Get(), btn_next.Get()}) {
        // Hidden buttons take no space, so the row closes up around them.
        if (!button || !button->GetNode()->ActiveSelf()) continue;
        if (auto* rect = RectTransform::Of(button->GetNode())) row.push_back(rect);
    }
    float width = 0;
    for (RectTransform* rect : row) width += rect->Size().x;
    // size() is unsigned: for an empty row, size() - 1 would wrap round to a huge number.
    if (!row.empty()) width += kButtonGap * static_cast<float>(row.size() - 1);
    float left = -width / 2;
    for (RectTransform* rect : row) {
        const float w = rect->Size().x;
        rect->SetAnchoredPosition({left + w / 2, rect->AnchoredPosition().y});
        left += w + kButtonGap;
    }
}

void UILevelResult::OnShare() { OpenPanel("UIShare_NoInfo", "UIShare_NoInfo", false); }

// After level 4 this asks for level 5. When there is no such level, or no result or manager to ask
// with, the level list opens instead.
void UILevelResult::OnNext() {
    auto* levels = GetManager<LevelManager>();
    if (!parameters || !levels) return LeaveGameFor("UILevel");
    std::shared_ptr<const LevelInfo> next;
    // The callback writes to a local by reference and `next` is read straight afterwards, so this
    // depends on GetLevelInfo calling back before it returns.
    levels->GetLevelInfo(parameters->index + 1, [&](std::shared_ptr<const LevelInfo> info) { next = std::move(info); });
    if (!next) return LeaveGameFor("UILevel");
    auto launch = std::make_shared<LaunchParameters>();
    launch->index = parameters->index + 1;
    launch->id = next->id;
    launch->level = next;
    // The launch record is stored before Game_Run is sent, so the new game can find it as it
    // starts.
    ConfigManager::Current().Set(GameField::LevelParameters, launch);
    // The loading panel is opened first so that it is already listening when the game reports
    // LoadGameFinish. The old game is then ended before Game_Run starts the new one.
    OpenPanel("UILoadGame", "UILoadGame", true);
    APP().SendMessage(Global::Game_Over);
    APP().SendMessage(Global::Colse_UIPanel, std::string(kGamePanel));
    APP().SendMessage(Global::Game_Run, std::string("LevelPortraitGame"));
}

void UILevelResult::OnHome() { LeaveGameFor("UILevel"); }

// The one way on that does not send Game_Over: the running game stays and is told to restart. The
// time scale that OnEnable set to 1 is put back here.
void UILevelResult::OnRetry() {
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
    APP().SendMessage(GameField::Restart);
    Time::SetTimeScale(kGameTimeScale);
    Analytics::DesignEvent("level_complete", static_cast<float>(parameters ? parameters->index : 0));
}

void UILevelResult::OnMap() {
    if (!parameters) return;
    // Set before the panel opens, so the level's index is in the cache by the time UIMap comes up.
    ConfigManager::Current().Set(GameField::OpenMap, parameters->index);
    LeaveGameFor("UIMap");
}

void UILevelResult::LeaveGameFor(const std::string& panel) {
    OpenPanel(panel, panel, true);
    APP().SendMessage(Global::Game_Over);
    APP().SendMessage(Global::Colse_UIPanel, std::string(kGamePanel));
}

}  // namespace qv
