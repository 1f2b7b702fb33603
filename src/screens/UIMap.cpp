/*
 * Builds a paged map of buildings once, then refreshes and pages it. Awake copies one page pattern
 * and one building pattern as often as the level count needs, and AddBuilding files the widgets of
 * each copy in parallel lists where building `key` sits at index key - 1. Show walks those lists
 * to apply star results and texts, while ShowPage only switches whole pages and the arrow buttons.
 * OnEnable runs on later showings too and may jump to the page asked for under GameField::OpenMap.
 * A tap on a building goes through Open, which leaves the key in ConfigManager for the info popup.
 */
#include "screens/UIMap.h"

#include <algorithm>
#include <cstdio>

#include "ads/MintegralHelper.h"
#include "core/hub/Define.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LevelManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/ScreenButtons.h"
#include "screens/UIBuildInfo.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIMap";

// Tolerates a missing widget, so a building whose template lacks a part still gets the rest of its
// state.
void SetShown(Component* widget, bool shown) {
    if (widget) widget->GetNode()->SetActive(shown);
}

}  // namespace

// Rounds up without adding to `count` first, so a very large count cannot overflow: 12 buildings
// give 2 pages, 13 give 2 + 1 = 3. Zero or a negative count gives no pages.
int MapPageCount(int count) {
    if (count <= 0) return 0;
    return count / UIMap::kPerPage + (count % UIMap::kPerPage != 0 ? 1 : 0);
}

// Pads but never cuts: 7 becomes "007" and 1234 stays "1234". The longest int takes 11 characters
// plus the terminator, so 16 are enough.
std::string MapNumber(int key) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", key);
    return text;
}

// Looked up again on each call and may be null; BuildPages and Show both test the result.
LevelManager* UIMap::Levels() { return GetManager<LevelManager>(); }

void UIMap::Awake() {
    Node* root = GetNode();
    btn_back = WireButton(root, kScreen, "btn_back", [this] { OpenPanel("UIHome", "UIHome", true); });
    btn_left = WireButton(root, kScreen, "btn_left", [this] { ShowPage(-1); });
    btn_right = WireButton(root, kScreen, "btn_right", [this] { ShowPage(1); });
    map = FindScreenNode(root, kScreen, "Map");
    item = FindScreenNode(root, kScreen, "Item");
    // The page and building templates are patterns only; the map shows copies of them.
    for (Node* pattern : {map.Get(), item.Get()})
        if (pattern) pattern->SetActive(false);
    // The order matters: Show needs the lists BuildPages fills, and ShowPage(0) needs `page` to
    // set the arrow buttons for the starting page.
    BuildPages();
    Show();
    ShowPage(0);
}

void UIMap::BuildPages() {
    LevelManager* levels = Levels();
    if (!levels) {
        Log::Error("UIMap.Awake: there is no LevelManager; the map stays empty");
        return;
    }
    if (!map || !item) {
        Log::Error("UIMap.Awake: the template lacks its page or building pattern; the map stays empty");
        return;
    }
    // With no levels `page` becomes 0 and no copies are made; ShowPage then returns at once, which
    // also keeps its clamp range valid.
    const int count = static_cast<int>(levels->LevelCount());
    page = MapPageCount(count);
    for (int i = 0; i < page; ++i) {
        Node* copy = GetScene()->Instantiate(*map, GetNode());
        copy->SetName("Map" + std::to_string(i));
        // Right after the pattern: the pages are drawn over the background, under the buttons.
        copy->SetSiblingIndex(map->SiblingIndex() + 1 + static_cast<size_t>(i));
        copy->SetActive(i == 0);
        maps.emplace_back(copy);
    }
    // Keys start at 1 and rise by one, which is what ties list index i to building i + 1 in Show.
    for (int key = 1; key <= count; ++key) AddBuilding(key, (*levels)[key], *levels);
}

