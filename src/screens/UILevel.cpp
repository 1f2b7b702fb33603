/*
 * Builds a scrolling list with one row per level and starts a level from the row tapped. Start
 * fills the list once from LevelManager by copying the row patterns found in Awake, and keeps each
 * row's star animation by level id so that Display can refresh the stars without rebuilding. A
 * row's button and the guide both go through OpenGame, which fetches the level record, stores the
 * launch parameters in ConfigManager and then opens the start dialog.
 */
#include "screens/UILevel.h"

#include <algorithm>
#include <memory>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/app/Application.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/ScreenButtons.h"
#include "ui/LanguageText.h"

namespace qv {

namespace {
constexpr const char* kScreen = "UILevel";
}

// Level 5 of 20 gives 1 - 5/20 = 0.75 and level 20 of 20 gives 0, so later levels move towards the
// low end. Level 0 or an empty list gives 0.9, which also keeps the division away from a zero
// count.
float LevelListScrollPosition(int current, int count) {
    if (current == 0 || count <= 0) return 0.9f;
    return 1.0f - static_cast<float>(current) / static_cast<float>(count);
}

// Looked up at each use and not stored. The result can be null, so callers check it.
LevelManager* UILevel::Levels() { return GetManager<LevelManager>(); }

void UILevel::Awake() {
    Node* root = GetNode();
    item0 = FindScreenNode(root, kScreen, "Item0");
    item = {FindScreenNode(root, kScreen, "Item1"), FindScreenNode(root, kScreen, "Item2")};
    // The row templates are patterns only; the list shows copies of them.
    for (Node* pattern : {item0.Get(), item[0].Get(), item[1].Get()})
        if (pattern) pattern->SetActive(false);
    scroll = FindScreenWidget<ScrollRect>(root, kScreen, "Scroll View");
    rect = FindScreenWidget<RectTransform>(root, kScreen, "Scroll View");
    content = FindScreenWidget<GridLayoutGroup>(root, kScreen, "Scroll View/Viewport/Content");
    text_star = FindScreenWidget<Text>(root, kScreen, "Top/Items/star/Text");
    text_build = FindScreenWidget<Text>(root, kScreen, "Top/Items/build/Text");
    // A level's button and the guide sound "level_select" when the start dialog opens.
    btn_guide = WireButton(root, kScreen, "Top/btns/btn_guide", [this] { OnGuide(); }, ClickSound::OwnEffect);
    btn_home = WireButton(root, kScreen, "Top/btns/btn_home", [this] { OnHome(); });
}

void UILevel::Start() { BuildRows(); }

// The caller must have checked content first. The copy is switched on explicitly because Awake
// switched the patterns off, and its scale is reset to 1 under its new parent.
Node* UILevel::AddRow(const Node& original, const std::string& name) {
    Node* row = GetScene()->Instantiate(original, content->GetNode());
    row->SetName(name);
    row->SetLocalScale({1, 1, 1});
    row->SetActive(true);
    return row;
}

void UILevel::BuildRows() {
    if (m_built) return;
    // Set before the checks, so a build that fails on a missing pattern is not tried again.
    m_built = true;
    LevelManager* levels = Levels();
    if (!content || !item0 || !item[0] || !item[1]) {
        Log::Error("UILevel.Start: the template lacks its grid or row patterns; the list stays empty");
        return;
    }
    // The build goes on without a manager: the loop below runs over an empty list and only the
    // plain Item0 rows are added.
    if (!levels) Log::Error("UILevel.Start: there is no LevelManager; the list stays empty");
    // Two Item0 rows come before the levels and one after them. They get no button, icon or stars.
    AddRow(*item0, item0->Name());
    AddRow(*item0, item0->Name());
    int pattern = 0;
    for (const auto& [key, id] : levels ? levels->GetLevel() : LevelManager::LevelList{}) {
        Node* row = AddRow(*item[pattern], id);
        // Alternates the two patterns: Item1, Item2, Item1 and so on.
        pattern = (pattern + 1) % 2;
        if (auto* name = FindScreenWidget<LanguageText>(row, kScreen, "ItemBg/Language")) name->SetKey(id);
        if (auto* stars = FindScreenWidget<SkeletonGraphic>(row, kScreen, "ItemBg/Star")) m_stars[id] = stars;
        // The button's lambda runs long after this pass of the loop, so it captures its own copies
        // of the number and the id.
        const int number = key;
        const std::string building = id;
        if (Button* button = WireButton(
                row, kScreen, "ItemBg", [this, number, building] { OpenGame(number, building, true); },
                ClickSound::OwnEffect)) {
            // Only buttons that were found are added, as with the icons below, so an index here
            // equals the level's place in the list only if no earlier row lacked one.
            btns.emplace_back(button);
        }
        if (auto* icon = FindScreenWidget<UiImage>(row, kScreen, "ItemBg/Icon")) {
            icon->SetSprite("album_" + id);
            icons.emplace_back(icon);
        }
    }
    AddRow(*item0, item0->Name());
    // A cell as wide as the scroll view makes each row fill the width.
    if (rect) content->SetCellSize({rect->Size().x, kRowHeight});
    const int count = levels ? static_cast<int>(levels->LevelCount()) : 0;
    if (scroll) scroll->SetVerticalNormalizedPosition(LevelListScrollPosition(levels ? levels->GetCurrentLevel() : 0, count));
    // Must follow the loop, which fills m_stars.
    RefreshStars();
}

// If this runs before Start, m_stars is still empty and RefreshStars changes nothing; BuildRows
// then sets the stars itself.
void UILevel::Display() {
    UIPanel::Display();
    const auto& config = ConfigManager::Current();
    if (text_star) text_star->SetText(std::to_string(config.GetStarNum()));
    if (text_build) text_build->SetText(std::to_string(config.GetBuildNum()));
    RefreshStars();
}

void UILevel::RefreshStars() {
    LevelManager* levels = Levels();
    if (!levels) return;
    for (const auto& [key, id] : levels->GetLevel()) {
        SkeletonGraphic* stars = StarsOf(id);
        if (!stars) continue;
        const auto record = levels->GetStarInfo(id);
        // A level without a record counts as 0 stars, and stored values are held to 0 to 3. The
        // animations are named one higher, so 0 stars plays "1" and 3 stars plays "4".
        const int star = record ? std::clamp(record->star, 0, 3) : 0;
        stars->GetAnimationState().SetAnimation(0, std::to_string(star + 1), false);
    }
}

SkeletonGraphic* UILevel::StarsOf(const std::string& id) const {
    const auto found = m_stars.find(id);
    return found == m_stars.end() ? nullptr : found->second.Get();
}

// The work is done in the callback that receives the level record, so key, id and needAd are
// captured by value. Without a record nothing is stored and no dialog opens.
void UILevel::OpenGame(int key, const std::string& id, bool needAd) {
    LevelManager* levels = Levels();
    if (!levels) return;
    levels->GetLevelInfo(id, [this, key, id, needAd, levels](std::shared_ptr<const LevelInfo> record) {
        if (!record) {
            Log::Error("UILevel.OpenGame: level " + id + " has no level record");
            Log::Error("UILevel.OpenGame: the start dialog stays closed for " + id);
            return;
        }
        auto launch = std::make_shared<LaunchParameters>();
        launch->index = key;
        launch->id = id;
        const auto stars = levels->GetStarInfo(id);
        launch->star = stars ? std::clamp(stars->star, 0, 3) : 0;
        launch->level = std::move(record);
        launch->needAD = needAd;
        // Stored before the panel opens, so the parameters are already in place when the start
        // dialog appears. They replace the "none" that free play leaves under this key.
        ConfigManager::Current().Set(GameField::LevelParameters, launch);
        OpenPanel("UIStartPortrait", "UIStart", false);
        APP().SendMessage(Global::Sound_Sfx, std::string("level_select"));
    });
}

void UILevel::OnGuide() {
    // The guide is the first level with its move tutorial due again.
    LevelManager* levels = Levels();
    if (!levels || levels->GetLevel().empty()) {
        Log::Warning("UILevel.OnGuide: there is no level to show the guide with");
        return;
    }
    const auto& [key, id] = levels->GetLevel().front();
    if (Application* app = Application::Current()) {
        // The flag's key is the level id followed by "move". It is reset and saved before
        // OpenGame, so the level opens with the flag already cleared.
        app->GetPrefs().SetFloat(id + "move", 0);
        app->GetPrefs().Save();
    }
    // Passes false for needAd, where the row buttons pass true.
    OpenGame(key, id, false);
}

void UILevel::OnHome() {
    OpenPanel("UIHome", "UIHome", true);
    // Closes the "mode_start" event that UIHome::OnLevelMode sent with the same value 1.
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "mode_complete", 1);
}

}  // namespace qv