void UIMap::AddBuilding(int key, const std::string& id, LevelManager& levels) {
    if (id.empty()) Log::Warning("UIMap.Awake: the level table has no level " + std::to_string(key) + "; it stays locked");
    // Keys 1 to 6 go to page 0 and key 7 to page (7 - 1) / 6 = 1. This local `page` is a node and
    // hides the member that holds the page count.
    Node* page = maps[static_cast<size_t>((key - 1) / kPerPage)].Get();
    Node* building = GetScene()->Instantiate(*item, page);
    building->SetName("Item" + std::to_string(key));
    building->SetLocalScale({1, 1, 1});
    // The pattern was switched off in Awake, so the copy is switched on explicitly.
    building->SetActive(true);
    Button* button = building->GetComponent<Button>();
    if (button) {
        button->onClick.AddListener([this, key] {
            APP().SendMessage(Global::Sound_Sfx, std::string("button"));
            Open(key);
        });
    } else {
        Log::Warning("UIMap.Awake: the building pattern has no button");
    }
    auto* country = FindScreenWidget<UiImage>(building, kScreen, "country");
    auto* black = FindScreenWidget<UiImage>(building, kScreen, "black");
    auto* icon = FindScreenWidget<UiImage>(building, kScreen, "icon");
    if (country) {
        if (const auto continent = levels.Continent(id)) country->SetSprite(*continent);
        country->SetNativeSize();
    }
    if (black) black->SetSprite("album_" + id);
    if (icon) icon->SetSprite("album_" + id);
    // All six lists grow by one here even when a widget was not found. Skipping a null entry would
    // shift every later building against its key.
    items.emplace_back(button);
    countrys.emplace_back(country);
    blacks.emplace_back(black);
    icons.emplace_back(icon);
    names.emplace_back(FindScreenWidget<Text>(building, kScreen, "name"));
    cts.emplace_back(FindScreenWidget<Text>(building, kScreen, "countryText"));
}

void UIMap::Show() {
    LevelManager* levels = Levels();
    if (!levels) return;
    const auto& texts = LocalizationManager::Current();
    for (size_t i = 0; i < items.size(); ++i) {
        const int key = static_cast<int>(i) + 1;
        const std::string& id = (*levels)[key];
        const bool unlocked = !id.empty() && levels->Star(key) == 3;
        if (Button* button = items[i].Get()) button->SetInteractable(unlocked);
        SetShown(countrys[i].Get(), unlocked);
        SetShown(icons[i].Get(), unlocked);
        SetShown(blacks[i].Get(), !unlocked);
        if (Text* name = names[i].Get())
            name->SetText(MapNumber(key) + " " + (unlocked ? texts.Get(id) : std::string("???")));
        if (Text* continent = cts[i].Get()) {
            const auto where = levels->Continent(id);
            continent->SetText(unlocked && where ? texts.Get(*where) : std::string("???"));
        }
    }
}

void UIMap::ShowPage(int delta) {
    if (page <= 0) return;
    for (const Ref<Node>& shown : maps)
        if (shown) shown->SetActive(false);
    // The clamp makes paging past either end harmless: on the last of 3 pages, a delta of 1 gives
    // clamp(3, 0, 2) = 2, and the page just hidden is shown again.
    curret = std::clamp(curret + delta, 0, page - 1);
    if (Node* current = maps[static_cast<size_t>(curret)].Get()) current->SetActive(true);
    if (btn_left) btn_left->SetInteractable(curret != 0);
    if (btn_right) btn_right->SetInteractable(curret + 1 != page);
}

void UIMap::OnEnable() {
    auto& config = ConfigManager::Current();
    const auto request = config.GetStructT<int>(GameField::OpenMap);
    if (request && *request > 0) {
        // Starting from 0 turns ShowPage's relative step into an absolute page: a request for
        // building 14 gives (14 - 1) / 6 = 2, the third page.
        curret = 0;
        ShowPage((*request - 1) / kPerPage);
        // Uses up the request; otherwise each later showing would jump back to this page.
        config.Set(GameField::OpenMap, -1);
        Show();
        return;
    }
    if (page <= 0) return;
    Show();
}

void UIMap::Open(int key) {
    // The interstitial advert is shown only while the switch is on; the game ships with it off
    // and this build has no advert helper behind it.
    if (Define::ShowOtherAD) MintegralHelper::Instance()->ShowInterstitialVideoAd();
    // The key is stored before the panel is opened, so it is already in place when the popup looks
    // for it.
    ConfigManager::Current().Set(UIBuildInfo::kLevelKey, key);
    OpenPanel("UIBuildInfo", "UIBuildInfo", false);
}

}  // namespace qv
